#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace varnoq {

// The brand colour as text: "#" and six lower-case hexadecimal digits of red, green, blue.

// Reads a stored or typed brand colour: spaces around it and the first "#" anywhere
// are ignored, the rest must be exactly six hexadecimal digits. None otherwise.
std::optional<QColor> parseBrandColor(const std::optional<QString>& text);

// "#rrggbb" of the colour's red, green and blue; alpha is ignored.
QString formatBrandColor(const QColor& color);

// The brand colour of a till that has none stored.
inline constexpr QRgb kDefaultBrandColor = 0xFF185B43;

} // namespace varnoq
