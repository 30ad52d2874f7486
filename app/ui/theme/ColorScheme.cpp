/*
 * Derives a complete light colour scheme from one seed colour. The seed's hue and chroma set up
 * six tonal palettes, and each role then takes a fixed tone from one of them, apart from the fixed
 * surface, shadow and scrim and the copied tint. Roles that are drawn on one another sit far apart
 * in tone, which gives the contrast whatever the hue is.
 */
#include "ColorScheme.h"

#include "TonalPalette.h"

#include <algorithm>

namespace varnoq {

namespace {

// Chroma of the accent and neutral palettes (OKLCH units).
constexpr double kPrimaryMinChroma = 0.12;
// These chromas apply in full to a coloured seed and are scaled down for a nearly grey one.
constexpr double kSecondaryChroma = 0.045;
constexpr double kTertiaryChroma = 0.065;
constexpr double kNeutralChroma = 0.012;
constexpr double kNeutralVariantChroma = 0.022;
constexpr double kTertiaryHueShift = 60.0;
constexpr double kErrorHue = 27.0;
constexpr double kErrorChroma = 0.2;

// The theme's surface, warmer than the generated one.
const QColor kSurface = QColor::fromRgba(0xFFFCFBF8);

} // namespace

ColorScheme ColorScheme::fromSeed(const QColor& seed)
{
    const double hue = TonalPalette::hueOf(seed);
    // Decides how colourful the scheme gets. A seed chroma of 0.2 is kept, 0.05 is raised to 0.12,
    // 0.01 becomes 0.01 * 6 = 0.06, and 0 stays 0.
    const double seedChroma = TonalPalette::chromaOf(seed);
    // A colourful seed keeps at least a clearly coloured primary; a grey one stays grey
    // (the floor fades out smoothly towards no chroma).
    const double primaryChroma = std::max(seedChroma, std::min(kPrimaryMinChroma, seedChroma * 6.0));
    // Scales the other seeded palettes. A seed chroma of 0.005 gives a primary chroma of 0.03 and
    // a tint of 0.6, so the secondary chroma is 0.045 * 0.6 = 0.027. From a primary chroma of 0.05
    // on, the tint is 1.
    const double tint = std::min(1.0, primaryChroma / 0.05);

    const TonalPalette primaryPalette(hue, primaryChroma);
    const TonalPalette secondaryPalette(hue, kSecondaryChroma * tint);
    const TonalPalette tertiaryPalette(hue + kTertiaryHueShift, kTertiaryChroma * tint);
    const TonalPalette neutral(hue, kNeutralChroma * tint);
    const TonalPalette neutralVariant(hue, kNeutralVariantChroma * tint);
    // Depends on neither the seed nor the tint, so errors stay coloured even in a grey theme.
    const TonalPalette errorPalette(kErrorHue, kErrorChroma);

    ColorScheme s;
    // An accent at tone 40 carries content at tone 100, and its container at 90 carries content at
    // 10. The other accents repeat this pattern.
    s.primary = primaryPalette.tone(40);
    s.onPrimary = primaryPalette.tone(100);
    s.primaryContainer = primaryPalette.tone(90);
    s.onPrimaryContainer = primaryPalette.tone(10);
    s.inversePrimary = primaryPalette.tone(80);
    s.secondary = secondaryPalette.tone(40);
    s.onSecondary = secondaryPalette.tone(100);
    s.secondaryContainer = secondaryPalette.tone(90);
    s.onSecondaryContainer = secondaryPalette.tone(10);
    s.tertiary = tertiaryPalette.tone(40);
    s.onTertiary = tertiaryPalette.tone(100);
    s.tertiaryContainer = tertiaryPalette.tone(90);
    s.onTertiaryContainer = tertiaryPalette.tone(10);
    s.error = errorPalette.tone(40);
    s.onError = errorPalette.tone(100);
    s.errorContainer = errorPalette.tone(90);
    s.onErrorContainer = errorPalette.tone(10);
    // The fixed surface takes the place of a neutral tone, so it is the same for all seeds.
    s.surface = kSurface;
    s.onSurface = neutral.tone(10);
    s.onSurfaceVariant = neutralVariant.tone(30);
    s.surfaceDim = neutral.tone(87);
    s.surfaceBright = neutral.tone(98);
    s.surfaceContainerLowest = neutral.tone(100);
    // From here the containers go down from 96 to 90 in steps of 2.
    s.surfaceContainerLow = neutral.tone(96);
    s.surfaceContainer = neutral.tone(94);
    s.surfaceContainerHigh = neutral.tone(92);
    s.surfaceContainerHighest = neutral.tone(90);
    s.outline = neutralVariant.tone(50);
    s.outlineVariant = neutralVariant.tone(80);
    s.shadow = QColor(0, 0, 0);
    s.scrim = QColor(0, 0, 0);
    // The inverse pair swaps the order, with a dark tone 20 behind light content at 95.
    s.inverseSurface = neutral.tone(20);
    s.onInverseSurface = neutral.tone(95);
    // Has to come after `primary` is set, as it copies it.
    s.surfaceTint = s.primary;
    return s;
}

// The roles are listed by hand, so a new one must be added here too, or schemes that differ only
// in it would compare equal. QColor also compares the colour model, so equal looking colours
// stored as RGB and HSV count as different.
bool ColorScheme::operator==(const ColorScheme& o) const
{
    return primary == o.primary
        && onPrimary == o.onPrimary
        && primaryContainer == o.primaryContainer
        && onPrimaryContainer == o.onPrimaryContainer
        && inversePrimary == o.inversePrimary
        && secondary == o.secondary
        && onSecondary == o.onSecondary
        && secondaryContainer == o.secondaryContainer
        && onSecondaryContainer == o.onSecondaryContainer
        && tertiary == o.tertiary
        && onTertiary == o.onTertiary
        && tertiaryContainer == o.tertiaryContainer
        && onTertiaryContainer == o.onTertiaryContainer
        && error == o.error
        && onError == o.onError
        && errorContainer == o.errorContainer
        && onErrorContainer == o.onErrorContainer
        && surface == o.surface
        && onSurface == o.onSurface
        && onSurfaceVariant == o.onSurfaceVariant
        && surfaceDim == o.surfaceDim
        && surfaceBright == o.surfaceBright
        && surfaceContainerLowest == o.surfaceContainerLowest
        && surfaceContainerLow == o.surfaceContainerLow
        && surfaceContainer == o.surfaceContainer
        && surfaceContainerHigh == o.surfaceContainerHigh
        && surfaceContainerHighest == o.surfaceContainerHighest
        && outline == o.outline
        && outlineVariant == o.outlineVariant
        && shadow == o.shadow
        && scrim == o.scrim
        && inverseSurface == o.inverseSurface
        && onInverseSurface == o.onInverseSurface
        && surfaceTint == o.surfaceTint;
}

} // namespace varnoq
