/*
 * Assembles the theme from a single brand colour and derives a few styles from it. The order in
 * `buildTheme` matters: the scheme needs the cleaned colour, the base text styles need the font
 * family, and the component settings need both results.
 */
#include "AppTheme.h"

#include "FontLibrary.h"

namespace varnoq {

namespace {

const QColor kPageBackground = QColor::fromRgba(0xFFF8F7F3);

} // namespace

AppTheme buildTheme(const QColor& brandColor)
{
    AppTheme theme;
    theme.brandColor = brandColor.toRgb();
    // Alpha is dropped, so a half transparent brand colour gives the same theme as the opaque one.
    theme.brandColor.setAlpha(255);
    theme.scheme = ColorScheme::fromSeed(theme.brandColor);
    theme.pageBackground = kPageBackground;
    theme.fontFamily = FontLibrary::kTextFamily;
    theme.visualDensity = QPointF(0, 0);
    const Typography base = Typography::platformDefault(theme.fontFamily);
    // Component text styles start from the base roles, before the theme's typography.
    theme.components = ComponentSettings::of(theme.scheme, theme.pageBackground, base);
    theme.typography = Typography::themed(base);
    return theme;
}

QColor hairlineOf(const ColorScheme& scheme)
{
    // Works on a copy; the scheme keeps its opaque outlineVariant.
    QColor c = scheme.outlineVariant;
    c.setAlphaF(0.7f);
    return c;
}

TextStyle moneyStyle(const AppTheme& theme, MoneyRole role)
{
    switch (role) {
    case MoneyRole::line:
        return theme.text(TextRoles::TitleSmall).withWeight(600);
    case MoneyRole::total:
        return theme.text(TextRoles::TitleLarge).withWeight(700).withLetterSpacing(-0.3);
    }
    // Reached only by a value that is none of the enumerators.
    return theme.text(TextRoles::TitleSmall);
}

} // namespace varnoq
