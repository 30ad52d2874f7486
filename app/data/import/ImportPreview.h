#pragma once

#include "data/import/CatalogueImportRow.h"

#include <QList>

namespace varnoq {

// Every data row of a file, classified, in table order; `stockMapped` tells
// the review screen whether the file has a stock column at all.
struct ImportPreview {
    QList<CatalogueImportRow> rows;
    bool stockMapped = false;

    bool operator==(const ImportPreview&) const = default;
};

} // namespace varnoq
