#pragma once

#include <QVariantMap>

namespace varnoq {

// The on-screen receipt card for a paper width, in logical pixels: the
// card's width, the printable width inside it, the inner space left and
// right, and the receipt text's font size.
struct ReceiptPaperMetrics
{
    double paperWidth = 0;
    double printWidth = 0;
    double margin = 0;
    double fontSize = 12;

    QVariantMap toMap() const;
};

// The card for `columns` characters (48: 80 mm paper, else 58 mm) in the
// available width, scaled between 0.3 and 0.6 logical pixels per printer
// dot (0.6 for a width of 0 or less); the font fills the print width with
// `columns` glyphs of width `glyph` (at 12 px), within 6 to 12 px.
ReceiptPaperMetrics receiptPaperMetrics(int columns, double width, double glyph);
// The same with the receipt font's measured glyph.
ReceiptPaperMetrics receiptPaperMetrics(int columns, double width);

// The width of "M" in the receipt font (RobotoMono) at 12 px.
double receiptColumnWidth();

} // namespace varnoq
