#pragma once

#include <QList>

namespace varnoq {

// What one catalogue import did: products created and updated, rows skipped,
// categories created and opening-stock movements written. barcodeTaken
// holds the index of each row left out because, by the time of the import,
// another product held its barcode (a row is written with a barcode only
// when no other product has it); those rows are not in skipped.
struct ImportResult {
    int added = 0;
    int updated = 0;
    int skipped = 0;
    int categoriesCreated = 0;
    int openingStockRows = 0;
    QList<int> barcodeTaken = {};

    bool operator==(const ImportResult&) const = default;
};

} // namespace varnoq
