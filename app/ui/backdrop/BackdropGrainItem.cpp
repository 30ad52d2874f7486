/*
 * Covers an item with still grain by drawing a small tile at the first paint, keeping it, and
 * repeating it as a texture brush.
 */
#include "BackdropGrainItem.h"

#include <QPainter>
#include <QRandomGenerator>

namespace varnoq {

BackdropGrainItem::BackdropGrainItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

QImage BackdropGrainItem::buildGrain()
{
    constexpr int kSide = 128;
    constexpr int kDots = 1800;
    QImage grain(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    grain.fill(Qt::transparent);
    // The fixed seed makes the tile repeatable. The dots share one sequence, drawn as x, y,
    // radius, then shade, so reordering or adding a draw changes the dots that follow.
    QRandomGenerator random(11);
    QPainter p(&grain);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kDots; ++i) {
        const qreal x = kSide * random.generateDouble();
        const qreal y = kSide * random.generateDouble();
        const qreal radius = 0.9 * random.generateDouble();
        const bool dark = random.bounded(2) == 1;
        p.setBrush(dark ? QColor(0, 0, 0, 0x0B) : QColor(255, 255, 255, 0x24));
        p.drawEllipse(QPointF(x, y), radius, radius);
    }
    return grain;
}

void BackdropGrainItem::paint(QPainter* painter)
{
    if (_grain.isNull())
        _grain = buildGrain();
    painter->fillRect(boundingRect(), QBrush(_grain));
}

} // namespace varnoq
