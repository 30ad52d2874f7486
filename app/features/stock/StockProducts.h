#pragma once

#include "data/db/StockedProduct.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace varnoq {

// The product list of the receiving and counting pages: every product
// (active or archived, tracked or not) in the order of the live query, with
// what the pages look up in it made ready once per delivery: lower-cased
// names and barcodes for the filter, ids and exact barcodes for lookups.
class StockProducts
{
public:
    StockProducts() = default;
    explicit StockProducts(std::vector<StockedProduct> products);

    const std::vector<StockedProduct>& all() const { return _products; }
    bool loaded() const { return _loaded; }
    bool hasTracked() const { return !_tracked.empty(); }

    // The tracked products whose lower-cased name or barcode contains the
    // query (trimmed, lower-cased); all tracked ones for an empty query.
    // Indices into all(), in its order.
    std::vector<int> visible(const QString& query) const;

    const StockedProduct* byId(const QString& id) const;
    // The first product whose whole barcode is exactly the code.
    const StockedProduct* byBarcode(const QString& code) const;

private:
    std::vector<StockedProduct> _products;
    std::vector<int> _tracked;
    QStringList _names;
    QStringList _barcodes;
    QHash<QString, int> _ids;
    QHash<QString, int> _codes;
    bool _loaded = false;
};

} // namespace varnoq
