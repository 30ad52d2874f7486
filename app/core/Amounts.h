#pragma once

#include <QtGlobal>

#include <optional>

namespace varnoq {

// The one rule for amounts (docs/ARCHITECTURE.md, "Amounts"): every figure a
// person enters or imports (a price, a cost, a discount, a quantity, a stock
// amount) and every figure the till makes from them for one cart (a line's
// total, a cart's total) lies within ±kAmountLimit. Nine million such figures
// add up without leaving 64 bits, so the sums over a day, a product's
// movements or the held carts never overflow with real counts. Figures read
// back from older data or a faulty peer may still break that; the sums over
// them go through the checked helpers below and show as unreadable alone.
inline constexpr qint64 kAmountLimit = 999'999'999'999;

// Whether a figure lies within ±kAmountLimit.
constexpr bool amountAdmissible(qint64 value)
{
    return value >= -kAmountLimit && value <= kAmountLimit;
}

// a + b, a - b and a × b; nothing when the result leaves 64 bits.
std::optional<qint64> checkedAdd(qint64 a, qint64 b);
std::optional<qint64> checkedSub(qint64 a, qint64 b);
std::optional<qint64> checkedMul(qint64 a, qint64 b);

// A sum built one term at a time; once a step leaves 64 bits the sum stays
// unreadable (value() gives nothing).
class CheckedSum
{
public:
    CheckedSum() = default;
    explicit CheckedSum(qint64 start) : _value(start) {}

    CheckedSum& add(qint64 term);
    CheckedSum& add(std::optional<qint64> term);
    // Adds a × b (a line's price times its quantity).
    CheckedSum& addProduct(qint64 a, qint64 b);

    std::optional<qint64> value() const { return _value; }
    bool readable() const { return _value.has_value(); }

private:
    std::optional<qint64> _value = 0;
};

} // namespace varnoq
