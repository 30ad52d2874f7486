/*
 * Works out which products a catalogue page shows, in what order, and how many fall under each
 * stock filter. The two list functions first index the active categories, run the shared page and
 * text tests over all products, and then sort the surviving positions. Results are positions into
 * the caller's product vector, so they are valid only together with that same vector. Nothing here
 * keeps state: the same input gives the same answer.
 */
#include "features/catalog/CatalogLists.h"

#include "varnoq_l10n/AppLocalizations.h"

#include <QHash>

#include <algorithm>

namespace varnoq {

QString catalogFilterLabel(const AppLocalizations& strings, CatalogStockFilter filter)
{
    switch (filter) {
    case CatalogStockFilter::all:
        return strings.catalogueFilterAll();
    case CatalogStockFilter::low:
        return strings.catalogueFilterLow();
    case CatalogStockFilter::out:
        return strings.catalogueFilterOut();
    // The last enumerator leaves the switch and shares the return below, so every path returns a
    // label. There is no default case, which lets the compiler warn when an enumerator is added
    // and not handled.
    case CatalogStockFilter::inactive:
        break;
    }
    return strings.catalogueFilterInactive();
}

QString catalogSortLabel(const AppLocalizations& strings, CatalogStockSort sort)
{
    switch (sort) {
    case CatalogStockSort::name:
        return strings.catalogueSortName();
    case CatalogStockSort::stock:
        return strings.catalogueSortStock();
    case CatalogStockSort::price:
        break;
    }
    return strings.catalogueSortPrice();
}

namespace {

using ActiveCategories = QHash<QString, qint64>; // id → sort order

// Archived categories are left out, so one lookup that fails covers both an archived and a missing
// category.
ActiveCategories activeCategories(const std::vector<CategoryRow>& categories)
{
    ActiveCategories active;
    active.reserve(qsizetype(categories.size()));
    for (const CategoryRow& c : categories) {
        if (c.active)
            active.insert(c.id, c.sortOrder);
    }
    return active;
}

// Does for a whole list what liveCategoryId does for one product, with a hash lookup in place of a
// walk through the categories.
QString liveCategory(const ProductRow& product, const ActiveCategories& active)
{
    if (product.categoryId && active.contains(*product.categoryId))
        return *product.categoryId;
    return QString();
}


// Page and text tests shared by both lists.
template <class Keep>
std::vector<int> filtered(const std::vector<StockedProduct>& products, const ActiveCategories& active,
                          const CatalogPageId& pageId, const QString& query, Keep keep)
{
    // Lower-cased once here, not per product. It is not trimmed, so surrounding spaces count as
    // part of the search; the caller trims.
    const QString needle = query.toLower();
    const int n = int(products.size());
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        const StockedProduct& p = products[size_t(i)];
        if (!keep(p))
            continue;
        // No page id skips this test, while an empty id keeps just the products without a live
        // category. A product in an archived category "c1" therefore shows on the page "" and not
        // on the page "c1".
        if (pageId && liveCategory(p.product(), active) != *pageId)
            continue;
        // The text may be found in the name or the barcode. A missing barcode is read as empty
        // text, which cannot contain a non-empty search.
        if (!needle.isEmpty() && !p.product().name.toLower().contains(needle)
            && !p.product().barcode.value_or(QString()).toLower().contains(needle))
            continue;
        // Positions are added in rising order, so the result keeps the order of the product list
        // until someone sorts it.
        out.push_back(i);
    }
    return out;
}

QString lowerName(const std::vector<StockedProduct>& products, int i)
{
    return products[size_t(i)].product().name.toLower();
}

} // namespace

QString liveCategoryId(const ProductRow& product, const std::vector<CategoryRow>& categories)
{
    if (!product.categoryId)
        return QString();
    for (const CategoryRow& c : categories) {
        if (c.id == *product.categoryId)
            return c.active ? c.id : QString();
    }
    return QString();
}

bool passesStockFilter(const StockedProduct& p, qint64 threshold, CatalogStockFilter filter)
{
    switch (filter) {
    case CatalogStockFilter::all:
        return true;
    // A stock on hand that cannot be read is neither low nor out.
    case CatalogStockFilter::low:
        // Low includes out: with a threshold of 5, a stock of 0 passes both filters and a stock of
        // 3 passes low alone. Whether the product is active plays no part in either.
        return p.stockReadable() && p.stock() <= threshold;
    case CatalogStockFilter::out:
        return p.stockReadable() && p.stock() <= 0;
    case CatalogStockFilter::inactive:
        return !p.product().active;
    }
    return true;
}

std::vector<int> visibleCatalogItems(const std::vector<StockedProduct>& products,
                                     const std::vector<CategoryRow>& categories, const CatalogPageId& pageId,
                                     qint64 threshold, const QString& query, CatalogStockSort sort,
                                     CatalogStockFilter filter)
{
    const ActiveCategories active = activeCategories(categories);
    auto keep = [&](const StockedProduct& p) { return passesStockFilter(p, threshold, filter); };
    std::vector<int> items = filtered(products, active, pageId, query, keep);
    // The list is expected to arrive in name order already; this is what makes the default sort
    // cost nothing beyond the filter.
    if (sort == CatalogStockSort::name)
        return items;
    // Stock 2 "Teh", stock 2 "Kopi" and stock 0 "Gula" come out as Gula, Kopi, Teh when sorted by
    // stock. Being stable, the sort leaves products that are equal in figure and name in list
    // order.
    std::stable_sort(items.begin(), items.end(), [&](int a, int b) {
        const StockedProduct& pa = products[size_t(a)];
        const StockedProduct& pb = products[size_t(b)];
        if (sort == CatalogStockSort::stock) {
            if (pa.stock() != pb.stock())
                return pa.stock() < pb.stock();
        } else if (pa.product().price != pb.product().price) {
            // The comparison is reversed on purpose of the sort: 5000 comes before 3000.
            return pa.product().price > pb.product().price;
        }
        return lowerName(products, a) < lowerName(products, b);
    });
    return items;
}

std::vector<int> visibleMenuItems(const std::vector<StockedProduct>& products,
                                  const std::vector<CategoryRow>& categories, const CatalogPageId& pageId,
                                  const QString& query)
{
    // 1,073,741,824, used as the sort order of products without a live category. They come last as
    // long as real sort orders stay below it.
    constexpr qint64 uncategorisedOrder = qint64(1) << 30;
    const ActiveCategories active = activeCategories(categories);
    // The menu has no stock filter, so inactive products are listed too.
    std::vector<int> items = filtered(products, active, pageId, query, [](const StockedProduct&) { return true; });
    auto orderOf = [&](int i) {
        const QString id = liveCategory(products[size_t(i)].product(), active);
        // The id is known to be in the hash, since liveCategory returns only ids it found there.
        return id.isEmpty() ? uncategorisedOrder : active.value(id);
    };
    std::stable_sort(items.begin(), items.end(), [&](int a, int b) {
        const qint64 oa = orderOf(a);
        const qint64 ob = orderOf(b);
        if (oa != ob)
            return oa < ob;
        return lowerName(products, a) < lowerName(products, b);
    });
    return items;
}

int CatalogCounts::of(CatalogStockFilter filter) const
{
    switch (filter) {
    case CatalogStockFilter::all:
        return all;
    case CatalogStockFilter::low:
        return low;
    case CatalogStockFilter::out:
        return out;
    case CatalogStockFilter::inactive:
        return inactive;
    }
    return 0;
}

// Counted over the whole list, regardless of page and search. One product can add to several
// counts: switched off with a stock of 0 and a threshold of 5, it counts as low, out and inactive.
// The conditions must stay the same as in passesStockFilter, or the menu's numbers will not match
// the lists.
CatalogCounts CatalogCounts::of(const std::vector<StockedProduct>& products, qint64 threshold)
{
    CatalogCounts c;
    c.all = int(products.size());
    for (const StockedProduct& p : products) {
        if (p.stockReadable() && p.stock() <= threshold)
            ++c.low;
        if (p.stockReadable() && p.stock() <= 0)
            ++c.out;
        if (!p.product().active)
            ++c.inactive;
    }
    return c;
}

QString catalogSubtitle(const AppLocalizations& strings, const CatalogCounts& counts)
{
    QString text = strings.catalogCount(counts.all);
    // The low count already includes products that are out, so it covers everything at or under
    // the threshold.
    if (counts.low > 0)
        text += QStringLiteral(" · ") + strings.catalogueRestockCount(counts.low);
    return text;
}

// Walks the list from the start, so the first product wins when two share a barcode. Products
// without a barcode do not match any code.
int productIndexByBarcode(const std::vector<StockedProduct>& products, const QString& code)
{
    for (int i = 0; i < int(products.size()); ++i) {
        const auto& barcode = products[size_t(i)].product().barcode;
        if (barcode && *barcode == code)
            return i;
    }
    return -1;
}

} // namespace varnoq
