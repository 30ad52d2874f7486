#pragma once

#include "data/db/ProductList.h"
#include "data/db/schema/CategoryRow.h"
#include "features/catalog/CatalogLists.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

// What the catalogue's pages show, worked out from one products value and
// what the store worker made with it: the search index answers the text
// test, its category keys the page test, and the value's stock and price
// orders the sort, so neither a new value nor a keystroke sorts the
// products. The results equal visibleCatalogItems / visibleMenuItems over
// the value's products.
//
// A value that only moved stock shares its index with the one before: the
// matches of the query and the menu order are then kept.
class CatalogSelection
{
public:
    CatalogSelection();

    void setList(ProductList list);
    void setCategories(std::vector<CategoryRow> categories);
    // The trimmed search text.
    void setQuery(const QString& query);

    const ProductList& list() const { return _list; }
    const std::vector<StockedProduct>& products() const { return _list.items(); }

    // Positions of the retail list's rows on one page, in display order.
    std::vector<int> retail(const CatalogPageId& pageId, qint64 threshold, CatalogStockSort sort,
                            CatalogStockFilter filter) const;
    // Positions of the menu's rows on one page, in display order.
    std::vector<int> menu(const CatalogPageId& pageId) const;

    // Products without an active category (none, archived or missing).
    int uncategorised() const { return _uncategorised; }

private:
    void placeKeys();
    void match();
    const std::vector<int>& menuOrder() const;
    // Per category key + 1 (0: no category id): whether it lies on the page.
    std::vector<char> keysOnPage(const CatalogPageId& pageId) const;

    ProductList _list;
    std::vector<CategoryRow> _categories;
    QString _query; // lower case
    // Per category key of the index: the live category's id ("" without)
    // and its sort order.
    std::vector<QString> _liveIdByKey;
    std::vector<qint64> _orderByKey;
    int _uncategorised = 0;
    // The matches of _matchedQuery in list order, for _matchedIndex.
    std::vector<int> _matches;
    QString _matchedQuery;
    std::shared_ptr<const ProductSearchIndex> _matchedIndex;
    mutable std::vector<int> _menuOrder;
    mutable bool _menuOrdered = false;
};

} // namespace varnoq
