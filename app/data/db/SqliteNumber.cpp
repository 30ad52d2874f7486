/*
 * Does arithmetic on numbers that are either 64-bit integers or doubles. Each operator tries the
 * integers first and goes over to doubles when a side is real or the result overflows, so a real
 * stays real through later steps. Rounding brings either kind back to a 64-bit integer.
 */
#include "data/db/SqliteNumber.h"

#include <limits>

namespace varnoq {

SqliteNumber SqliteNumber::integer(qint64 value)
{
    SqliteNumber n;
    n._integer = value;
    return n;
}

SqliteNumber SqliteNumber::real(double value)
{
    SqliteNumber n;
    n._real = true;
    n._double = value;
    return n;
}

SqliteNumber SqliteNumber::operator+(const SqliteNumber& other) const
{
    qint64 sum = 0;
    // The overflow check runs only for two integers; after an overflow the wrapped sum is dropped.
    if (!_real && !other._real && !__builtin_add_overflow(_integer, other._integer, &sum))
        return integer(sum);
    return real(toDouble() + other.toDouble());
}

SqliteNumber SqliteNumber::operator-(const SqliteNumber& other) const
{
    qint64 difference = 0;
    if (!_real && !other._real && !__builtin_sub_overflow(_integer, other._integer, &difference))
        return integer(difference);
    return real(toDouble() - other.toDouble());
}

SqliteNumber SqliteNumber::operator*(const SqliteNumber& other) const
{
    qint64 product = 0;
    if (!_real && !other._real && !__builtin_mul_overflow(_integer, other._integer, &product))
        return integer(product);
    return real(toDouble() * other.toDouble());
}

qint64 SqliteNumber::roundedInteger() const
{
    // -2.5 becomes -3.0 and is cut to -3.
    double r = toDouble();
    // Beyond 2^52 a double has no fraction left to round.
    if (r >= -4503599627370496.0 && r <= 4503599627370496.0)
        r = double(qint64(r + (r < 0 ? -0.5 : 0.5)));
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    if (r <= double(lowest))
        return lowest;
    // double(highest) rounds up to 2^63, which a qint64 cannot hold, so equality must be caught
    // before the cast.
    if (r >= double(highest))
        return highest;
    return qint64(r);
}

} // namespace varnoq
