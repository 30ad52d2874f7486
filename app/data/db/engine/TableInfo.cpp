/*
 * Turns a table description into SQL text. Both the create and the add-column statement take their
 * column part from columnDefinition(), so a column is declared alike in a new table and in an
 * upgraded one. Names go through quote(), while types, defaults and checks are inserted as the SQL
 * they already are.
 */
#include "data/db/engine/TableInfo.h"

#include "data/db/engine/DatabaseException.h"

namespace varnoq {

TableInfo::TableInfo(QString name, std::vector<ColumnInfo> columns, QStringList primaryKey)
    : _name(std::move(name)), _columns(std::move(columns)), _primaryKey(std::move(primaryKey))
{
}

// Compares names case-sensitively. The pointer refers into this object's own list and must not
// outlive it.
const ColumnInfo* TableInfo::column(QStringView sqlName) const
{
    for (const auto& c : _columns) {
        if (c.sqlName == sqlName)
            return &c;
    }
    return nullptr;
}

// Doubling keeps an inner quote from ending the name: a"b becomes "a""b".
QString TableInfo::quote(QStringView identifier)
{
    QString inner = identifier.toString();
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString TableInfo::textLiteral(QStringView text)
{
    QString inner = text.toString();
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString TableInfo::columnDefinition(const ColumnInfo& column)
{
    QString out = quote(column.sqlName) + QLatin1Char(' ') + column.sqlType();
    out += column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    if (column.defaultSql)
        out += QStringLiteral(" DEFAULT ") + *column.defaultSql;
    // The text must bring its own CHECK keyword, as only a space is added.
    if (column.check)
        out += QLatin1Char(' ') + *column.check;
    return out;
}

QString TableInfo::createStatement() const
{
    QStringList definitions;
    for (const auto& c : _columns)
        definitions << columnDefinition(c);
    QStringList key;
    for (const auto& k : _primaryKey)
        key << quote(k);
    // The key must name at least one column, since PRIMARY KEY () is not valid SQL.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quote(_name) + QStringLiteral(" (") +
           definitions.join(QStringLiteral(", ")) + QStringLiteral(", PRIMARY KEY (") + key.join(QStringLiteral(", ")) +
           QStringLiteral("));");
}

// SQLite refuses to add a NOT NULL column without a default to a table that has rows.
QString TableInfo::addColumnStatement(QStringView sqlName) const
{
    const ColumnInfo* c = column(sqlName);
    if (!c)
        throw DatabaseException(QStringLiteral("Table %1 has no column %2").arg(_name, sqlName));
    return QStringLiteral("ALTER TABLE ") + quote(_name) + QStringLiteral(" ADD COLUMN ") + columnDefinition(*c) +
           QLatin1Char(';');
}

} // namespace varnoq
