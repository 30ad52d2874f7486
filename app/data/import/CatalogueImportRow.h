#pragma once

#include "data/import/ImportIssueKind.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace varnoq {

// One classified data row of an import file.
struct CatalogueImportRow {
    int index = 0;                          // 0-based among the data rows
    QString name;                           // trimmed
    std::optional<qint64> price;            // selling price, minor units
    std::optional<qint64> cost;             // cost price; none when blank or unreadable
    std::optional<QString> barcode;         // trimmed; none when empty
    std::optional<QString> category;        // trimmed category name; none when empty
    std::optional<qint64> stock;            // opening stock; none when blank, unmapped or unreadable
    bool tracked = false;                   // the product's stock is tracked
    std::optional<QString> existingProductId; // set only with issue `exists`
    std::optional<ImportIssueKind> issue;   // the first problem found

    // Rows without an issue, or matching a catalogue product, can be imported.
    bool importable() const { return !issue || *issue == ImportIssueKind::exists; }

    bool operator==(const CatalogueImportRow&) const = default;
};

} // namespace varnoq
