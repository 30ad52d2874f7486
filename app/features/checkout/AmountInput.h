#pragma once

#include <QString>

namespace varnoq {

// The rule of the typed money fields (custom price, discount): only what the
// active money format lets an amount hold, and at most 12 digits.
class AmountInput
{
public:
    static constexpr int maxDigits = 12;

    // The text with the characters an amount cannot hold dropped and the
    // digits after the twelfth left out.
    static QString filter(const QString& text);
};

} // namespace varnoq
