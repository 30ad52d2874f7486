/*
 * Adds up numbers one by one in an integer sum and a double sum side by side, because a real may
 * arrive at any point and the result then needs the doubles of all earlier values. The flags set
 * while adding decide which sum the readers use. After an integer overflow the plain readers
 * throw, while the checked ones give nullopt.
 */
#include "data/db/SqliteSum.h"

#include "data/db/engine/DatabaseException.h"

namespace varnoq {

void SqliteSum::add(const SqliteNumber& value)
{
    ++_count;
    if (value.isReal()) {
        _real += value.toDouble();
        _approximate = true;
        return;
    }
    const qint64 v = value.toInteger();
    _real += double(v);
    // The overflow flag is not cleared again, so a real that arrives later does not rescue the
    // sum.
    if (!_approximate && !_overflow && __builtin_add_overflow(_integer, v, &_integer))
        _overflow = true;
}

std::optional<SqliteNumber> SqliteSum::value() const
{
    if (_count == 0)
        return std::nullopt;
    if (_overflow)
        throw DatabaseException(QStringLiteral("integer overflow"));
    return _approximate ? SqliteNumber::real(_real) : SqliteNumber::integer(_integer);
}

SqliteNumber SqliteSum::valueOrZero() const
{
    return value().value_or(SqliteNumber::integer(0));
}

qint64 SqliteSum::integerOrZero() const
{
    const SqliteNumber sum = valueOrZero();
    return sum.isReal() ? qint64(sum.toDouble()) : sum.toInteger();
}

std::optional<qint64> SqliteSum::checkedIntegerOrZero() const
{
    if (_overflow)
        return std::nullopt;
    return integerOrZero();
}

std::optional<qint64> SqliteSum::checkedRoundedOrZero() const
{
    if (_overflow)
        return std::nullopt;
    if (_count == 0)
        return 0;
    // Returned without a detour through double, which would lose digits above 2^53.
    if (!_approximate)
        return _integer;
    // 2^63 as a double: a rounded sum from there on (or below its negative)
    // no longer fits.
    constexpr double kLimit = 9223372036854775808.0;
    // Written as a negation so that a NaN sum gives nullopt too.
    if (!(_real < kLimit && _real >= -kLimit))
        return std::nullopt;
    return SqliteNumber::real(_real).roundedInteger();
}

} // namespace varnoq
