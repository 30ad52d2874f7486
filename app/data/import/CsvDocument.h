#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace varnoq {

// A parsed delimited text file: rows of trimmed cells (rows may differ in
// length) and the delimiter that was sniffed from the first non-blank line.
struct CsvDocument {
    QList<QStringList> rows;
    QString delimiter;

    bool operator==(const CsvDocument&) const = default;
};

} // namespace varnoq
