#pragma once

#include <QtGlobal>

namespace varnoq {

// A number as SQLite's expressions hold it: a 64-bit integer, or a real once
// a real took part or integer arithmetic overflowed. The operations follow
// SQLite's own, so that figures computed here equal those a statement
// would give bit for bit: integer +, − and × stay integers unless they
// overflow, when they are done again on doubles; anything with a real is
// done on doubles.
class SqliteNumber
{
public:
    SqliteNumber() = default;
    static SqliteNumber integer(qint64 value);
    static SqliteNumber real(double value);

    bool isReal() const { return _real; }
    // The integer value; only for a number that is not real.
    qint64 toInteger() const { return _integer; }
    // The value as SQLite converts it to a double.
    double toDouble() const { return _real ? _double : double(_integer); }

    SqliteNumber operator+(const SqliteNumber& other) const;
    SqliteNumber operator-(const SqliteNumber& other) const;
    SqliteNumber operator*(const SqliteNumber& other) const;
    // Always a real here: the only divisions of the reports have a real
    // dividend and a divisor above zero.
    double dividedBy(const SqliteNumber& divisor) const { return toDouble() / divisor.toDouble(); }
    bool isPositive() const { return _real ? _double > 0 : _integer > 0; }

    // CAST(ROUND(x) AS INTEGER): half away from zero on doubles, as SQLite
    // rounds, then cut to the 64-bit range.
    qint64 roundedInteger() const;

    // Equal in kind and value (for tests).
    bool operator==(const SqliteNumber& other) const = default;

private:
    bool _real = false;
    qint64 _integer = 0;
    double _double = 0;
};

} // namespace varnoq
