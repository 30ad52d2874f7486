#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace varnoq {

struct ProductRow;

// What classification needs to know about the current catalogue: whether a
// category is required (food-and-beverage stores), and which product owns
// each trimmed barcode and each name key (see nameKey).
struct ImportContext {
    bool categoryRequired = false;
    QHash<QString, QString> productIdByBarcode;
    QHash<QString, QString> productIdByNameKey;

    // Built from every product of the store, archived ones included. When
    // several products share a barcode or name key, the last one wins.
    static ImportContext of(const QList<ProductRow>& products, bool foodAndBeverage);

    bool operator==(const ImportContext&) const = default;
};

} // namespace varnoq
