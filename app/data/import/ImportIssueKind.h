#pragma once

namespace varnoq {

// The first problem found on an import row. A row with no issue, or with
// `exists` (it matches a product already in the catalogue), can be imported;
// every other kind blocks the row.
enum class ImportIssueKind {
    missingName,
    badPrice,
    badStock,
    duplicateBarcode,
    duplicateName,
    exists,
    missingCategory,
};

} // namespace varnoq
