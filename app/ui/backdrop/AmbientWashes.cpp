/*
 * Computes and paints a moving backdrop of three radial glows over a flat colour, with circles on
 * top. Work that depends on size and colours is done once in of(), and a frame then needs only an
 * angle t. The glows use t solely in sines and cosines of t or 2t, so they look the same at 0 and
 * at 2π and the cycle closes without a jump. phaseAt() gives the fraction of a cycle from which a
 * caller derives that angle.
 */
#include "AmbientWashes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace varnoq {

namespace {

constexpr qint64 kStepMicroseconds = 16666;
// 1920 steps of 16,666 µs last 31,998,720 µs, just under 32 seconds.
constexpr qint64 kStepsPerCycle = 1920;

} // namespace

AmbientWashes AmbientWashes::of(const QSizeF& size, const QColor& brand, const QColor& background)
{
    AmbientWashes w;
    w._size = size;
    w._background = background;
    // Radii follow the shorter side: a 400 x 800 canvas gives 440, 360 and 400.
    const qreal s = std::min(size.width(), size.height());
    const BrandHsl h = BrandHsl::of(brand);
    const QColor colors[3] = {h.at(0.5 * h.saturation, 0.92, 0.9), h.at(0.85 * h.saturation, 0.84, 0.6),
                              h.at(std::min<qreal>(h.saturation, 0.85), 0.73, 0.5)};
    const qreal radii[3] = {1.1 * s, 0.9 * s, s};
    for (int i = 0; i < 3; ++i) {
        Glow& g = w._glows[i];
        g.index = i;
        g.color = colors[i];
        g.radius = radii[i];
        // Centred on the origin because paintGlows() moves the painter to the glow's centre, which
        // lets one gradient serve each frame.
        g.gradient = QRadialGradient(QPointF(0, 0), g.radius);
        QColor half = g.color;
        half.setAlphaF(g.color.alphaF() / 2);
        QColor clear = g.color;
        clear.setAlpha(0);
        g.gradient.setColorAt(0, g.color);
        g.gradient.setColorAt(0.45, half);
        g.gradient.setColorAt(1, clear);
        g.gradient.setSpread(QGradient::PadSpread);
    }
    w._circles = BrandCircles::of(brand);
    return w;
}

QPointF AmbientWashes::glowCentre(int i, qreal t) const
{
    const qreal w = _size.width();
    const qreal h = _size.height();
    switch (i) {
    case 0:
        return {w * (0.24 + 0.10 * std::sin(t)), h * (0.04 + 0.06 * std::cos(t))};
    case 1:
        return {w * (0.95 + 0.08 * std::cos(t)), h * (0.38 + 0.08 * std::sin(t))};
    default:
        // The factor on t must stay a whole number, or this glow would jump when the cycle
        // restarts.
        return {w * (0.12 + 0.09 * std::cos(2 * t)), h * (0.98 + 0.05 * std::sin(t))};
    }
}

qreal AmbientWashes::glowScale(int i, qreal t)
{
    switch (i) {
    case 0:
        return 1 + 0.07 * std::sin(t + 1.3);
    case 1:
        return 1 + 0.08 * std::sin(t + 2.6);
    default:
        return 1 + 0.07 * std::sin(2 * t + 0.7);
    }
}

void AmbientWashes::paintGlows(QPainter* painter, qreal t) const
{
    painter->fillRect(QRectF(QPointF(0, 0), _size), _background);
    painter->setPen(Qt::NoPen);
    for (const Glow& g : _glows) {
        painter->save();
        painter->translate(glowCentre(g.index, t));
        const qreal scale = glowScale(g.index, t);
        painter->scale(scale, scale);
        painter->setBrush(g.gradient);
        painter->drawEllipse(QPointF(0, 0), g.radius, g.radius);
        painter->restore();
    }
}

void AmbientWashes::paint(QPainter* painter, qreal t) const
{
    if (_size.width() <= 0 || _size.height() <= 0)
        return;
    paintGlows(painter, t);
    _circles.paint(painter, _size, t);
}

qreal AmbientWashes::phaseAt(qint64 microsecondsSinceEpoch)
{
    const qint64 step = microsecondsSinceEpoch / kStepMicroseconds;
    // The remainder of a negative number is negative in C++, so the cycle length is added and the
    // remainder taken again: step -1 becomes 1919. One second after the epoch is step 60, a phase
    // of 0.03125.
    const qint64 inCycle = ((step % kStepsPerCycle) + kStepsPerCycle) % kStepsPerCycle;
    return qreal(inCycle) / kStepsPerCycle;
}

} // namespace varnoq
