/*
 * Decodes picture bytes when they are set and paints the result from the kept image, so repainting
 * costs no decoding. The bytes and the image can differ: undecodable bytes are stored while the
 * earlier picture stays.
 */
#include "ImageBytesItem.h"

#include <QPainter>
#include <QPainterPath>

namespace varnoq {

ImageBytesItem::ImageBytesItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ImageBytesItem::setBytes(const QByteArray& bytes)
{
    if (bytes == _bytes)
        return;
    _bytes = bytes;
    // This signal precedes the decoding, so a handler that reads `ready` here still gets the state
    // of the previous picture.
    emit bytesChanged();
    const bool wasReady = ready();
    // Empty bytes are the way to clear the picture; a failed decode does not clear it.
    if (_bytes.isEmpty()) {
        _image = QImage();
    } else {
        const QImage decoded = QImage::fromData(_bytes);
        if (!decoded.isNull())
            _image = decoded;
    }
    update();
    if (wasReady != ready())
        emit readyChanged();
}

void ImageBytesItem::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, _radius))
        return;
    _radius = radius;
    emit radiusChanged();
    update();
}

void ImageBytesItem::paint(QPainter* painter)
{
    const QRectF box = boundingRect();
    if (_image.isNull() || box.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(box, _radius, _radius);
    painter->setClipPath(clip);
    const QSizeF imageSize = _image.size();
    // The larger ratio makes the picture fill the box. A 200 x 100 image in a 100 x 100 box has
    // scale 1, so its middle 100 x 100 is shown, starting at x = 50.
    const qreal scale = std::max(box.width() / imageSize.width(), box.height() / imageSize.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    painter->drawImage(box, _image,
                       QRectF((imageSize.width() - shown.width()) / 2, (imageSize.height() - shown.height()) / 2,
                              shown.width(), shown.height()));
}

} // namespace varnoq
