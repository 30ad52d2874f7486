/*
 * Encodes a text as a QR matrix when the value changes and draws it as black squares on white.
 * Drawing is a static function of matrix and side, so it also works on a painter that belongs to
 * no item.
 */
#include "QrCodeItem.h"

#include <QPainter>

namespace varnoq {

QrCodeItem::QrCodeItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCodeItem::setValue(const QString& value)
{
    if (value == _value)
        return;
    _value = value;
    // Encoding precedes the signal because `modules` is notified by it and reads the new matrix.
    _matrix = QrMatrix::encode(_value);
    emit valueChanged();
    update();
}

void QrCodeItem::setSize(qreal size)
{
    if (qFuzzyCompare(size, _size))
        return;
    _size = size;
    setWidth(size);
    setHeight(size);
    emit sizeChanged();
    update();
}

void QrCodeItem::paintCode(QPainter* painter, const std::optional<QrMatrix>& matrix, qreal side)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRectF(0, 0, side, side), Qt::white);
    // Text too long for any code: the white square alone.
    if (!matrix)
        return;
    const int n = matrix->size();
    // The 8 extra modules are the quiet zone, 4 on each side. With 21 modules and a side of 290, a
    // module is 10 wide and the code starts at 40.
    const qreal module = side / (n + 8);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (matrix->dark(r, c))
                painter->fillRect(QRectF((c + 4) * module, (r + 4) * module, module + 0.5, module + 0.5), Qt::black);
        }
    }
}

void QrCodeItem::paint(QPainter* painter)
{
    paintCode(painter, _matrix, std::min(width(), height()));
}

} // namespace varnoq
