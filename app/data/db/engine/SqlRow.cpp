/*
 * Reads one result row by column name or position. The typed getters go through value(), which
 * looks the name up with indexOf() and throws when it is missing. They differ on a stored null:
 * the plain getters throw, the optional ones return nullopt.
 */
#include "data/db/engine/SqlRow.h"

#include "data/db/engine/DatabaseException.h"

namespace varnoq {

// values needs an entry for every name, since a lookup by name uses the name's position as its
// index.
SqlRow::SqlRow(std::shared_ptr<const QStringList> names, std::vector<SqlValue> values)
    : _names(std::move(names)), _values(std::move(values))
{
}

const QStringList& SqlRow::columnNames() const
{
    // Static because the method returns a reference, which must stay valid after the call.
    static const QStringList empty;
    return _names ? *_names : empty;
}

int SqlRow::indexOf(QStringView column) const
{
    if (!_names)
        return -1;
    // The first match wins: with a repeated column name, the later ones are reachable only by
    // index.
    for (int i = 0; i < _names->size(); ++i) {
        if (_names->at(i) == column)
            return i;
    }
    return -1;
}

bool SqlRow::has(QStringView column) const
{
    return indexOf(column) >= 0;
}

const SqlValue& SqlRow::value(QStringView column) const
{
    const int i = indexOf(column);
    if (i < 0)
        throw DatabaseException(QStringLiteral("No column named %1 in the result row").arg(column));
    return _values[size_t(i)];
}

const SqlValue& SqlRow::value(int index) const
{
    if (index < 0 || index >= size())
        throw DatabaseException(QStringLiteral("No column %1 in the result row").arg(index));
    return _values[size_t(index)];
}

namespace {
[[noreturn]] void throwNull(QStringView column)
{
    throw DatabaseException(QStringLiteral("Unexpected null in column %1").arg(column));
}
} // namespace

QString SqlRow::text(QStringView column) const
{
    const auto& v = value(column);
    if (v.isNull())
        throwNull(column);
    return v.toText();
}

qint64 SqlRow::integer(QStringView column) const
{
    const auto& v = value(column);
    if (v.isNull())
        throwNull(column);
    return v.toInteger();
}

bool SqlRow::boolean(QStringView column) const
{
    // Any nonzero integer counts as true, so 2 gives true; a null throws in integer().
    return integer(column) != 0;
}

std::optional<QString> SqlRow::optionalText(QStringView column) const
{
    const auto& v = value(column);
    if (v.isNull())
        return std::nullopt;
    return v.toText();
}

std::optional<qint64> SqlRow::optionalInteger(QStringView column) const
{
    const auto& v = value(column);
    if (v.isNull())
        return std::nullopt;
    return v.toInteger();
}

std::optional<bool> SqlRow::optionalBoolean(QStringView column) const
{
    const auto v = optionalInteger(column);
    if (!v)
        return std::nullopt;
    return *v != 0;
}

} // namespace varnoq
