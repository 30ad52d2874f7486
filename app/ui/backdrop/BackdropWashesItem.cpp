#include "BackdropWashesItem.h"

#include "core/Clock.h"

#include <QEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalBlocker>

#include <numbers>

namespace varnoq {

namespace {

// The glows are soft, so they are painted at a quarter of the resolution and
// scaled up; the circles keep their crisp edges at full resolution.
constexpr qreal kGlowResolution = 0.25;

// How long the washes move after they start or after an input.
constexpr int kDefaultRestAfterMs = 8000;

// The cycle's time shared by the backdrops on the system clock: it stands
// still while none of them moves. `offsetUs` is the rest time so far.
struct CycleTime {
    qint64 offsetUs = 0;
    qint64 restedAtUs = -1;
    // The wall time of the last step drawn: the cycle rests from there, so a
    // busy machine's late rest doesn't skip a piece of it.
    qint64 lastStepUs = -1;
    int moving = 0;
};

CycleTime& cycleTime()
{
    static CycleTime time;
    return time;
}

qint64 wallMicros(const Clock& clock)
{
    return clock.now().toMSecsSinceEpoch() * 1000;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

} // namespace

BackdropWashesItem::BackdropWashesItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    _ticker.setTimerType(Qt::PreciseTimer);
    _ticker.setInterval(16);
    connect(&_ticker, &QTimer::timeout, this, &BackdropWashesItem::tick);
    _restTimer.setSingleShot(true);
    _restTimer.setInterval(kDefaultRestAfterMs);
    connect(&_restTimer, &QTimer::timeout, this, &BackdropWashesItem::rest);
}

BackdropWashesItem::~BackdropWashesItem()
{
    // Leaves the shared cycle; nothing is told of a change in going.
    const QSignalBlocker quiet(this);
    rest();
}

void BackdropWashesItem::setRestAfter(int ms)
{
    if (ms == _restTimer.interval())
        return;
    _restTimer.setInterval(ms);
    if (_restTimer.isActive())
        _restTimer.start();
    emit restAfterChanged();
}

void BackdropWashesItem::setClock(const Clock* clock)
{
    // The shared cycle time counts only the backdrops on the system clock.
    const bool wasMoving = _moving;
    rest();
    _clock = clock;
    if (wasMoving)
        wake();
}

void BackdropWashesItem::invalidate()
{
    // A new painter: the washes are made again at the next paint.
    _washes.reset();
    update();
}

void BackdropWashesItem::setBrandColor(const QColor& c)
{
    if (c == _brand)
        return;
    _brand = c;
    emit brandColorChanged();
    invalidate();
}

void BackdropWashesItem::setBackgroundColor(const QColor& c)
{
    if (c == _background)
        return;
    _background = c;
    emit backgroundColorChanged();
    invalidate();
}

void BackdropWashesItem::setRunning(bool running)
{
    if (running == _running)
        return;
    _running = running;
    if (_running)
        wake();
    else
        rest();
    emit runningChanged();
}

void BackdropWashesItem::wake()
{
    if (!_running)
        return;
    _restTimer.start();
    if (_moving)
        return;
    _moving = true;
    if (!_clock) {
        CycleTime& time = cycleTime();
        if (time.moving++ == 0 && time.restedAtUs >= 0) {
            time.offsetUs += wallMicros(Clock::system()) - time.restedAtUs;
            time.restedAtUs = -1;
        }
    }
    tick();
    _ticker.start();
    emit movingChanged();
}

void BackdropWashesItem::rest()
{
    _restTimer.stop();
    if (!_moving)
        return;
    _moving = false;
    _ticker.stop();
    if (!_clock) {
        CycleTime& time = cycleTime();
        if (--time.moving == 0)
            time.restedAtUs = time.lastStepUs >= 0 ? time.lastStepUs : wallMicros(Clock::system());
    }
    emit movingChanged();
}

void BackdropWashesItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange)
        watchWindow(value.window);
    QQuickPaintedItem::itemChange(change, value);
}

void BackdropWashesItem::watchWindow(QQuickWindow* window)
{
    if (_window == window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    _window = window;
    if (_window)
        _window->installEventFilter(this);
}

bool BackdropWashesItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _window && isInput(event->type()))
        wake();
    return QQuickPaintedItem::eventFilter(watched, event);
}

void BackdropWashesItem::tick()
{
    // A test's own clock gives the time as it is; the system clock's time
    // leaves out the rests.
    qint64 micros = 0;
    if (_clock) {
        micros = wallMicros(*_clock);
    } else {
        CycleTime& time = cycleTime();
        time.lastStepUs = wallMicros(Clock::system());
        micros = time.lastStepUs - time.offsetUs;
    }
    const qreal phase = AmbientWashes::phaseAt(micros);
    if (phase == _phase)
        return;
    _phase = phase;
    emit phaseChanged();
    update();
}

void BackdropWashesItem::paint(QPainter* painter)
{
    const QSizeF size(width(), height());
    if (size.width() <= 0 || size.height() <= 0)
        return;
    if (!_washes || _washes->size() != size) {
        _washes = AmbientWashes::of(size, _brand, _background);
        ++_washesBuilt;
    }
    const qreal t = _phase * 2 * std::numbers::pi;
    const QSize glowPixels(qMax(1, qCeil(size.width() * kGlowResolution)), qMax(1, qCeil(size.height() * kGlowResolution)));
    if (_glowLayer.size() != glowPixels)
        _glowLayer = QImage(glowPixels, QImage::Format_RGB32);
    {
        QPainter glow(&_glowLayer);
        glow.setRenderHint(QPainter::Antialiasing);
        glow.scale(glowPixels.width() / size.width(), glowPixels.height() / size.height());
        _washes->paintGlows(&glow, t);
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawImage(QRectF(QPointF(0, 0), size), _glowLayer);
    _washes->circles().paint(painter, size, t);
}

} // namespace varnoq
