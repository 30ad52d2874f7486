#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace varnoq {

// A document squared off into columns: one title per column (as many as the
// widest row has cells), and the data rows. A row keeps the cells its line
// had and is never longer than `headers`; the cells missing at its end are
// empty and are read through `cell`. Rows are not padded out, so that one
// very wide line costs no more than its own cells.
struct CsvTable {
    QStringList headers;
    QList<QStringList> rows;

    // The cell of a data row, or the empty text past the end of the row.
    QString cell(qsizetype row, qsizetype column) const
    {
        const QStringList& cells = rows.at(row);
        return column >= 0 && column < cells.size() ? cells.at(column) : QString();
    }

    bool operator==(const CsvTable&) const = default;
};

} // namespace varnoq
