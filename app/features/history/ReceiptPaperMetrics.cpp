/*
 * Fits the receipt card to the available width, then picks the font size at which one full text
 * line fills the print width.
 */
#include "features/history/ReceiptPaperMetrics.h"

#include "ui/theme/FontLibrary.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace varnoq {

QVariantMap ReceiptPaperMetrics::toMap() const
{
    return {{"paperWidth", paperWidth}, {"printWidth", printWidth}, {"margin", margin}, {"fontSize", fontSize}};
}

ReceiptPaperMetrics receiptPaperMetrics(int columns, double width, double glyph)
{
    const bool wide = columns == 48;
    const double ratio = wide ? 80.0 / 72.0 : 58.0 / 48.0;
    const double dots = wide ? 576 : 384;
    double scale = 0.6;
    // For 48 columns the full card is 576 * 80 / 72 = 640 dots, so a width of 320 gives scale 0.5,
    // printWidth 288 and margin 32 / 2.5 = 12.8.
    if (width > 0 && std::isfinite(width))
        scale = std::clamp(width / (dots * ratio), 0.3, 0.6);
    ReceiptPaperMetrics m;
    m.printWidth = dots * scale;
    m.paperWidth = m.printWidth * ratio;
    m.margin = (m.paperWidth - m.printWidth) / 2.5;
    // With 288 px for 48 columns each character gets 6 px; a glyph 7.2 px wide then needs 6 / 7.2
    // * 12 = 10 px.
    m.fontSize = glyph > 0 ? std::clamp(m.printWidth / columns / glyph * 12.0, 6.0, 12.0) : 12.0;
    return m;
}

ReceiptPaperMetrics receiptPaperMetrics(int columns, double width)
{
    return receiptPaperMetrics(columns, width, receiptColumnWidth());
}

double receiptColumnWidth()
{
    FontLibrary::ensureLoaded();
    QFont font(FontLibrary::kMonoFamily);
    // Must stay the 12 px that the font size formula scales from.
    font.setPixelSize(12);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
}

} // namespace varnoq
