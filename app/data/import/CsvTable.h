#pragma once

#include <QList>
#include <QStringList>

namespace varnoq {

// A document squared off into columns: one title per column, and data rows
// that are each exactly as long as `headers`.
struct CsvTable {
    QStringList headers;
    QList<QStringList> rows;

    bool operator==(const CsvTable&) const = default;
};

} // namespace varnoq
