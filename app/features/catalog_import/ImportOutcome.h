#pragma once

#include "data/import/ImportResult.h"

#include <QString>

namespace varnoq {

// What a committed import did, as the report shows it: the write's result
// and the rows left out, by reason.
struct ImportOutcome {
    QString fileKey;
    ImportResult result;
    int skippedExisting = 0; // the product is already in the catalogue
    int skippedInvalid = 0; // a problem in the file
    int skippedManual = 0; // left out during the review

    bool operator==(const ImportOutcome&) const = default;
};

} // namespace varnoq
