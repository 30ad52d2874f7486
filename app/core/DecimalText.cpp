/*
 * Reads decimal text digit by digit into a scaled 64-bit integer, so no binary fraction can
 * distort it.
 */
#include "core/DecimalText.h"

namespace varnoq {

std::optional<qint64> DecimalText::scaled(QStringView text, int fractionDigits)
{
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.first(point);
    // A second point stays in the fraction and fails the digit test there.
    const QStringView fraction = point < 0 ? QStringView() : text.sliced(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;

    qint64 value = 0;
    const auto push = [&value](QChar c) {
        if (c < u'0' || c > u'9')
            return false;
        return !__builtin_mul_overflow(value, qint64(10), &value)
            && !__builtin_add_overflow(value, qint64(c.unicode() - u'0'), &value);
    };
    for (QChar c : whole) {
        if (!push(c))
            return std::nullopt;
    }
    // Missing places count as zeros: with two digits, "7" gives 700, while "12.345" gives 1234
    // here and 1235 after rounding.
    for (qsizetype i = 0; i < fractionDigits; ++i) {
        if (!push(i < fraction.size() ? fraction[i] : QChar(u'0')))
            return std::nullopt;
    }
    // The first dropped digit decides the rounding; the rest only need to be digits.
    bool roundUp = false;
    for (qsizetype i = fractionDigits; i < fraction.size(); ++i) {
        const QChar c = fraction[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (i == fractionDigits)
            roundUp = c >= u'5';
    }
    // The carry runs through the whole number: "0.999" with two digits goes from 99 to 100.
    if (roundUp && __builtin_add_overflow(value, qint64(1), &value))
        return std::nullopt;
    return value;
}

} // namespace varnoq
