#pragma once

#include "data/db/StockedProduct.h"
#include "data/db/schema/CategoryRow.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace varnoq {

class AppLocalizations;

// The retail list's stock filter and sort, in menu order.
enum class CatalogStockFilter { all, low, out, inactive };
enum class CatalogStockSort { name, stock, price };

// "Semua", "Stok menipis", "Stok habis", "Nonaktif".
QString catalogFilterLabel(const AppLocalizations& strings, CatalogStockFilter filter);
// "Nama A–Z", "Stok terendah", "Harga tertinggi".
QString catalogSortLabel(const AppLocalizations& strings, CatalogStockSort sort);

// Whether the product passes the stock filter: low is at or under the
// threshold, out at or under zero, inactive the products switched off.
bool passesStockFilter(const StockedProduct& product, qint64 threshold, CatalogStockFilter filter);

// A category page: none is the "all" page, the empty id the uncategorised one.
using CatalogPageId = std::optional<QString>;

// The product's category id when that category exists and is active, else
// the empty id (no, a missing or an archived category).
QString liveCategoryId(const ProductRow& product, const std::vector<CategoryRow>& categories);

// Positions (into `products`) of what the retail list shows on one page, in
// display order (the screen gets the same from CatalogSelection, without a
// sort): the stock filter, the page and the text (name or barcode,
// regardless of case) all pass; by name keeps the list's order, by stock
// ascending, by price descending, ties by lower-cased name.
std::vector<int> visibleCatalogItems(const std::vector<StockedProduct>& products,
                                     const std::vector<CategoryRow>& categories, const CatalogPageId& pageId,
                                     qint64 threshold, const QString& query, CatalogStockSort sort,
                                     CatalogStockFilter filter);

// Positions of the menu items of one page: page and text tests, ordered by
// the live category's sort order (none after every category), then name.
std::vector<int> visibleMenuItems(const std::vector<StockedProduct>& products,
                                  const std::vector<CategoryRow>& categories, const CatalogPageId& pageId,
                                  const QString& query);

// The counts of the filter menu, over every product.
struct CatalogCounts {
    int all = 0;
    int low = 0;
    int out = 0;
    int inactive = 0;
    int of(CatalogStockFilter filter) const;
    static CatalogCounts of(const std::vector<StockedProduct>& products, qint64 threshold);
};

// "12 produk" or "12 produk · 3 perlu restock".
QString catalogSubtitle(const AppLocalizations& strings, const CatalogCounts& counts);

// The first product whose barcode is exactly `code` (case included); -1.
int productIndexByBarcode(const std::vector<StockedProduct>& products, const QString& code);

} // namespace varnoq
