/*
 * Turns a hue, a chroma and a tone into an sRGB colour, and reads those three values back from a
 * colour. Colours pass from gamma-coded sRGB to linear light and on to OKLab, where hue is an
 * angle and chroma a distance from grey; the way out runs in reverse. Tone is measured
 * differently, as CIE L* from luminance, so OKLab lightness cannot be computed from it directly
 * and is searched for. A second search around the first one lowers the chroma when the wanted
 * colour does not fit sRGB. Palettes hold only hue and chroma, and the work is repeated on each
 * request for a tone.
 */
#include "TonalPalette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace varnoq {

namespace {

using Vec3 = std::array<double, 3>;

// Decodes one sRGB channel, 0..1, to linear light. Near black the curve is a straight line, above
// that a power: 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Luminance and the OKLab
// matrices are defined on linear values, so channels must go through here first.
double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The inverse of toLinear(): about 0.214 gives 0.5 again, and 1.0 gives 1.055 - 0.055 = 1.0. The
// two thresholds belong together, since 0.04045 / 12.92 is about 0.0031308; change one and the
// round trip breaks near black.
double toGamma(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// A QColor may be stored as HSV, HSL or CMYK, so it is converted to RGB once before the channels
// are read. Alpha is dropped: a half-transparent colour is measured as if it were opaque.
Vec3 linearOf(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return {toLinear(rgb.redF()), toLinear(rgb.greenF()), toLinear(rgb.blueF())};
}

// Mixes the linear channels into three cone-like responses, takes cube roots and mixes again into
// {L, a, b}. For white each of the first three rows sums to 1, so the roots are 1 and the result
// is L close to 1 with a and b close to 0. Other greys also end up with a and b near 0, which is
// what makes chroma a distance from grey.
Vec3 oklabOfLinear(const Vec3& c)
{
    const double l = std::cbrt(0.4122214708 * c[0] + 0.5363325363 * c[1] + 0.0514459929 * c[2]);
    const double m = std::cbrt(0.2119034982 * c[0] + 0.6806995451 * c[1] + 0.1073969566 * c[2]);
    const double s = std::cbrt(0.0883024619 * c[0] + 0.2817188376 * c[1] + 0.6299787005 * c[2]);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// Reverses oklabOfLinear(): undo the second mix, cube, undo the first mix. The result is
// deliberately not clamped. A channel below 0 or above 1 means that sRGB cannot show the colour,
// and inGamut() relies on seeing that.
Vec3 linearOfOklab(double L, double a, double b)
{
    const double l = std::pow(L + 0.3963377774 * a + 0.2158037573 * b, 3);
    const double m = std::pow(L - 0.1055613458 * a - 0.0638541728 * b, 3);
    const double s = std::pow(L - 0.0894841775 * a - 1.2914855480 * b, 3);
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

// Relative luminance Y of a linear colour. The weights sum to 1, so white gives 1 and a grey gives
// its own channel value. Gamma-coded channels would give a wrong result here.
double luminance(const Vec3& c)
{
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

// CIE lightness L*, 0..100, from luminance, 0..1. A cube-root curve is used above the small limit
// e and a straight line below it. Both meet at 8: the cube root of e is 6/29, so 116 x 6/29 - 16 =
// 8, and k x e = 216/27 = 8. Mid grey at y = 0.18 comes out at about 49.5.
double lstarOfY(double y)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return y > e ? 116.0 * std::cbrt(y) - 16.0 : k * y;
}

// The inverse of lstarOfY(), which is why it switches branches at 8. For tone 50 it gives (66 /
// 116)^3, about 0.184: half the perceived lightness needs less than a fifth of the light.
double yOfLstar(double lstar)
{
    constexpr double k = 24389.0 / 27.0;
    return lstar > 8.0 ? std::pow((lstar + 16.0) / 116.0, 3) : lstar / k;
}

// The small margin absorbs rounding in the matrices and in the bisection. Without it a colour on
// the very edge of sRGB, such as a fully saturated primary, could be rejected and lose chroma for
// no visible reason. Whatever passes slightly outside 0..1 is cut off later by colorOfLinear().
bool inGamut(const Vec3& c)
{
    constexpr double eps = 1e-7;
    return std::all_of(c.begin(), c.end(), [](double v) { return v >= -eps && v <= 1.0 + eps; });
}

// The colour of hue and chroma whose luminance is y: OKLab lightness found by bisection
// (luminance grows with it for a fixed a, b).
Vec3 solveLightness(double a, double b, double y)
{
    // OKLab lightness runs from 0 to 1, so these bounds span the whole range. If no lightness in
    // it reaches y, the loop still ends and settles at one end of the range.
    double lo = 0.0;
    double hi = 1.0;
    // Forty halvings shrink the interval to 2^-40, about 1e-12, far finer than a colour channel
    // can hold. A fixed count also makes the cost the same for each call and rules out an endless
    // loop.
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        if (luminance(linearOfOklab(mid, a, b)) < y)
            lo = mid;
        else
            hi = mid;
    }
    // For a grey (a = b = 0) the three mixes are equal to L cubed, so the search ends at the cube
    // root of y. At tone 50, y is about 0.184 and L about 0.569.
    return linearOfOklab((lo + hi) / 2, a, b);
}

// Converts back to an opaque, gamma-coded QColor. It expects a colour that already fits: clamping
// here is meant for rounding leftovers, while a colour far outside would have its channels cut
// unevenly and change hue. That is why tone() lowers the chroma first.
QColor colorOfLinear(const Vec3& c)
{
    // The inner clamp removes the margin that inGamut() lets through; the outer one removes
    // rounding of the power function, so that fromRgbF() gets only values within 0..1.
    auto channel = [](double v) { return std::clamp(toGamma(std::clamp(v, 0.0, 1.0)), 0.0, 1.0); };
    return QColor::fromRgbF(float(channel(c[0])), float(channel(c[1])), float(channel(c[2])));
}

} // namespace

// Brings any finite hue into 0 up to, but not including, 360. One fmod is not enough because it
// keeps the sign: -30 stays -30, then + 360 gives 330, and the second fmod leaves it. For 750 the
// steps are 30, 390 and 30. A negative chroma becomes 0, which makes the palette grey.
TonalPalette::TonalPalette(double hueDegrees, double chroma)
    : _hue(std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0))
    , _chroma(std::max(0.0, chroma))
{
}

// Keeps the hue and chroma of the colour and drops its tone. Asking the palette for
// tone(toneOf(color)) gives a colour very close to the original.
TonalPalette TonalPalette::of(const QColor& color)
{
    return TonalPalette(hueOf(color), chromaOf(color));
}

// Tries the full chroma first and searches for a smaller one only if the result falls outside
// sRGB. Hue and tone are held fixed throughout; chroma is the part that gives way. A strong blue
// at tone 95, for instance, comes out as a pale blue and not as a darker or shifted one.
QColor TonalPalette::tone(double tone) const
{
    tone = std::clamp(tone, 0.0, 100.0);
    // Black and white are returned exactly and without a search. At these two tones sRGB has no
    // room for chroma, and the bisections would only come close to the pure values.
    if (tone <= 0.0)
        return QColor(0, 0, 0);
    if (tone >= 100.0)
        return QColor(255, 255, 255);
    // The target luminance. The searches below aim at this same y, which is what gives equal tones
    // equal lightness across hues.
    const double y = yOfLstar(tone);
    const double angle = _hue * std::numbers::pi / 180.0;
    // Hue and chroma are polar coordinates in the a, b plane: a = chroma x cos(hue) and b = chroma
    // x sin(hue). Only the direction is computed here, so the chroma search can scale it without
    // repeating the trigonometry.
    const double ca = std::cos(angle);
    const double sb = std::sin(angle);
    Vec3 best = solveLightness(ca * _chroma, sb * _chroma, y);
    if (!inGamut(best)) {
        // The largest chroma that still fits sRGB at this tone.
        double lo = 0.0;
        // From here on lo is a chroma that fits and hi one that does not. Zero is a valid start
        // for lo, because a grey has three equal channels of value y, between 0 and 1; the full
        // chroma has just failed the test.
        double hi = _chroma;
        // Start from the grey of this tone, so that there is a displayable result even if no
        // chroma tried below fits.
        best = solveLightness(0, 0, y);
        // Thirty halvings narrow the chroma to its start value divided by 2^30. From 0.2 that
        // leaves a gap of about 2e-10.
        for (int i = 0; i < 30; ++i) {
            const double mid = (lo + hi) / 2;
            // The lightness is solved again for each chroma, because changing a and b at a fixed
            // OKLab lightness also changes the luminance. Reusing the earlier lightness would let
            // the tone drift away from the one asked for.
            const Vec3 c = solveLightness(ca * mid, sb * mid, y);
            if (inGamut(c)) {
                lo = mid;
                // Keep the colour that passed the test. The last midpoint may be one that did not
                // fit, so the result cannot simply be taken from there after the loop.
                best = c;
            } else {
                hi = mid;
            }
        }
    }
    return colorOfLinear(best);
}

// The counterpart of tone(): black gives 0, white 100 and the grey #777777 about 50. As alpha is
// ignored, a translucent colour gets the tone of its opaque form, not of what shows on screen.
double TonalPalette::toneOf(const QColor& color)
{
    return lstarOfY(luminance(linearOf(color)));
}

double TonalPalette::hueOf(const QColor& color)
{
    const Vec3 lab = oklabOfLinear(linearOf(color));
    // atan2 takes b before a and answers in -180..180, so a negative angle is moved up by a full
    // turn: -30 becomes 330. For greys a and b are only rounding noise and the angle means
    // nothing; it does no harm in a palette, because the chroma of such a colour is close to 0.
    const double h = std::atan2(lab[2], lab[1]) * 180.0 / std::numbers::pi;
    return h < 0 ? h + 360.0 : h;
}

// The distance of (a, b) from the grey axis. Greys give about 0, and the strongest sRGB colours
// reach roughly 0.32, so these values are small numbers and not percentages.
double TonalPalette::chromaOf(const QColor& color)
{
    const Vec3 lab = oklabOfLinear(linearOf(color));
    return std::hypot(lab[1], lab[2]);
}

} // namespace varnoq
