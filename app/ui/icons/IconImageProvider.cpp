/*
 * Rasterises SVG icons for QML image URLs and recolours them in a single tint. An image id carries
 * both the icon name and the colour, written by imageId and taken apart again by requestImage, so
 * the two must agree on the format. Both static helpers work without a provider object.
 */
#include "IconImageProvider.h"

#include "VarnoqIconData.h"

#include <QPainter>
#include <QSvgRenderer>

namespace varnoq {

IconImageProvider::IconImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage IconImageProvider::render(const QString& name, const QSize& pixelSize, const QColor& color)
{
    // A size with a missing, zero or negative side falls back to 24 x 24, so the image below has
    // pixels to paint on.
    const QSize size = pixelSize.isValid() && !pixelSize.isEmpty() ? pixelSize : QSize(24, 24);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!VarnoqIconData::isKnown(name))
        return image;
    QSvgRenderer svg(VarnoqIconData::assetPath(name));
    if (!svg.isValid())
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled into the square, centred, keeping the drawing's proportions.
    QSizeF drawn = svg.viewBoxF().size();
    if (drawn.isEmpty())
        drawn = QSizeF(size);
    // A 24 x 12 drawing in a 48 x 48 image becomes 48 x 24 and starts 12 pixels down.
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    const QRectF target((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    svg.render(&p, target);
    // SourceIn replaces the colours already drawn but multiplies by their alpha, so it has to
    // follow the SVG rendering; antialiased edges stay soft.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    p.end();
    return image;
}

QString IconImageProvider::imageId(const QString& name, const QColor& color)
{
    const QRgb rgba = color.rgba();
    // QRgb keeps alpha in the top byte, while the id puts it last. Padding restores leading zeros:
    // opaque (0, 10, 0) gives "a00ff", written as "000a00ff".
    const uint packed = (uint(qRed(rgba)) << 24) | (uint(qGreen(rgba)) << 16) | (uint(qBlue(rgba)) << 8)
        | uint(qAlpha(rgba));
    return name + QLatin1Char('/') + QString::number(packed, 16).rightJustified(8, QLatin1Char('0'));
}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // The last slash separates the colour, so a name may itself contain slashes. With no slash, or
    // a colour that is not hexadecimal, the icon is drawn black.
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    const QString name = slash >= 0 ? id.left(slash) : id;
    QColor color(Qt::black);
    if (slash >= 0) {
        bool ok = false;
        const uint packed = id.mid(slash + 1).toUInt(&ok, 16);
        if (ok)
            color = QColor(int(packed >> 24) & 0xFF, int(packed >> 16) & 0xFF, int(packed >> 8) & 0xFF, int(packed & 0xFF));
    }
    // When one side alone is given, the other copies it and the icon gets a square; with neither,
    // render applies its default size.
    QSize pixels = requestedSize;
    if (pixels.width() <= 0 && pixels.height() > 0)
        pixels.setWidth(pixels.height());
    if (pixels.height() <= 0 && pixels.width() > 0)
        pixels.setHeight(pixels.width());
    const QImage image = render(name, pixels, color);
    if (size)
        *size = image.size();
    return image;
}

} // namespace varnoq
