/*
 * Builds the floating shadow as a one-entry list; the alpha of the given colour is replaced, not
 * multiplied.
 */
#include "BoxShadow.h"

namespace varnoq {

QList<BoxShadow> floatingShadow(const QColor& color)
{
    BoxShadow s;
    s.color = color;
    s.color.setAlphaF(0.18f);
    s.offset = QPointF(0, 30);
    s.blurRadius = 70;
    s.spreadRadius = -46;
    return {s};
}

} // namespace varnoq
