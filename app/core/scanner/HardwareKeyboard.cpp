#include "core/scanner/HardwareKeyboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QtDebug>

#include <exception>

namespace varnoq {

HardwareKeyboard::HardwareKeyboard(QObject* parent)
    : QObject(parent)
{
}

HardwareKeyboard::~HardwareKeyboard() = default;

HardwareKeyboard* HardwareKeyboard::instance()
{
    static QPointer<HardwareKeyboard> keyboard;
    QCoreApplication* app = QCoreApplication::instance();
    if (!keyboard && app) {
        keyboard = new HardwareKeyboard(app);
        app->installEventFilter(keyboard);
    }
    return keyboard;
}

int HardwareKeyboard::addHandler(Handler handler)
{
    const int id = _nextId++;
    _handlers.emplace_back(id, std::move(handler));
    return id;
}

void HardwareKeyboard::removeHandler(int id)
{
    std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
}

bool HardwareKeyboard::dispatch(const QKeyEvent& event)
{
    // A handler may add or remove handlers (a scan can open or close a
    // screen), so walk a copy.
    if (covered())
        return false;
    const auto handlers = _handlers;
    bool used = false;
    for (const auto& [id, handler] : handlers) {
        try {
            used = handler(event) || used;
        } catch (const std::exception& e) {
            // Nothing may unwind through Qt's event delivery.
            qWarning("Key handler failed: %s", e.what());
        }
    }
    return used;
}

bool HardwareKeyboard::textInputHasFocus() const
{
    return _textFocusProbe ? _textFocusProbe() : focusObjectTakesText();
}

void HardwareKeyboard::setTextFocusProbe(TextFocusProbe probe)
{
    _textFocusProbe = std::move(probe);
}

bool HardwareKeyboard::focusObjectTakesText()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return false;

    // An element that accepts typed text answers the input-method query.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    if (query.value(Qt::ImEnabled).toBool())
        return true;

    // Focus on a part of a text element (or a read-only one) still counts.
    for (QObject* o = focus; o; o = o->parent()) {
        if (o->inherits("QQuickTextInput") || o->inherits("QQuickTextEdit"))
            return true;
    }
    return false;
}

bool HardwareKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    // A key event reaches the window first and is then handed on to the
    // focused item; only the window's delivery is looked at, so each
    // keystroke is seen once.
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched && watched->isWindowType())
        return dispatch(*static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

} // namespace varnoq
