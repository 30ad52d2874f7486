#pragma once

#include "core/Amounts.h"

#include <QString>

namespace varnoq {

// The rule of the typed money fields (custom price, discount): only what the
// active money format lets an amount hold, and at most 12 digits.
class AmountInput
{
public:
    // Twelve digits of whole rupiah reach exactly the amount bound.
    static constexpr int maxDigits = 12;
    static_assert(kAmountLimit == 999'999'999'999);

    // The text with the characters an amount cannot hold dropped and the
    // digits after the twelfth left out.
    static QString filter(const QString& text);
};

} // namespace varnoq
