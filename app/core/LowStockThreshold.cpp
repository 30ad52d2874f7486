/*
 * Settles sign and length on the matched text before converting, so a number of any length is
 * clamped without overflowing.
 */
#include "core/LowStockThreshold.h"

#include <QRegularExpression>
#include <algorithm>

namespace varnoq {

int parseLowStockThreshold(const std::optional<QString>& text)
{
    static constexpr int fallback = 5;
    static constexpr int highest = 999;
    static const QRegularExpression integer(QStringLiteral("^([+-]?)0*([0-9]+)\\z"));
    const QRegularExpressionMatch m = integer.match(text.value_or(QString()).trimmed());
    if (!m.hasMatch())
        return fallback;
    const bool negative = m.capturedView(1) == u"-";
    const QStringView digits = m.capturedView(2);
    if (negative)
        return 0; // -0 too
    // The pattern has already taken the leading zeros, so four digits mean at least 1000. "0012"
    // leaves "12" and gives 12.
    if (digits.size() > 3)
        return highest;
    return std::min(digits.toInt(), highest);
}

} // namespace varnoq
