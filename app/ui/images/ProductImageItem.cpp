/*
 * Requests a product photo at a suitable decode width and paints the answer when it arrives.
 * Changes of key, size, window, screen or pixel ratio all lead to resolve, which decides whether a
 * new request is needed. Requests are asynchronous, and a generation counter ties each answer to
 * the request that is still wanted. Painting uses whatever image is currently held and starts no
 * loading.
 */
#include "ProductImageItem.h"

#include "ProductImageSource.h"
#include "core/UiThread.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>

#include <cmath>

namespace varnoq {

ProductImageItem::ProductImageItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

ProductImageItem::~ProductImageItem()
{
    release();
}

int ProductImageItem::decodeWidthFor(qreal size, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // A size of 100 at ratio 1.5 needs 150 pixels, which is 2.34 steps, rounded up to 3 and so
    // 192. Coarse steps let small resizes reuse the photo already loaded.
    const qreal buckets = std::ceil(std::max<qreal>(0, size) * ratio / 64.0);
    return std::clamp(int(buckets) * 64, 64, 1024);
}

void ProductImageItem::setImageKey(const QString& key)
{
    if (key == _imageKey)
        return;
    _imageKey = key;
    emit imageKeyChanged();
    resolve();
}

// The size steers the decode width alone; the painted area comes from the item's own geometry.
void ProductImageItem::setSize(qreal size)
{
    if (qFuzzyCompare(size, _size))
        return;
    _size = size;
    emit sizeChanged();
    resolve();
}

void ProductImageItem::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, _radius))
        return;
    _radius = radius;
    emit radiusChanged();
    update();
}

qreal ProductImageItem::pixelRatio() const
{
    // An item outside a window assumes ratio 1; entering one runs resolve again with the real
    // ratio.
    return window() ? window()->effectiveDevicePixelRatio() : 1.0;
}

void ProductImageItem::componentComplete()
{
    // The base call comes first because resolve does nothing until the component counts as
    // complete. Until then, property changes made during creation are merely stored, and this one
    // call covers them together.
    QQuickPaintedItem::componentComplete();
    resolve();
}

void ProductImageItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // The old window's connection is cut first, or its screen changes would go on triggering
        // this item after a move to another window.
        disconnect(_screenConnection);
        if (value.window) {
            _screenConnection = connect(value.window, &QWindow::screenChanged, this, [this] { resolve(); });
            resolve();
        }
    } else if (change == ItemDevicePixelRatioHasChanged) {
        resolve();
    }
}

void ProductImageItem::release()
{
    // A pending request is dropped: its result, whenever it comes, is discarded
    // with the image it carries.
    ++_generation;
    _hasRequest = false;
}

void ProductImageItem::setImage(const QImage& image)
{
    const bool wasReady = ready();
    _image = image;
    update();
    if (wasReady != ready())
        emit readyChanged();
}

// Starts a new request if the key or the width bucket differs from the last one handled. Setters
// may call it freely, since an unchanged pair returns early.
void ProductImageItem::resolve()
{
    if (!isComponentComplete())
        return;
    const int width = decodeWidthFor(_size, pixelRatio());
    if (_resolved && _requestedKey == _imageKey && _requestedWidth == width)
        return;
    release();
    _resolved = true;
    _requestedKey = _imageKey;
    _requestedWidth = width;
    emit requestChanged();
    // The old picture goes at once, so the photo of one product is not shown under the key of
    // another while the new one loads.
    setImage(QImage());
    if (_imageKey.isEmpty())
        return;
    const std::shared_ptr<ProductImageSource> source = ProductImageSource::current();
    if (!source)
        return;
    _hasRequest = true;
    ++_requestCount;
    // The number is copied into both continuations. If key A was asked under 1 and the key then
    // becomes B, release moves the counter to 2 and A's late answer no longer matches.
    const quint64 generation = _generation;
    // The item may be destroyed before the answer comes; the QPointer then reads as null and the
    // continuation stops before touching it.
    QPointer<ProductImageItem> self(this);
    source->image(_imageKey, width)
        .then(uiThread(),
              [self, generation](const std::optional<QImage>& image) {
                  if (!self || self->_generation != generation)
                      return;
                  self->_hasRequest = false;
                  // An answer without a photo becomes a null image, which leaves `ready` false.
                  self->setImage(image.value_or(QImage()));
              })
        .onFailed(uiThread(), [self, generation] {
            if (!self || self->_generation != generation)
                return;
            self->_hasRequest = false;
            self->setImage(QImage());
        });
}

void ProductImageItem::paint(QPainter* painter)
{
    if (_image.isNull())
        return;
    const QRectF box = boundingRect();
    if (box.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(box, _radius, _radius);
    painter->setClipPath(clip);
    // Cover: scale to fill the box, centred, cropping what stands out.
    const QSizeF imageSize = _image.size();
    // A 300 x 200 photo in a 100 x 100 box is scaled by 0.5, so a 200 x 200 part is visible,
    // starting at x = 50.
    const qreal scale = std::max(box.width() / imageSize.width(), box.height() / imageSize.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    const QRectF source((imageSize.width() - shown.width()) / 2, (imageSize.height() - shown.height()) / 2,
                        shown.width(), shown.height());
    painter->drawImage(box, _image, source);
}

} // namespace varnoq
