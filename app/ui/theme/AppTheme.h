#pragma once

#include "ColorScheme.h"
#include "ComponentSettings.h"
#include "TextStyle.h"
#include "Typography.h"

#include <QColor>
#include <QPointF>

namespace varnoq {

// The complete theme of the application, built from the brand colour.
struct AppTheme {
    QColor brandColor;
    ColorScheme scheme;
    QColor pageBackground;
    QString fontFamily;
    QPointF visualDensity; // standard (0, 0) on every platform
    ComponentSettings components;
    Typography typography;

    const TextStyle& text(TextRole role) const { return typography[role]; }
};

// How prominent an amount is.
enum class MoneyRole { line, total };

// The theme of a brand colour: light scheme seeded from it (surface 0xFFFCFBF8),
// page background 0xFFF8F7F3, "PlusJakartaSans", the component settings and the
// theme's typography.
AppTheme buildTheme(const QColor& brandColor);

// The one border and divider colour: outlineVariant at alpha 0.7.
QColor hairlineOf(const ColorScheme& scheme);

// The text style of an amount: line -> titleSmall 600; total -> titleLarge 700, spacing -0.3.
TextStyle moneyStyle(const AppTheme& theme, MoneyRole role);

} // namespace varnoq
