/*
 * Decides which products a catalogue page shows and in what order the menu lists them. The
 * constructor copies the category rows into a hash, and a product's membership, sort key and page
 * id all come from the one lookup in categoryOf, so missing and archived categories are treated
 * alike everywhere. menuOrderOf works on the search index's positions and category keys instead,
 * and sorts by counting, without comparing names.
 */
#include "CatalogueFilter.h"

#include "data/db/ProductSearchIndex.h"

#include <map>

#include <QSet>

namespace varnoq {

CatalogueFilter::CatalogueFilter(const std::vector<CategoryRow>& categories, std::optional<QString> pageId,
                                 const QString& query)
    : _pageId(std::move(pageId)), _query(query.trimmed().toLower())
{
    _categoriesById.reserve(qsizetype(categories.size()));
    for (const CategoryRow& row : categories)
        _categoriesById.insert(row.id, row);
}

const CategoryRow* CatalogueFilter::categoryOf(const ProductRow& product) const
{
    if (!product.categoryId)
        return nullptr;
    const auto it = _categoriesById.constFind(*product.categoryId);
    if (it == _categoriesById.constEnd() || !it->active)
        return nullptr;
    // Points into _categoriesById, so the result is valid only while this filter lives.
    return &*it;
}

qint64 CatalogueFilter::orderOf(const ProductRow& product) const
{
    const CategoryRow* category = categoryOf(product);
    return category ? category->sortOrder : kUncategorisedOrder;
}

QString CatalogueFilter::liveIdOf(const ProductRow& product) const
{
    const CategoryRow* category = categoryOf(product);
    return category ? category->id : QString();
}

bool CatalogueFilter::textMatches(const ProductRow& product, const QString& foldedQuery)
{
    if (foldedQuery.isEmpty())
        return true;
    if (product.name.toLower().contains(foldedQuery))
        return true;
    return product.barcode && product.barcode->toLower().contains(foldedQuery);
}

bool CatalogueFilter::includes(const StockedProduct& stocked) const
{
    const ProductRow& product = stocked.product();
    // liveIdOf gives a null text for a product without an active category. QString compares null
    // and empty texts as equal, so such a product matches the page with the empty id.
    if (_pageId && liveIdOf(product) != *_pageId)
        return false;
    return textMatches(product, _query);
}

int uncategorisedCount(const std::vector<StockedProduct>& products, const std::vector<CategoryRow>& categories)
{
    QSet<QString> active;
    for (const CategoryRow& row : categories) {
        if (row.active)
            active.insert(row.id);
    }
    int count = 0;
    for (const StockedProduct& stocked : products) {
        const auto& id = stocked.product().categoryId;
        if (!id || !active.contains(*id))
            ++count;
    }
    return count;
}

std::vector<int> menuOrderOf(const ProductSearchIndex& index, const std::vector<qint64>& orderByKey)
{
    // The index holds the positions by name; a stable count by order keeps
    // that within each order.
    std::map<qint64, int> buckets;
    // Entered up front so that products without a key have a bucket even when no category key
    // carries this order.
    buckets[CatalogueFilter::kUncategorisedOrder] = 0;
    for (const qint64 order : orderByKey)
        buckets[order] = 0;
    int rank = 0;
    for (auto& [order, bucket] : buckets)
        bucket = rank++;
    const int noKeyBucket = buckets[CatalogueFilter::kUncategorisedOrder];
    // Resolves each key's bucket once, so the passes below index a vector instead of searching the
    // map. orderByKey must have an entry for every key the index returns.
    std::vector<int> bucketByKey(orderByKey.size());
    for (size_t key = 0; key < orderByKey.size(); ++key)
        bucketByKey[key] = buckets[orderByKey[key]];
    const auto bucketOf = [&](int position) {
        const int key = index.categoryKeyAt(position);
        return key < 0 ? noKeyBucket : bucketByKey[size_t(key)];
    };
    // Counts are stored one slot late, so the running sum turns starts[b] into the first free
    // place of bucket b. Bucket sizes 3, 2 and 1 are stored as 0, 3, 2, 1 and become 0, 3, 5, 6.
    std::vector<int> starts(size_t(rank) + 1, 0);
    for (const int position : index.byName())
        ++starts[size_t(bucketOf(position)) + 1];
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<int> order(index.byName().size());
    for (const int position : index.byName())
        order[size_t(starts[size_t(bucketOf(position))]++)] = position;
    return order;
}

} // namespace varnoq
