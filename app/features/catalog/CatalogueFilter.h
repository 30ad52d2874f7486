#pragma once

#include "data/db/StockedProduct.h"
#include "data/db/schema/CategoryRow.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace varnoq {

// Decides, for one pass over a product list, whether a product belongs on a
// category page and matches the search text. A page id is none for the all
// page, a category id, or the empty text for products without an active
// category ("Lainnya").
class CatalogueFilter
{
public:
    // Sort key of products without an active category: after every category.
    static constexpr qint64 kUncategorisedOrder = qint64(1) << 30;

    CatalogueFilter(const std::vector<CategoryRow>& categories, std::optional<QString> pageId, const QString& query);

    const std::optional<QString>& pageId() const { return _pageId; }
    // The query as matched: trimmed, in lower case.
    const QString& query() const { return _query; }

    bool includes(const StockedProduct& product) const;
    // The product's category when it names an active one.
    const CategoryRow* categoryOf(const ProductRow& product) const;
    qint64 orderOf(const ProductRow& product) const;
    // The page the product lives on: its active category's id, else "".
    QString liveIdOf(const ProductRow& product) const;

    // Whether the product's name or barcode contains `foldedQuery` (already
    // trimmed and lower case) without regard to case.
    static bool textMatches(const ProductRow& product, const QString& foldedQuery);

private:
    std::optional<QString> _pageId;
    QHash<QString, CategoryRow> _categoriesById;
    QString _query;
};

class ProductSearchIndex;

// The products' positions in menu order: by their category's order (keys
// without an active category, and no key, after all others), then
// lower-case name, then list order. `orderByKey` gives each category key
// of the index its category's order.
std::vector<int> menuOrderOf(const ProductSearchIndex& index, const std::vector<qint64>& orderByKey);

// How many of the products have no active category (none, or one that is
// archived or missing); decides whether the "Lainnya" chip shows.
int uncategorisedCount(const std::vector<StockedProduct>& products, const std::vector<CategoryRow>& categories);

} // namespace varnoq
