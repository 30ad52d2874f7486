#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

namespace varnoq {

// The four translucent discs of the ambient backdrop, tinted from the brand colour.
class BrandCircles {
public:
    QColor a;
    QColor b;
    QColor c;
    QColor d;

    // Paints A and B in (H, 0.55 S, 0.88) at 0.6 and 0.55, C in (H, 0.8 S, 0.8) at
    // 0.45, D in (H, min(S, 0.9), 0.7) at 0.28, H and S the brand colour's HSL hue
    // and saturation.
    static BrandCircles of(const QColor& brand);

    // Draws the discs on a canvas of `size` at angle t; nothing on an empty canvas.
    void paint(QPainter* painter, const QSizeF& size, qreal t) const;
};

// HSL hue (degrees, 0 for a grey) and saturation (0..1) of a colour.
struct BrandHsl {
    qreal hue = 0;
    qreal saturation = 0;
    static BrandHsl of(const QColor& color);
    // A colour of this hue at a saturation and lightness, with an opacity.
    QColor at(qreal saturation, qreal lightness, qreal opacity) const;
};

} // namespace varnoq
