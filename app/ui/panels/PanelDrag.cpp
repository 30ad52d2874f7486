/*
 * Sums drag movements into one offset and, on release, clears it and decides whether the panel
 * ends open or closed.
 */
#include "PanelDrag.h"

namespace varnoq {

PanelDrag::PanelDrag(QObject* parent)
    : QObject(parent)
{
}

qreal PanelDrag::pull(qreal delta)
{
    _offset += delta;
    emit offsetChanged();
    return _offset;
}

bool PanelDrag::settle(bool expanded, qreal velocity)
{
    // Copied before the reset, because the decision below still needs the distance dragged.
    const qreal offset = _offset;
    _offset = 0;
    emit offsetChanged();
    return settled(expanded, offset, velocity);
}

bool PanelDrag::settled(bool expanded, qreal offset, qreal velocity)
{
    if (velocity < -kVelocityThreshold)
        return true;
    if (velocity > kVelocityThreshold)
        return false;
    if (offset < -kDistanceThreshold)
        return true;
    if (offset > kDistanceThreshold)
        return false;
    return expanded;
}

} // namespace varnoq
