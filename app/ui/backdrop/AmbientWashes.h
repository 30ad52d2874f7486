#pragma once

#include "BrandCircles.h"

#include <QColor>
#include <QRadialGradient>
#include <QSizeF>

class QPainter;

namespace varnoq {

// The geometry and paints of the backdrop's washes for one canvas size: the
// page colour, three soft glows and the brand circles. Made once per size; a
// frame only evaluates positions and scales at its angle.
class AmbientWashes {
public:
    struct Glow {
        QColor color;      // with its opacity
        qreal radius = 0;  // base radius R
        int index = 0;     // which of the three glows (decides its motion)
        QRadialGradient gradient;
    };

    static AmbientWashes of(const QSizeF& size, const QColor& brand, const QColor& background);

    const QSizeF& size() const { return _size; }
    const Glow& glow(int i) const { return _glows[i]; }
    const BrandCircles& circles() const { return _circles; }

    // Centre and scale of glow i at angle t.
    QPointF glowCentre(int i, qreal t) const;
    static qreal glowScale(int i, qreal t);

    // Fills the canvas with the page colour, then the glows and the circles.
    void paint(QPainter* painter, qreal t) const;
    // Only the page colour and the glows (the soft part).
    void paintGlows(QPainter* painter, qreal t) const;

    // The phase (0..1) of the backdrop's cycle at a wall-clock time in microseconds
    // since the epoch: steps of 16,666 µs, 1920 steps per cycle.
    static qreal phaseAt(qint64 microsecondsSinceEpoch);

private:
    QSizeF _size;
    QColor _background;
    Glow _glows[3];
    BrandCircles _circles;
};

} // namespace varnoq
