/*
 * Renders blurred rounded-box shadows in software and reuses the results at two levels. Each item
 * holds its current image, and a cache shared by all items holds recent ones keyed by their
 * parameters. A property or size change drops the item's image; the next paint asks the shared
 * cache, which renders on a miss. Rendering draws an alpha mask, blurs it and then gives it the
 * shadow colour.
 */
#include "ShadowItem.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>
#include <vector>

namespace varnoq {

namespace {

// One horizontal or vertical box blur pass of an 8-bit alpha image.
void boxBlur(QImage& image, int radius, bool horizontal)
{
    if (radius <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // The pixels are reached through one pointer: QImage::scanLine() on a
    // non-const image checks for sharing on every call.
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const qsizetype step = horizontal ? 1 : bytesPerLine;
    // The blur writes in place, so each line is copied first; otherwise the window would pick up
    // pixels already blurred.
    std::vector<int> line(std::size_t(length), 0);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        uchar* const first = horizontal ? bits + l * bytesPerLine : bits + l;
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = first[i * step];
        int sum = 0;
        // Pixels beyond the ends count as 0, so the shadow fades out towards the image border. The
        // window then slides by one subtraction and one addition, making the cost per pixel
        // independent of the radius.
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[std::size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            first[i * step] = uchar((sum + window / 2) / window);
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0)
                sum -= line[std::size_t(out)];
            if (in < length)
                sum += line[std::size_t(in)];
        }
    }
}

// Three box blurs that together approach a Gaussian of sigma.
void gaussianBlur(QImage& alpha, qreal sigma)
{
    if (sigma < 0.5)
        return;
    // The box width whose three passes would have the variance of the Gaussian. It is seldom an
    // odd whole number, as a centred window requires, so the passes mix the odd widths on either
    // side of it.
    const qreal ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // Number of passes that take the smaller width. For sigma 2 the ideal is 4.12, the widths are
    // 3 and 5, and 1.5 rounds to 2: two passes of 3 and one of 5.
    const qreal m = std::round((12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0));
    for (int pass = 0; pass < 3; ++pass) {
        const int size = pass < m ? lower : upper;
        const int radius = (size - 1) / 2;
        boxBlur(alpha, radius, true);
        boxBlur(alpha, radius, false);
    }
}

// Shadows already drawn, by everything that shapes them: pages that come and
// go (the session page, sheets) draw the same shadows again and again.
QImage sharedShadow(const QSizeF& box, qreal inset, const QSize& pixels, qreal radius, const QColor& color,
                    QPointF offset, qreal blur, qreal spread)
{
    static QCache<QString, QImage> drawn(32 * 1024 * 1024);
    const QString key = QStringLiteral("%1x%2|%3|%4x%5|%6|%7|%8,%9|%10|%11")
                            .arg(box.width()).arg(box.height()).arg(inset).arg(pixels.width()).arg(pixels.height())
                            .arg(radius).arg(color.rgba()).arg(offset.x()).arg(offset.y()).arg(blur).arg(spread);
    if (const QImage* image = drawn.object(key))
        return *image;
    QImage image = ShadowItem::render(box, inset, pixels, radius, color, offset, blur, spread);
    // The cost is in bytes, so the limit means 32 MiB of pixels: eight images of 1000 x 1000 fit.
    // QCache deletes an object costlier than the whole limit on insertion, which is why the local
    // image is returned.
    const qsizetype bytes = image.sizeInBytes();
    drawn.insert(key, new QImage(image), bytes);
    return image;
}

} // namespace

ShadowItem::ShadowItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ShadowItem::changed()
{
    // paint compares nothing but the pixel size, so a new colour or blur would go unnoticed if the
    // old image stayed.
    _cache = QImage();
    emit shadowChanged();
    update();
}

void ShadowItem::setColor(const QColor& c)
{
    if (c != _color) {
        _color = c;
        changed();
    }
}

void ShadowItem::setRadius(qreal r)
{
    if (!qFuzzyCompare(r, _radius)) {
        _radius = r;
        changed();
    }
}

void ShadowItem::setOffsetX(qreal x)
{
    if (!qFuzzyCompare(x, _offsetX)) {
        _offsetX = x;
        changed();
    }
}

void ShadowItem::setOffsetY(qreal y)
{
    if (!qFuzzyCompare(y, _offsetY)) {
        _offsetY = y;
        changed();
    }
}

void ShadowItem::setBlurRadius(qreal r)
{
    if (!qFuzzyCompare(r, _blurRadius)) {
        _blurRadius = r;
        changed();
    }
}

void ShadowItem::setSpreadRadius(qreal r)
{
    if (!qFuzzyCompare(r, _spreadRadius)) {
        _spreadRadius = r;
        changed();
    }
}

qreal ShadowItem::extent() const
{
    // The largest reach is used on all four sides, which keeps the box centred in the item. Blur
    // 12, spread 2 and offset (0, 4) give 18; a negative spread does not reduce it.
    return std::ceil(_blurRadius + std::max<qreal>(0, _spreadRadius) + std::max(std::abs(_offsetX), std::abs(_offsetY)));
}

void ShadowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A slight resize can round to the same number of pixels, which paint would take for a
    // matching image. A mere move keeps the image.
    if (newGeometry.size() != oldGeometry.size())
        _cache = QImage();
}

QImage ShadowItem::render(const QSizeF& boxSize, qreal inset, const QSize& imageSize, qreal radius,
                          const QColor& color, QPointF offset, qreal blurRadius, qreal spreadRadius)
{
    QImage alpha(imageSize, QImage::Format_Alpha8);
    alpha.fill(0);
    QRectF shape(QPointF(inset, inset), boxSize);
    // For a 100 x 50 box at inset 10 with spread 2 and offset (0, 4), the shape ends up at (8,
    // 12), sized 104 x 54. A strongly negative spread can leave no shape, and the result is fully
    // transparent.
    shape.adjust(-spreadRadius, -spreadRadius, spreadRadius, spreadRadius);
    shape.translate(offset);
    if (shape.width() > 0 && shape.height() > 0) {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 255));
        // Corners grow with the spread so that they stay parallel to those of the box.
        const qreal r = std::max<qreal>(0, radius + spreadRadius);
        p.drawRoundedRect(shape, r, r);
    }
    if (blurRadius > 0)
        gaussianBlur(alpha, blurRadius * 0.57735 + 0.5);

    QImage out(imageSize, QImage::Format_ARGB32_Premultiplied);
    out.fill(color);
    QPainter p(&out);
    // DestinationIn keeps the fill colour and multiplies its alpha by the mask, so a colour of
    // alpha 40 under a half-covered pixel ends near 20.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, alpha);
    return out;
}

void ShadowItem::paint(QPainter* painter)
{
    const qreal e = extent();
    // The item includes the margins, so the box is what remains inside them: an item of 136 x 86
    // with extent 18 has a 100 x 50 box.
    const QSizeF box(width() - 2 * e, height() - 2 * e);
    if (box.width() <= 0 || box.height() <= 0 || _color.alpha() == 0)
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(qCeil(width() * dpr), qCeil(height() * dpr));
    if (_cache.size() != pixels) {
        // All lengths are multiplied by the pixel ratio, so the shadow is rendered in device
        // pixels and stays sharp on dense screens.
        _cache = sharedShadow(box * dpr, e * dpr, pixels, _radius * dpr, _color, QPointF(_offsetX, _offsetY) * dpr,
                              _blurRadius * dpr, _spreadRadius * dpr);
        // The ratio makes the image draw at its logical size. QImage detaches on this change, so
        // the copy in the shared cache is unaffected.
        _cache.setDevicePixelRatio(dpr);
    }
    painter->drawImage(QPointF(0, 0), _cache);
}

} // namespace varnoq
