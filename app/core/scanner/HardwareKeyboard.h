#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class QKeyEvent;

namespace varnoq {

// The application's hardware keyboard: an application-wide event filter that
// shows every key press and release to the registered handlers before the
// window delivers it. A handler that answers true uses the event up, and it
// then reaches nothing else in the application.
class HardwareKeyboard : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<bool(const QKeyEvent& event)>;
    using TextFocusProbe = std::function<bool()>;

    explicit HardwareKeyboard(QObject* parent = nullptr);
    ~HardwareKeyboard() override;

    // The keyboard of the running application, installed as an event filter
    // on the application object on first use; null before the application
    // object exists.
    static HardwareKeyboard* instance();

    // Registers a handler; the returned id removes it again.
    int addHandler(Handler handler);
    void removeHandler(int id);
    bool hasHandlers() const { return !_handlers.empty(); }

    // Shows the event to every handler in registration order; true when at
    // least one of them used it.
    bool dispatch(const QKeyEvent& event);

    // Whether the keyboard focus is in an editable text element or inside
    // one; such an element receives the keys as usual.
    bool textInputHasFocus() const;

    // While covered, no handler sees a key and keys go to the window's
    // focus as usual: a page that takes no scans lies over every screen
    // that does (the session page over the home shell). Each cover() is
    // ended by one uncover().
    void cover() { ++_covers; }
    void uncover()
    {
        if (_covers > 0)
            --_covers;
    }
    bool covered() const { return _covers > 0; }

    // Replaces the focus check (tests, or a host with its own text elements).
    void setTextFocusProbe(TextFocusProbe probe);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool focusObjectTakesText();

    std::vector<std::pair<int, Handler>> _handlers;
    int _nextId = 1;
    int _covers = 0;
    TextFocusProbe _textFocusProbe;
};

} // namespace varnoq
