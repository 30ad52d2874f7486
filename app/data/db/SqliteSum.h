#pragma once

#include "data/db/SqliteNumber.h"

#include <optional>

namespace varnoq {

// SQLite's SUM() over the values given in turn: an integer while every
// value is an integer, else the running double sum of all of them (so the
// order of the values matters, as it does to SQLite). Integer overflow
// fails, as the statement would.
class SqliteSum
{
public:
    void add(const SqliteNumber& value);
    void add(qint64 value) { add(SqliteNumber::integer(value)); }

    bool empty() const { return _count == 0; }
    // The sum; nullopt (SQL NULL) over no values. Throws DatabaseException
    // when integers overflowed.
    std::optional<SqliteNumber> value() const;
    // The sum, 0 over no values (COALESCE(SUM(x), 0)).
    SqliteNumber valueOrZero() const;
    // The sum as an integer, 0 over no values; a real sum is cut toward
    // zero, as reading it from a result row with SqlRow::integer would.
    qint64 integerOrZero() const;

    // Whether integers added up past 64 bits.
    bool overflowed() const { return _overflow; }
    // integerOrZero(), but nothing when integers overflowed (instead of the
    // statement's failure), as varnoq_sum gives it.
    std::optional<qint64> checkedIntegerOrZero() const;
    // ROUND(x) of the sum cast to an integer, 0 over no values; nothing when
    // integers overflowed or the rounded sum lies past 64 bits.
    std::optional<qint64> checkedRoundedOrZero() const;

private:
    double _real = 0;
    qint64 _integer = 0;
    qint64 _count = 0;
    bool _overflow = false;
    bool _approximate = false;
};

} // namespace varnoq
