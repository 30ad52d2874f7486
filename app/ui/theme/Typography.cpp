#include "Typography.h"

#include <algorithm>

namespace varnoq {

namespace {

struct BaseRole {
    qreal size;
    qreal height;
    int weight;
    qreal letterSpacing;
};

// The Material 3 type scale (2021), the platform default the theme starts from.
constexpr BaseRole kBase[TextRoles::kCount] = {
    {57, 64.0 / 57, 400, -0.25}, // displayLarge
    {45, 52.0 / 45, 400, 0},     // displayMedium
    {36, 44.0 / 36, 400, 0},     // displaySmall
    {32, 40.0 / 32, 400, 0},     // headlineLarge
    {28, 36.0 / 28, 400, 0},     // headlineMedium
    {24, 32.0 / 24, 400, 0},     // headlineSmall
    {22, 28.0 / 22, 400, 0},     // titleLarge
    {16, 24.0 / 16, 500, 0.15},  // titleMedium
    {14, 20.0 / 14, 500, 0.1},   // titleSmall
    {16, 24.0 / 16, 400, 0.5},   // bodyLarge
    {14, 20.0 / 14, 400, 0.25},  // bodyMedium
    {12, 16.0 / 12, 400, 0.4},   // bodySmall
    {14, 20.0 / 14, 500, 0.1},   // labelLarge
    {12, 16.0 / 12, 500, 0.5},   // labelMedium
    {11, 16.0 / 11, 500, 0.5},   // labelSmall
};

struct ThemedRole {
    int weight;           // 0: unchanged
    qreal spacingFactor; // letter spacing = factor x size, unless keepSpacing
    bool keepSpacing;
    bool tabular;
};

constexpr ThemedRole kThemed[TextRoles::kCount] = {
    {700, -0.035, false, true}, // displayLarge
    {700, -0.035, false, true}, // displayMedium
    {700, -0.035, false, true}, // displaySmall
    {0, 0, true, false},        // headlineLarge: exactly as the platform gives it
    {600, -0.03, false, true},  // headlineMedium
    {600, -0.03, false, true},  // headlineSmall
    {600, -0.02, false, true},  // titleLarge
    {600, -0.015, false, true}, // titleMedium
    {600, -0.01, false, true},  // titleSmall
    {0, 0, true, true},         // bodyLarge
    {0, 0, true, true},         // bodyMedium
    {0, 0, true, true},         // bodySmall
    {0, 0, true, true},         // labelLarge
    {0, 0, true, true},         // labelMedium
    {0, 0, true, true},         // labelSmall
};

} // namespace

Typography Typography::platformDefault(const QString& family)
{
    Typography t;
    for (int i = 0; i < TextRoles::kCount; ++i) {
        TextStyle& s = t.styles[i];
        s.family = family;
        s.size = kBase[i].size;
        s.height = kBase[i].height;
        s.weight = kBase[i].weight;
        s.letterSpacing = kBase[i].letterSpacing;
        s.tabularFigures = false;
    }
    return t;
}

Typography Typography::themed(const Typography& base)
{
    Typography t = base;
    for (int i = 0; i < TextRoles::kCount; ++i) {
        const ThemedRole& r = kThemed[i];
        TextStyle& s = t.styles[i];
        // A role without a size counts as 14.
        const qreal size = s.size > 0 ? s.size : 14;
        if (r.weight)
            s.weight = r.weight;
        if (!r.keepSpacing)
            s.letterSpacing = r.spacingFactor * size;
        if (r.tabular)
            s.tabularFigures = true;
    }
    return t;
}

bool Typography::operator==(const Typography& o) const
{
    return std::equal(std::begin(styles), std::end(styles), std::begin(o.styles));
}

} // namespace varnoq
