#pragma once

#include <QColor>

namespace varnoq {

// One hue and chroma at every tone from 0 (black) to 100 (white).
//
// Hue and chroma are those of the OKLCH space, so a hue keeps its look from
// dark to light; the tone is the CIE L* lightness of the result, so equal
// tones of different hues have equal contrast against each other. Where the
// chroma cannot be shown at a tone inside sRGB, the most that fits is used.
class TonalPalette {
public:
    TonalPalette(double hueDegrees, double chroma);

    // The palette of the colour's own hue and chroma.
    static TonalPalette of(const QColor& color);

    double hue() const { return _hue; }
    double chroma() const { return _chroma; }

    // The colour of the palette at a tone, 0..100 (opaque).
    QColor tone(double tone) const;

    // The CIE L* lightness of a colour, 0..100.
    static double toneOf(const QColor& color);
    // OKLCH hue in degrees (0..360) and chroma of a colour.
    static double hueOf(const QColor& color);
    static double chromaOf(const QColor& color);

private:
    double _hue;
    double _chroma;
};

} // namespace varnoq
