#pragma once

#include <QtGlobal>

namespace varnoq {

// The curves and shapes of the kit's animations, as plain functions of time.
class MotionCurves {
public:
    // A cubic Bézier easing through (0,0), (x1,y1), (x2,y2), (1,1), at progress t in 0..1.
    static qreal cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2, qreal t);

    static qreal easeOut(qreal t);       // (0, 0, 0.58, 1)
    static qreal easeOutCubic(qreal t);  // (0.215, 0.61, 0.355, 1)
    static qreal easeOutBack(qreal t);   // (0.175, 0.885, 0.32, 1.275), overshoots 1

    // Horizontal shift of a shake at clock value t: three swings that die away.
    static qreal shakeOffset(qreal t, qreal distance);

    // Progress (0..1) of item `index` of `count` in a stagger whose clock is at t.
    static qreal staggerProgress(int index, int count, qreal t);
    // Scale of the first, bouncing item of a stagger at its progress e.
    static qreal staggerBounceScale(qreal e);

    // Scale of a count badge at clock value t of its bounce.
    static qreal badgeScale(qreal t);

    // The amount shown by a counting money figure at eased progress p, whole minor
    // units, halves away from zero.
    static qint64 amountAt(qint64 from, qint64 to, qreal p);
};

} // namespace varnoq
