/*
 * Derives four translucent tints from one brand colour and draws them as drifting, pulsing discs.
 * A colour is first reduced to hue and saturation, then rebuilt at fixed lightness and opacity
 * steps. Painting reads those tints and keeps no state between frames: the angle t alone decides
 * where the discs stand.
 */
#include "BrandCircles.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace varnoq {

BrandHsl BrandHsl::of(const QColor& color)
{
    const QColor hsl = color.toHsl();
    BrandHsl h;
    // Qt reports a hue of -1 for a grey, so the clamp turns it into 0 before scaling to degrees.
    h.hue = std::max<qreal>(0, hsl.hslHueF()) * 360.0;
    h.saturation = std::max<qreal>(0, hsl.hslSaturationF());
    return h;
}

QColor BrandHsl::at(qreal s, qreal l, qreal opacity) const
{
    // fromHslF wants fractions of 1, hence the division; fmod folds a hue of 360 back to 0.
    QColor c = QColor::fromHslF(float(std::fmod(hue, 360.0) / 360.0), float(std::clamp<qreal>(s, 0, 1)),
                                float(std::clamp<qreal>(l, 0, 1)));
    c.setAlphaF(float(opacity));
    return c;
}

BrandCircles BrandCircles::of(const QColor& brand)
{
    const BrandHsl h = BrandHsl::of(brand);
    BrandCircles circles;
    circles.a = h.at(0.55 * h.saturation, 0.88, 0.6);
    circles.b = h.at(0.55 * h.saturation, 0.88, 0.55);
    circles.c = h.at(0.8 * h.saturation, 0.8, 0.45);
    circles.d = h.at(std::min<qreal>(h.saturation, 0.9), 0.7, 0.28);
    return circles;
}

void BrandCircles::paint(QPainter* painter, const QSizeF& size, qreal t) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    if (w <= 0 || h <= 0)
        return;
    const qreal s = std::min(w, h);
    auto point = [&](qreal ax, qreal ay, qreal phase) {
        // Centres are fractions of the canvas and sway by 4% of its width and 3.2% of its height.
        // Anchors such as 1.04 lie past the edge, so part of that disc is cut off.
        return QPointF(w * (ax + 0.04 * std::sin(t + phase)), h * (ay + 0.032 * std::cos(t + phase)));
    };
    auto disc = [&](QPointF at, const QColor& color, qreal radius, qreal scale) {
        painter->save();
        painter->translate(at);
        painter->scale(scale, scale);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawEllipse(QPointF(0, 0), radius, radius);
        painter->restore();
    };
    // Radii follow the shorter side: on a 400 x 200 canvas this one is 156 before its 5% pulse.
    // The pulses use t or 2t, so the whole picture repeats every 2π without a jump.
    disc(point(1.04, 0.58, 0.8), a, 0.78 * s, 1 + 0.05 * std::sin(t + 0.4));
    disc(point(-0.10, 1.04, 2.1), c, 0.62 * s, 1 + 0.06 * std::sin(t + 2.2));
    disc(point(0.72, -0.18, 4.0), b, 0.50 * s, 1 + 0.05 * std::sin(2 * t + 1.1));
    disc(point(0.10, 0.18, 1.4), d, 0.36 * s, 1 + 0.06 * std::sin(2 * t + 3.3));
}

} // namespace varnoq
