/*
 * Works out which products a catalogue page shows and in what order, as positions into the product
 * list. The setters maintain the matches of the query and two tables indexed by category key,
 * holding the live category id and its sort order; retail() and menu() combine these on each call.
 * A new product index renews both parts, new categories only the tables, and a new query only the
 * matches.
 */
#include "features/catalog/CatalogSelection.h"

#include "features/catalog/CatalogueFilter.h"

#include <QHash>


namespace varnoq {

CatalogSelection::CatalogSelection()
{
    match();
}

void CatalogSelection::setList(ProductList list)
{
    // Compared before the move, which replaces the old index. Stock and prices may differ under
    // the same index, but retail() reads items and orders afresh on each call.
    const bool sameIndex = list.sharedIndex() == _list.sharedIndex();
    _list = std::move(list);
    if (sameIndex)
        return; // names, codes and categories as before: matches and menu order stay
    _menuOrdered = false;
    placeKeys();
    match();
}

void CatalogSelection::setCategories(std::vector<CategoryRow> categories)
{
    if (categories == _categories)
        return;
    _categories = std::move(categories);
    _menuOrdered = false;
    placeKeys();
}

void CatalogSelection::setQuery(const QString& query)
{
    // Folding first means that " Kopi " after "kopi" counts as no change.
    const QString folded = query.trimmed().toLower();
    if (folded == _query)
        return;
    _query = folded;
    match();
}

void CatalogSelection::placeKeys()
{
    // The pointers lead into _categories, so the map must not outlive this call. For a repeated id
    // the first active row wins.
    QHash<QString, const CategoryRow*> active;
    for (const CategoryRow& row : _categories) {
        if (row.active && !active.contains(row.id))
            active.insert(row.id, &row);
    }
    const ProductSearchIndex& index = _list.index();
    const std::vector<QString>& ids = index.categoryIds();
    // Each key starts as uncategorised, and only an active category overrides that.
    _liveIdByKey.assign(ids.size(), QString());
    _orderByKey.assign(ids.size(), CatalogueFilter::kUncategorisedOrder);
    _uncategorised = index.withoutCategory();
    for (size_t key = 0; key < ids.size(); ++key) {
        const CategoryRow* row = active.value(ids[key]);
        if (row) {
            _liveIdByKey[key] = row->id;
            _orderByKey[key] = row->sortOrder;
        } else {
            // With 3 products without a category and 2 in an inactive one, the count becomes 5.
            _uncategorised += index.countByCategoryKey()[key];
        }
    }
}

// Going from "ko" to "kop" narrows the previous matches; going back to "ko" searches the whole
// index again.
void CatalogSelection::match()
{
    const auto& index = _list.sharedIndex();
    if (_matchedIndex == index && _matchedQuery == _query)
        return;
    // Whatever holds the new query holds the previous one: only the
    // previous matches can match.
    if (_matchedIndex == index && !_matchedQuery.isEmpty() && _query.contains(_matchedQuery))
        _matches = index->narrowed(_matches, _query);
    else
        _matches = index->matching(_query);
    _matchedQuery = _query;
    _matchedIndex = index;
}

std::vector<char> CatalogSelection::keysOnPage(const CatalogPageId& pageId) const
{
    // Slot 0 stands for products without a category and slot key + 1 for a category key, so key -1
    // reads slot 0 and key 2 reads slot 3.
    std::vector<char> on(_liveIdByKey.size() + 1, 1);
    if (!pageId)
        return on;
    on[0] = pageId->isEmpty();
    // Keys without an active category hold an empty id, so they land on the uncategorised page.
    for (size_t key = 0; key < _liveIdByKey.size(); ++key)
        on[key + 1] = _liveIdByKey[key] == *pageId;
    return on;
}

const std::vector<int>& CatalogSelection::menuOrder() const
{
    // Made on first use, once per products value and categories.
    if (_menuOrdered)
        return _menuOrder;
    _menuOrdered = true;
    // Depends on _orderByKey, which both setters rebuild after clearing the flag.
    _menuOrder = menuOrderOf(_list.index(), _orderByKey);
    return _menuOrder;
}

std::vector<int> CatalogSelection::retail(const CatalogPageId& pageId, qint64 threshold, CatalogStockSort sort,
                                          CatalogStockFilter filter) const
{
    const std::vector<StockedProduct>& products = _list.items();
    const ProductSearchIndex& index = _list.index();
    const std::vector<char> onPage = keysOnPage(pageId);
    const auto passes = [&](int position) {
        return onPage[size_t(index.categoryKeyAt(position) + 1)]
            && passesStockFilter(products[size_t(position)], threshold, filter);
    };
    std::vector<int> rows;
    // Nothing is sorted here: the rows keep the order in which the index gave its matches.
    if (sort == CatalogStockSort::name) {
        rows.reserve(_matches.size());
        for (const int position : _matches) {
            if (passes(position))
                rows.push_back(position);
        }
        return rows;
    }
    const std::vector<int>& order = sort == CatalogStockSort::stock ? _list.orders().byStock() : _list.orders().byPrice();
    if (order.size() != products.size()) // a value made without its orders
        return visibleCatalogItems(products, _categories, pageId, threshold, _query, sort, filter);
    if (_query.isEmpty()) {
        rows.reserve(products.size());
        for (const int position : order) {
            if (passes(position))
                rows.push_back(position);
        }
        return rows;
    }
    // The matches are few next to the products: mark them, then walk the
    // order once.
    std::vector<char> matched(products.size(), 0);
    for (const int position : _matches)
        matched[size_t(position)] = 1;
    rows.reserve(_matches.size());
    // With order 4, 0, 2 and matches 0 and 4, the rows are 4, 0.
    for (const int position : order) {
        if (matched[size_t(position)] && passes(position))
            rows.push_back(position);
    }
    return rows;
}

// Applies only page and query, so stock levels never hide a menu item.
std::vector<int> CatalogSelection::menu(const CatalogPageId& pageId) const
{
    const ProductSearchIndex& index = _list.index();
    const std::vector<char> onPage = keysOnPage(pageId);
    const std::vector<int>& order = menuOrder();
    std::vector<int> rows;
    if (_query.isEmpty()) {
        rows.reserve(order.size());
        for (const int position : order) {
            if (onPage[size_t(index.categoryKeyAt(position) + 1)])
                rows.push_back(position);
        }
        return rows;
    }
    // Indexed by product position, so the menu order must have one entry per product.
    std::vector<char> matched(order.size(), 0);
    for (const int position : _matches)
        matched[size_t(position)] = 1;
    rows.reserve(_matches.size());
    for (const int position : order) {
        if (matched[size_t(position)] && onPage[size_t(index.categoryKeyAt(position) + 1)])
            rows.push_back(position);
    }
    return rows;
}

} // namespace varnoq
