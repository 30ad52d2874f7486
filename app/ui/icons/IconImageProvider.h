#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>

namespace varnoq {

// Draws the icons of the application tinted in one colour: every drawn pixel
// takes the colour and keeps the drawing's coverage (source-in).
// Image ids are "<name>/<rrggbbaa>", e.g. image://varnoqicon/check/1a2b3cff.
class IconImageProvider : public QQuickImageProvider {
public:
    static inline const QString kProviderId = QStringLiteral("varnoqicon");

    IconImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The icon at a pixel size in a colour; a transparent square for an unknown name.
    static QImage render(const QString& name, const QSize& pixelSize, const QColor& color);
    // The id part of an icon's image URL.
    static QString imageId(const QString& name, const QColor& color);
};

} // namespace varnoq
