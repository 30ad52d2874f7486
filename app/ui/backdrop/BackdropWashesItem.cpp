/*
 * Animates the washes as a Qt Quick item: a timer reads the clock, the time becomes a phase, and a
 * changed phase asks for a repaint. paint() rebuilds the cached geometry when a colour change has
 * dropped it or the size differs, then draws the glows through a small reused image and the
 * circles directly.
 */
#include "BackdropWashesItem.h"

#include "core/Clock.h"

#include <QPainter>

#include <numbers>

namespace varnoq {

namespace {

// The glows are soft, so they are painted at a quarter of the resolution and
// scaled up; the circles keep their crisp edges at full resolution.
constexpr qreal kGlowResolution = 0.25;

} // namespace

BackdropWashesItem::BackdropWashesItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    _ticker.setTimerType(Qt::PreciseTimer);
    _ticker.setInterval(16);
    connect(&_ticker, &QTimer::timeout, this, &BackdropWashesItem::tick);
}

void BackdropWashesItem::setClock(const Clock* clock)
{
    // The pointer is not owned, so the clock must outlive its use here; null goes back to the
    // system clock.
    _clock = clock;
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
    if (_running) {
        // Catches up with the clock at once instead of showing the old phase until the first
        // timeout.
        tick();
        _ticker.start();
    } else {
        _ticker.stop();
    }
    emit runningChanged();
}

void BackdropWashesItem::tick()
{
    const Clock& clock = _clock ? *_clock : Clock::system();
    const qreal phase = AmbientWashes::phaseAt(clock.now().toMSecsSinceEpoch() * 1000);
    // Exact comparison works because equal steps give the identical quotient. The timer's 16 ms is
    // shorter than a step of 16.666 ms, so some ticks land on the same step and need no repaint.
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
    // Rounded up and at least 1, so a tiny item still gets a valid image: a width of 401 gives 101
    // pixels.
    const QSize glowPixels(qMax(1, qCeil(size.width() * kGlowResolution)), qMax(1, qCeil(size.height() * kGlowResolution)));
    if (_glowLayer.size() != glowPixels)
        _glowLayer = QImage(glowPixels, QImage::Format_RGB32);
    {
        // The inner scope ends this painter before the image is drawn. The scale uses the rounded
        // size, 101 / 401 in that example and not 0.25, so the page colour fills the layer to its
        // edges and covers the previous frame.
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
