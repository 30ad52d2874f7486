#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace varnoq {

// The fine static grain over the ambient backdrop (`BackdropGrain` in QML): a
// 128 x 128 tile of 1800 dots from a generator seeded with 11, repeated from
// the top-left corner, unscaled. Painted once per size.
class BackdropGrainItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BackdropGrain)

public:
    explicit BackdropGrainItem(QQuickItem* parent = nullptr);

    // The grain tile; the same on every run.
    static QImage buildGrain();

    void paint(QPainter* painter) override;

private:
    QImage _grain;
};

} // namespace varnoq
