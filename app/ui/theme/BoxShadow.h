#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>

namespace varnoq {

// One drop shadow of a box.
struct BoxShadow {
    Q_GADGET
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QPointF offset MEMBER offset CONSTANT)
    Q_PROPERTY(qreal blurRadius MEMBER blurRadius CONSTANT)
    Q_PROPERTY(qreal spreadRadius MEMBER spreadRadius CONSTANT)

public:
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spreadRadius = 0;

    bool operator==(const BoxShadow&) const = default;
};

// The shadow of surfaces that float above the page: the colour at alpha 0.18,
// offset (0, 30), blur 70, spread -46.
QList<BoxShadow> floatingShadow(const QColor& color);

} // namespace varnoq

Q_DECLARE_METATYPE(varnoq::BoxShadow)
