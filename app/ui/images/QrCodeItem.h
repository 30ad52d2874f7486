#pragma once

#include "QrMatrix.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varnoq {

// A QR code on a white square (`QrCodeView` in QML), with a quiet zone of four
// modules. The text goes in `value` (an Item already owns `data`); `size` sets
// both sides.
class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(QrCodeView)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(int modules READ modules NOTIFY valueChanged)

public:
    explicit QrCodeItem(QQuickItem* parent = nullptr);

    QString value() const { return _value; }
    void setValue(const QString& value);
    qreal size() const { return _size; }
    void setSize(qreal size);
    // Modules per side; 0 when there is no code.
    int modules() const { return _matrix ? _matrix->size() : 0; }

    // Draws the code into a square of `side` at the painter's origin.
    static void paintCode(QPainter* painter, const std::optional<QrMatrix>& matrix, qreal side);

    void paint(QPainter* painter) override;

signals:
    void valueChanged();
    void sizeChanged();

private:
    QString _value;
    qreal _size = 0;
    std::optional<QrMatrix> _matrix;
};

} // namespace varnoq
