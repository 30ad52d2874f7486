/*
 * Reduces typed money text by chaining the active format's formatters and then capping the digits.
 */
#include "features/checkout/AmountInput.h"

#include "core/MoneyFormat.h"

namespace varnoq {

QString AmountInput::filter(const QString& text)
{
    QString kept = text;
    for (const auto& formatter : MoneyFormat::active().amountFormatters())
        kept = formatter(kept);
    QString result;
    int digits = 0;
    for (const QChar c : kept) {
        if (c.isDigit()) {
            // Skipping instead of stopping keeps the non-digits that follow the thirteenth digit.
            if (digits == maxDigits)
                continue;
            ++digits;
        }
        result.append(c);
    }
    return result;
}

} // namespace varnoq
