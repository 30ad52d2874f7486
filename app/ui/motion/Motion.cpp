/*
 * Gives QML the timing of animations in two forms: lists for Easing.BezierSpline, and functions
 * that compute a value at a given progress by forwarding to MotionCurves. Both forms spell out the
 * control points of easeOut, easeOutCubic and easeOutBack, so a change to one of these must be
 * made in both classes. Of the calls that compute something, only duration() looks at the enabled
 * flag.
 */
#include "Motion.h"

#include "MotionCurves.h"

#include <QQmlEngine>

namespace varnoq {

namespace {

QVariantList bezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    // Qt expects two control points and then the end point for each segment; the start (0,0) is
    // implied.
    return {x1, y1, x2, y2, 1.0, 1.0};
}

} // namespace

Motion::Motion(QObject* parent)
    : QObject(parent)
{
}

Motion* Motion::create(QQmlEngine* engine, QJSEngine*)
{
    return new Motion(engine);
}

void Motion::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    emit enabledChanged();
}

QVariantList Motion::easeOut() const
{
    return bezier(0, 0, 0.58, 1);
}

QVariantList Motion::easeOutCubic() const
{
    return bezier(0.215, 0.61, 0.355, 1);
}

QVariantList Motion::easeInOutCubic() const
{
    return bezier(0.645, 0.045, 0.355, 1);
}

QVariantList Motion::easeOutBack() const
{
    return bezier(0.175, 0.885, 0.32, 1.275);
}

QVariantList Motion::toggle() const
{
    return bezier(0.22, 1.0, 0.36, 1.0);
}

int Motion::durationFor(bool motionEnabled, int milliseconds)
{
    return motionEnabled ? milliseconds : 0;
}

int Motion::duration(int milliseconds) const
{
    return durationFor(_enabled, milliseconds);
}

qreal Motion::ease(const QString& curve, qreal t) const
{
    if (curve == QLatin1String("easeOut"))
        return MotionCurves::easeOut(t);
    if (curve == QLatin1String("easeOutCubic"))
        return MotionCurves::easeOutCubic(t);
    if (curve == QLatin1String("easeOutBack"))
        return MotionCurves::easeOutBack(t);
    // Any other name gives linear progress held within 0..1, so 1.3 becomes 1.
    return qBound<qreal>(0, t, 1);
}

qreal Motion::shakeOffset(qreal t, qreal distance) const
{
    return MotionCurves::shakeOffset(t, distance);
}

qreal Motion::staggerProgress(int index, int count, qreal t) const
{
    return MotionCurves::staggerProgress(index, count, t);
}

qreal Motion::staggerBounceScale(qreal e) const
{
    return MotionCurves::staggerBounceScale(e);
}

qreal Motion::badgeScale(qreal t) const
{
    return MotionCurves::badgeScale(t);
}

double Motion::amountAt(double from, double to, qreal p) const
{
    // The casts drop fractions before interpolating: 10.9 counts as 10.
    return double(MotionCurves::amountAt(qint64(from), qint64(to), p));
}

} // namespace varnoq
