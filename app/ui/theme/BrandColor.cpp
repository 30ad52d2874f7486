/*
 * Converts the brand colour between text and QColor. Parsing narrows the text step by step and
 * gives up with an empty optional; formatting has no failure case.
 */
#include "BrandColor.h"

#include <algorithm>

namespace varnoq {

std::optional<QColor> parseBrandColor(const std::optional<QString>& text)
{
    QString rest = text.value_or(QString()).trimmed();
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.remove(hash, 1);
    if (rest.size() != 6)
        return std::nullopt;
    // Digits only: a sign or spaces inside do not make a colour.
    const bool hexOnly = std::all_of(rest.cbegin(), rest.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    if (!hexOnly)
        return std::nullopt;
    // Six checked hexadecimal digits always fit, so the conversion needs no success flag.
    const uint value = rest.toUInt(nullptr, 16);
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QString formatBrandColor(const QColor& color)
{
    const QRgb argb = color.rgba();
    // The mask removes alpha, and the padding keeps leading zeros: blue 5 alone gives "#000005".
    return QLatin1Char('#') + QString::number(argb & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0'));
}

} // namespace varnoq
