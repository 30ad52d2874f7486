#pragma once

namespace varnoq {

// What one catalogue import did: products created and updated, rows skipped,
// categories created and opening-stock movements written.
struct ImportResult {
    int added = 0;
    int updated = 0;
    int skipped = 0;
    int categoriesCreated = 0;
    int openingStockRows = 0;

    bool operator==(const ImportResult&) const = default;
};

} // namespace varnoq
