#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace varnoq {

// A picture given as encoded bytes (the shop logo), painted with cover fit
// inside a rounded rectangle. Bytes that do not decode leave the previous
// picture on screen; `ready` tells whether a picture is shown.
class ImageBytesItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ImageBytesView)
    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit ImageBytesItem(QQuickItem* parent = nullptr);

    QByteArray bytes() const { return _bytes; }
    void setBytes(const QByteArray& bytes);
    qreal radius() const { return _radius; }
    void setRadius(qreal radius);
    bool ready() const { return !_image.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void bytesChanged();
    void radiusChanged();
    void readyChanged();

private:
    QByteArray _bytes;
    qreal _radius = 0;
    QImage _image;
};

} // namespace varnoq
