/*
 * Computes animation values as functions without state. The named curves go through cubicBezier(),
 * and the shake, bounce and badge shapes build on those curves, so a changed control point alters
 * them too.
 */
#include "MotionCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varnoq {

qreal MotionCurves::cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2, qreal t)
{
    t = std::clamp<qreal>(t, 0, 1);
    // The ends are returned exactly, free of bisection error.
    if (t <= 0 || t >= 1)
        return t;
    auto curve = [](qreal a, qreal b, qreal s) {
        const qreal u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // Parameter s whose x equals t, by bisection (x grows with s for 0 <= x1, x2 <= 1).
    qreal lo = 0;
    qreal hi = 1;
    for (int i = 0; i < 60; ++i) {
        const qreal mid = (lo + hi) / 2;
        if (curve(x1, x2, mid) < t)
            lo = mid;
        else
            hi = mid;
    }
    return curve(y1, y2, (lo + hi) / 2);
}

qreal MotionCurves::easeOut(qreal t)
{
    return cubicBezier(0, 0, 0.58, 1, t);
}

qreal MotionCurves::easeOutCubic(qreal t)
{
    return cubicBezier(0.215, 0.61, 0.355, 1, t);
}

qreal MotionCurves::easeOutBack(qreal t)
{
    return cubicBezier(0.175, 0.885, 0.32, 1.275, t);
}

qreal MotionCurves::shakeOffset(qreal t, qreal distance)
{
    t = std::clamp<qreal>(t, 0, 1);
    // Three full sine periods; the first factor reaches 0 at t = 1, so the item ends in place.
    return (1 - easeOut(t)) * distance * std::sin(6 * std::numbers::pi * t);
}

qreal MotionCurves::staggerProgress(int index, int count, qreal t)
{
    if (count <= 0)
        return 1;
    // Starts spread over the first 0.4 and each item runs for 0.6, so the last ends at 1. Of three
    // items, the middle one starts at 0.2 and is half done at t = 0.5.
    const qreal begin = count > 1 ? index * 0.4 / (count - 1) : 0;
    return std::clamp<qreal>((t - begin) / 0.6, 0, 1);
}

qreal MotionCurves::staggerBounceScale(qreal e)
{
    return 0.85 + 0.15 * easeOutBack(std::clamp<qreal>(e, 0, 1));
}

qreal MotionCurves::badgeScale(qreal t)
{
    t = std::clamp<qreal>(t, 0, 1);
    if (t < 0.4)
        return 1.0 + 0.2 * easeOut(t / 0.4);
    // Begins at 1.2, where the growth ended, and dips just below 1 before resting there.
    return 1.2 - 0.2 * easeOutBack((t - 0.4) / 0.6);
}

qint64 MotionCurves::amountAt(qint64 from, qint64 to, qreal p)
{
    if (p >= 1)
        return to;
    if (p <= 0)
        return from;
    // Subtracting in floating point avoids integer overflow when the amounts lie far apart.
    const long double value = (long double)from + ((long double)to - (long double)from) * p;
    return qint64(std::round(value)); // std::round: halves away from zero
}

} // namespace varnoq
