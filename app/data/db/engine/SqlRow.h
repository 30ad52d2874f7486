#pragma once

#include "data/db/engine/SqlValue.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

// One row of a query result: the values by column, with the statement's
// column names (shared by all rows of one result). Columns are found by
// name; a joined query that gave a table a prefix names its columns
// "prefix.column" (e.g. SELECT p.id AS "p.id").
class SqlRow
{
public:
    SqlRow() = default;
    SqlRow(std::shared_ptr<const QStringList> names, std::vector<SqlValue> values);

    int size() const { return int(_values.size()); }
    const QStringList& columnNames() const;
    bool has(QStringView column) const;
    int indexOf(QStringView column) const;

    // Throws DatabaseException when the column is missing.
    const SqlValue& value(QStringView column) const;
    const SqlValue& value(int index) const;

    // Typed reads; the plain forms throw on null, the optional forms give nullopt.
    QString text(QStringView column) const;
    qint64 integer(QStringView column) const;
    bool boolean(QStringView column) const;
    std::optional<QString> optionalText(QStringView column) const;
    std::optional<qint64> optionalInteger(QStringView column) const;
    std::optional<bool> optionalBoolean(QStringView column) const;

    // Equal when the values are equal column by column (names are not compared).
    bool operator==(const SqlRow& other) const { return _values == other._values; }

private:
    std::shared_ptr<const QStringList> _names;
    std::vector<SqlValue> _values;
};

using SqlRows = std::vector<SqlRow>;

} // namespace varnoq
