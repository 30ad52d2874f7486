#pragma once

#include "data/import/CatalogueImportRow.h"
#include "features/catalog_import/ImportRowEdit.h"

#include <QString>
#include <optional>

namespace varnoq {

// The editable state of one row under review: the texts as the person
// sees them, the latest classification and whether the row is included.
struct ImportRowState {
    int index = 0;
    std::optional<qint64> cost; // from the first classification, never edited
    bool tracked = false; // from the first classification, never edited
    QString name;
    QString priceText;
    std::optional<QString> barcode;
    std::optional<QString> category;
    QString stockText;
    CatalogueImportRow classification;
    bool included = true;

    static ImportRowState from(const CatalogueImportRow& row);

    bool exists() const;
    bool blocked() const;
    void apply(const ImportRowEdit& edit);
};

} // namespace varnoq
