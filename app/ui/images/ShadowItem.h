#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace varnoq {

// A soft drop shadow of a rounded box (`BoxShadowView` in QML). Place it
// behind the box, filling it with margins of -`extent` on every side; the
// shadow is the box grown by `spreadRadius`, moved by the offset and blurred
// by `blurRadius` (a Gaussian whose sigma is blurRadius x 0.57735 + 0.5).
class ShadowItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BoxShadowView)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shadowChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY shadowChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY shadowChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal spreadRadius READ spreadRadius WRITE setSpreadRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal extent READ extent NOTIFY shadowChanged)

public:
    explicit ShadowItem(QQuickItem* parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor& c);
    qreal radius() const { return _radius; }
    void setRadius(qreal r);
    qreal offsetX() const { return _offsetX; }
    void setOffsetX(qreal x);
    qreal offsetY() const { return _offsetY; }
    void setOffsetY(qreal y);
    qreal blurRadius() const { return _blurRadius; }
    void setBlurRadius(qreal r);
    qreal spreadRadius() const { return _spreadRadius; }
    void setSpreadRadius(qreal r);
    // How far the shadow can reach beyond the box on any side.
    qreal extent() const;

    // The shadow of a box of `boxSize` drawn into an image of `imageSize`, the box
    // standing `inset` from the image's top-left corner.
    static QImage render(const QSizeF& boxSize, qreal inset, const QSize& imageSize, qreal radius,
                         const QColor& color, QPointF offset, qreal blurRadius, qreal spreadRadius);

    void paint(QPainter* painter) override;

signals:
    void shadowChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void changed();

    QColor _color = QColor(0, 0, 0, 40);
    qreal _radius = 0;
    qreal _offsetX = 0;
    qreal _offsetY = 0;
    qreal _blurRadius = 0;
    qreal _spreadRadius = 0;
    QImage _cache;
};

} // namespace varnoq
