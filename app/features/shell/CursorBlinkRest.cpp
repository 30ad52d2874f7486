/*
 * Stops the text cursor blinking after a stretch without input and restores it at the next key,
 * mouse press, wheel, touch or input-method event. The application-wide filter calls wake(), which
 * restarts the timer that leads to rest().
 */
#include "features/shell/CursorBlinkRest.h"

#include "features/shell/ShellTimers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace varnoq {

CursorBlinkRest::CursorBlinkRest(ShellTimers& timers, QObject* parent)
    : QObject(parent)
    , _timers(timers)
    , _flashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    qApp->installEventFilter(this);
    wake();
}

CursorBlinkRest::~CursorBlinkRest()
{
    // The callback captures this, so it must not fire later. The flash time belongs to the whole
    // application and would otherwise stay at zero.
    _timers.cancel(_timer);
    if (_resting)
        QGuiApplication::styleHints()->setCursorFlashTime(_flashTime);
}

bool CursorBlinkRest::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::InputMethod:
        wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CursorBlinkRest::wake()
{
    // The hint is written only when leaving rest, not on every key.
    if (_resting) {
        _resting = false;
        QGuiApplication::styleHints()->setCursorFlashTime(_flashTime);
    }
    _timers.cancel(_timer);
    _timer = _timers.start(restAfterMs, [this] { rest(); });
}

void CursorBlinkRest::rest()
{
    _timer = 0;
    _resting = true;
    // A flash time of zero: the cursor shows without blinking.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

} // namespace varnoq
