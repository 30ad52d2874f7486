#pragma once

#include "AmbientWashes.h"

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varnoq {

class Clock;

// The moving layer of the ambient backdrop (`BackdropWashes` in QML): the page
// colour, three glows and the brand circles at the phase of a cycle of about
// 32 seconds that follows the wall clock, so every backdrop shows the same
// phase at the same moment. While `running` is false the picture stands still
// at the phase it had.
class BackdropWashesItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BackdropWashes)
    Q_PROPERTY(QColor brandColor READ brandColor WRITE setBrandColor NOTIFY brandColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(qreal phase READ phase NOTIFY phaseChanged)

public:
    explicit BackdropWashesItem(QQuickItem* parent = nullptr);

    QColor brandColor() const { return _brand; }
    void setBrandColor(const QColor& c);
    QColor backgroundColor() const { return _background; }
    void setBackgroundColor(const QColor& c);
    bool running() const { return _running; }
    void setRunning(bool running);
    qreal phase() const { return _phase; }

    // The time source of the phase; the system clock unless a test sets its own.
    void setClock(const Clock* clock);
    // One frame of the ticker: reads the clock and stores the phase when it changed.
    void tick();
    // How often the washes geometry has been made (once per size and colours).
    int washesBuilt() const { return _washesBuilt; }

    void paint(QPainter* painter) override;

signals:
    void brandColorChanged();
    void backgroundColorChanged();
    void runningChanged();
    void phaseChanged();

private:
    void invalidate();

    QColor _brand = QColor(0x18, 0x5B, 0x43);
    QColor _background = QColor(0xF8, 0xF7, 0xF3);
    bool _running = false;
    qreal _phase = 0;
    const Clock* _clock = nullptr;
    QTimer _ticker;
    std::optional<AmbientWashes> _washes;
    QImage _glowLayer;
    int _washesBuilt = 0;
};

} // namespace varnoq
