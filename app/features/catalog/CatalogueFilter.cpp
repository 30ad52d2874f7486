#include "CatalogueFilter.h"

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

} // namespace varnoq
