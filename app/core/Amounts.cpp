/*
 * Does 64-bit arithmetic that gives nothing on overflow, and chains it into a running sum.
 */
#include "core/Amounts.h"

namespace varnoq {

std::optional<qint64> checkedAdd(qint64 a, qint64 b)
{
    qint64 out = 0;
    if (__builtin_add_overflow(a, b, &out))
        return std::nullopt;
    return out;
}

std::optional<qint64> checkedSub(qint64 a, qint64 b)
{
    qint64 out = 0;
    if (__builtin_sub_overflow(a, b, &out))
        return std::nullopt;
    return out;
}

std::optional<qint64> checkedMul(qint64 a, qint64 b)
{
    qint64 out = 0;
    if (__builtin_mul_overflow(a, b, &out))
        return std::nullopt;
    return out;
}

CheckedSum& CheckedSum::add(qint64 term)
{
    // An empty sum stays empty even if later terms would bring it back in range: the largest
    // qint64, plus 1, minus 1 has no value.
    if (_value)
        _value = checkedAdd(*_value, term);
    return *this;
}

CheckedSum& CheckedSum::add(std::optional<qint64> term)
{
    if (!term)
        _value.reset();
    else
        add(*term);
    return *this;
}

CheckedSum& CheckedSum::addProduct(qint64 a, qint64 b)
{
    return add(checkedMul(a, b));
}

} // namespace varnoq
