/*
 * Pins down the numbers and rules of the visual theme: reading and writing the brand colour,
 * window size thresholds, the generated colour scheme, text styles, component settings and
 * shadows. Most theme tests build a theme from a seed colour and compare its parts with each other
 * or with fixed values. Colours that come out of the tonal palettes are mostly checked by hue,
 * tone and chroma within a tolerance, the fixed ones exactly.
 */
#include "AppTheme.h"
#include "BoxShadow.h"
#include "BrandColor.h"
#include "LayoutRules.h"
#include "TonalPalette.h"

#include <gtest/gtest.h>

#include <optional>

using namespace varnoq;

TEST(BrandColorTest, ParsesSixHexDigitsWithOptionalHashAndSpaces)
{
    // An empty `rgb` means that the text must be refused.
    struct Case {
        std::optional<QString> text;
        std::optional<QRgb> rgb;
    };
    // The refused texts fail at different steps. "12#456" keeps five characters once the hash is
    // gone and "##123456" keeps seven, so the length test stops them. "#12 456" and "#+12345" keep
    // six and are stopped by the digit test.
    const Case cases[] = {
        {QStringLiteral(" #1A2B3C "), 0xFF1A2B3C},
        {QStringLiteral("1a2b3c"), 0xFF1A2B3C},
        {QStringLiteral("1a2b#3c"), 0xFF1A2B3C}, // the first "#" goes wherever it stands
        {QStringLiteral("\t#ffffff\n"), 0xFFFFFFFF},
        {QStringLiteral("12#456"), std::nullopt},
        {QStringLiteral("#12345"), std::nullopt},
        {QStringLiteral("#1234567"), std::nullopt},
        {QStringLiteral("##123456"), std::nullopt},
        {QStringLiteral("#12 456"), std::nullopt},
        {QStringLiteral("#+12345"), std::nullopt},
        {QStringLiteral("#zz2b3c"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QColor> parsed = parseBrandColor(c.text);
        // Names the failing row in the output, as the loop runs them all through the same checks.
        const QString label = c.text.value_or(QStringLiteral("<none>"));
        // Ends the test on a mismatch, so the expected colour is not read from an empty optional
        // below.
        ASSERT_EQ(parsed.has_value(), c.rgb.has_value()) << label.toStdString();
        if (parsed) {
            // `rgba()` includes alpha, so this also checks that a parsed colour is opaque.
            EXPECT_EQ(parsed->rgba(), *c.rgb) << label.toStdString();
        }
    }
}

TEST(BrandColorTest, FormatsSevenLowerCaseCharactersIgnoringAlpha)
{
    EXPECT_EQ(formatBrandColor(QColor(0x1A, 0x2B, 0x3C)), QStringLiteral("#1a2b3c"));
    // The number is just 5 in hexadecimal; the zeros in front must be filled in to keep seven
    // characters.
    EXPECT_EQ(formatBrandColor(QColor(0, 0, 5)), QStringLiteral("#000005"));
    EXPECT_EQ(formatBrandColor(QColor(0x1A, 0x2B, 0x3C, 128)), QStringLiteral("#1a2b3c"));
    EXPECT_EQ(formatBrandColor(QColor::fromRgba(kDefaultBrandColor)), QStringLiteral("#185b43"));
    // Round trip.
    EXPECT_EQ(parseBrandColor(formatBrandColor(QColor(0xAB, 0x01, 0xEF)))->rgb(), QColor(0xAB, 0x01, 0xEF).rgb());
}

TEST(LayoutRulesTest, WideFrom1024)
{
    EXPECT_TRUE(isWideLayout(1024));
    EXPECT_TRUE(isWideLayout(1920));
    // The width is not rounded: 1023.9 stays below the limit.
    EXPECT_FALSE(isWideLayout(1023.9));
    EXPECT_FALSE(isWideLayout(400));
}

// 35 percent of 1200 is exactly the lower limit of 420, and of 1600 it is 560. For 2400 it would
// be 840, which is cut to 800. A 300 wide window still gets 420, since this function does not look
// at whether the pane fits.
TEST(LayoutRulesTest, DetailPaneIs35PercentWithin420To800)
{
    const std::pair<qreal, qreal> cases[] = {{1000, 420}, {1200, 420}, {1600, 560}, {2000, 700},
                                             {2400, 800}, {3000, 800}, {300, 420}};
    for (auto [window, pane] : cases)
        EXPECT_DOUBLE_EQ(detailPaneWidth(window), pane) << window;
}

TEST(LayoutRulesTest, SidePaneNeverWiderThanTheWindow)
{
    EXPECT_DOUBLE_EQ(sidePaneWidth(1000), 420);
    EXPECT_DOUBLE_EQ(sidePaneWidth(1600), 560);
    EXPECT_DOUBLE_EQ(sidePaneWidth(2400), 800);
    // Here the window limits the pane: the minimum of 420 gives way to the 400 there is.
    EXPECT_DOUBLE_EQ(sidePaneWidth(400), 400);
}

// One short side is enough: 479 by 900 is compact for its width and 1280 by 559 for its height.
// Exactly 480 by 560 is not.
TEST(LayoutRulesTest, CompactHeaderBelow480WideOr560High)
{
    EXPECT_FALSE(isCompactHeader(QSizeF(480, 560)));
    EXPECT_TRUE(isCompactHeader(QSizeF(479, 900)));
    EXPECT_TRUE(isCompactHeader(QSizeF(1280, 559)));
    EXPECT_FALSE(isCompactHeader(QSizeF(1280, 720)));
}

TEST(LayoutRulesTest, DenseTextScaleIsAtMost1Point3)
{
    EXPECT_DOUBLE_EQ(clampDenseText(2.0), 1.3);
    EXPECT_DOUBLE_EQ(clampDenseText(1.1), 1.1);
    EXPECT_DOUBLE_EQ(clampDenseText(1.3), 1.3);
    EXPECT_DOUBLE_EQ(clampDenseText(0), 1.0); // no scale counts as none
}

TEST(LayoutRulesTest, SheetsAndSnackBars)
{
    EXPECT_DOUBLE_EQ(sheetMaxHeight(800), 736);
    EXPECT_DOUBLE_EQ(kSheetMaxWidth, 620);
    EXPECT_DOUBLE_EQ(snackBarWidth(1280), 420);
    EXPECT_DOUBLE_EQ(snackBarWidth(1024), 420);
    // A window narrower than 420 gets a bar narrower than itself; how much narrower is left open
    // here.
    EXPECT_LT(snackBarWidth(400), 400);
}

TEST(ThemeTest, SchemeIsSeededWithTheSurfaceOverride)
{
    const AppTheme theme = buildTheme(QColor::fromRgba(kDefaultBrandColor));
    // The surface is a fixed colour and does not come from the seed, so it can be compared
    // exactly.
    EXPECT_EQ(theme.scheme.surface.rgba(), 0xFFFCFBF8u);
    EXPECT_EQ(theme.pageBackground.rgba(), 0xFFF8F7F3u);
    EXPECT_EQ(theme.fontFamily, QStringLiteral("PlusJakartaSans"));
    EXPECT_EQ(theme.visualDensity, QPointF(0, 0));
    EXPECT_EQ(theme.scheme.shadow, QColor(Qt::black));

    // The primary keeps the seed's hue; tones order light to dark as their roles need.
    const double seedHue = TonalPalette::hueOf(theme.brandColor);
    // The hue is measured on the finished colour, so a small drift from the seed is allowed.
    EXPECT_NEAR(TonalPalette::hueOf(theme.scheme.primary), seedHue, 4.0);
    EXPECT_NEAR(TonalPalette::toneOf(theme.scheme.primary), 40, 1.0);
    EXPECT_NEAR(TonalPalette::toneOf(theme.scheme.primaryContainer), 90, 1.0);
    EXPECT_NEAR(TonalPalette::toneOf(theme.scheme.onSurface), 10, 1.0);
    EXPECT_NEAR(TonalPalette::toneOf(theme.scheme.outlineVariant), 80, 1.0);
    EXPECT_EQ(theme.scheme.surfaceContainerLowest, QColor(Qt::white));
    // Container surfaces get darker as their level rises, from tone 96 for low to 90 for highest.
    EXPECT_GT(TonalPalette::toneOf(theme.scheme.surfaceContainerLow), TonalPalette::toneOf(theme.scheme.surfaceContainerHighest));
}

TEST(ThemeTest, DifferentSeedsGiveDifferentPrimariesAndGreyStaysGrey)
{
    const AppTheme green = buildTheme(QColor(0x18, 0x5B, 0x43));
    const AppTheme red = buildTheme(QColor(0xE5, 0x39, 0x35));
    EXPECT_NE(green.scheme.primary, red.scheme.primary);
    EXPECT_NEAR(TonalPalette::hueOf(red.scheme.primary), TonalPalette::hueOf(QColor(0xE5, 0x39, 0x35)), 4.0);

    // A grey seed has almost no chroma, and the minimum chroma of the primary shrinks with it. A
    // fixed minimum would turn a grey brand into a coloured one.
    const AppTheme grey = buildTheme(QColor(0x80, 0x80, 0x80));
    EXPECT_LT(TonalPalette::chromaOf(grey.scheme.primary), 0.01);
}

TEST(ThemeTest, PaletteTonesHitTheirLightness)
{
    const TonalPalette palette(250, 0.15);
    for (double tone : {10.0, 30.0, 40.0, 80.0, 90.0, 96.0})
        EXPECT_NEAR(TonalPalette::toneOf(palette.tone(tone)), tone, 0.6) << tone;
    // Both ends must be exact black and white whatever hue and chroma the palette has.
    EXPECT_EQ(palette.tone(0), QColor(Qt::black));
    EXPECT_EQ(palette.tone(100), QColor(Qt::white));
}

TEST(ThemeTest, HairlineIsOutlineVariantAt70Percent)
{
    const AppTheme theme = buildTheme(QColor(0x18, 0x5B, 0x43));
    const QColor hairline = hairlineOf(theme.scheme);
    // `rgb()` leaves alpha out, so the colour and its opacity are checked separately.
    EXPECT_EQ(hairline.rgb(), theme.scheme.outlineVariant.rgb());
    EXPECT_NEAR(hairline.alphaF(), 0.7, 0.005);
    // The components must carry the same colour as the helper, so that dividers and card borders
    // match.
    EXPECT_EQ(theme.components.divider.color, hairline);
    EXPECT_EQ(theme.components.card.borderColor, hairline);
}

TEST(ThemeTest, TypographyWeightsSpacingAndFigures)
{
    const AppTheme theme = buildTheme(QColor(0x18, 0x5B, 0x43));
    const TextStyle& titleLarge = theme.text(TextRoles::TitleLarge);
    EXPECT_EQ(titleLarge.size, 22);
    // Spacing is a share of the text size: -0.02 * 22 = -0.44.
    EXPECT_NEAR(titleLarge.letterSpacing, -0.44, 1e-9);
    EXPECT_EQ(titleLarge.weight, 600);
    EXPECT_TRUE(titleLarge.tabularFigures);

    EXPECT_EQ(theme.text(TextRoles::DisplayLarge).weight, 700);
    EXPECT_NEAR(theme.text(TextRoles::DisplayLarge).letterSpacing, -0.035 * 57, 1e-9);
    EXPECT_NEAR(theme.text(TextRoles::HeadlineMedium).letterSpacing, -0.03 * 28, 1e-9);
    EXPECT_NEAR(theme.text(TextRoles::TitleMedium).letterSpacing, -0.015 * 16, 1e-9);
    EXPECT_NEAR(theme.text(TextRoles::TitleSmall).letterSpacing, -0.01 * 14, 1e-9);

    // headlineLarge stays exactly as the platform gives it.
    const Typography base = Typography::platformDefault(QStringLiteral("PlusJakartaSans"));
    // Compares the whole style, so any change the theme makes to this role would show up.
    EXPECT_EQ(theme.text(TextRoles::HeadlineLarge), base[TextRoles::HeadlineLarge]);
    EXPECT_FALSE(theme.text(TextRoles::HeadlineLarge).tabularFigures);

    // Body and label roles keep weight and spacing but get tabular figures.
    for (TextRole r : {TextRoles::BodyLarge, TextRoles::BodyMedium, TextRoles::BodySmall, TextRoles::LabelLarge,
                       TextRoles::LabelMedium, TextRoles::LabelSmall}) {
        // Printing the role tells which one of the six failed.
        EXPECT_EQ(theme.text(r).weight, base[r].weight) << r;
        EXPECT_EQ(theme.text(r).letterSpacing, base[r].letterSpacing) << r;
        EXPECT_TRUE(theme.text(r).tabularFigures) << r;
    }
}

TEST(ThemeTest, RoleWithoutSizeCountsAs14)
{
    Typography base = Typography::platformDefault(QStringLiteral("PlusJakartaSans"));
    base[TextRoles::TitleLarge].size = 0;
    EXPECT_NEAR(Typography::themed(base)[TextRoles::TitleLarge].letterSpacing, -0.28, 1e-9);
}

TEST(ThemeTest, ComponentStylesStartFromTheBaseRoles)
{
    const AppTheme theme = buildTheme(QColor(0x18, 0x5B, 0x43));
    const Typography base = Typography::platformDefault(theme.fontFamily);
    // The chip's label is labelLarge of the base theme, weight changed only.
    EXPECT_EQ(theme.components.chip.labelStyle, base[TextRoles::LabelLarge].withWeight(500));
    // The title has the spacing of the base role and not the themed -0.015 * 16 = -0.24.
    EXPECT_EQ(theme.components.appBar.titleStyle, base[TextRoles::TitleMedium].withWeight(600));
    EXPECT_EQ(theme.components.appBar.background, theme.pageBackground);
    EXPECT_EQ(theme.components.textInput.focusedBorderColor, theme.scheme.primary);
    EXPECT_DOUBLE_EQ(theme.components.textInput.focusedBorderWidth, 1.4);
    // Alpha 89 of 255 is black at about 35 percent.
    EXPECT_EQ(theme.components.bottomSheet.barrier, QColor(0, 0, 0, 89));
    EXPECT_EQ(theme.components.snackBar.background, theme.scheme.inverseSurface);
    EXPECT_DOUBLE_EQ(theme.components.navigationBar.height, 68);
    EXPECT_DOUBLE_EQ(theme.components.filledButton.minHeight, 48);
    EXPECT_DOUBLE_EQ(theme.components.textButton.radius, 10);
}

TEST(ThemeTest, MoneyStyles)
{
    const AppTheme theme = buildTheme(QColor(0x18, 0x5B, 0x43));
    const TextStyle line = moneyStyle(theme, MoneyRole::line);
    // The size is compared with the role and not with a number, so amounts follow a change of
    // titleSmall.
    EXPECT_EQ(line.size, theme.text(TextRoles::TitleSmall).size);
    EXPECT_EQ(line.weight, 600);
    const TextStyle total = moneyStyle(theme, MoneyRole::total);
    EXPECT_EQ(total.size, 22);
    EXPECT_EQ(total.weight, 700);
    // Replaces the -0.44 that titleLarge has in the theme; the tabular figures checked next are
    // kept from it.
    EXPECT_DOUBLE_EQ(total.letterSpacing, -0.3);
    EXPECT_TRUE(total.tabularFigures);
}

TEST(ThemeTest, FloatingShadowIsOneSoftShadow)
{
    const QList<BoxShadow> shadows = floatingShadow(Qt::black);
    // The lines below read the first entry, so the test ends here if the count is wrong.
    ASSERT_EQ(shadows.size(), 1);
    EXPECT_NEAR(shadows[0].color.alphaF(), 0.18, 0.005);
    EXPECT_EQ(shadows[0].offset, QPointF(0, 30));
    EXPECT_DOUBLE_EQ(shadows[0].blurRadius, 70);
    // A negative spread makes the shadow's box smaller than the surface before the blur widens it
    // again.
    EXPECT_DOUBLE_EQ(shadows[0].spreadRadius, -46);
}
