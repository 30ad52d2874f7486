#pragma once

#include <QObject>

namespace varnoq {

class ShellTimers;

// A text cursor blinks while a person works and stands still once nobody
// has touched the till for a while, as desktop systems do: a blinking
// cursor makes the window draw a frame every half second for as long as the
// field keeps its focus, which on a till that stands idle most of the day
// is all the work the program does. Any key, click, wheel or touch starts
// the blinking again (at the system's flash time).
class CursorBlinkRest : public QObject {
    Q_OBJECT
public:
    static constexpr int restAfterMs = 10000;

    // Watches the application's input from now on.
    explicit CursorBlinkRest(ShellTimers& timers, QObject* parent = nullptr);
    ~CursorBlinkRest() override;

    bool resting() const { return _resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wake();
    void rest();

    ShellTimers& _timers;
    int _flashTime;
    int _timer = 0;
    bool _resting = false;
};

} // namespace varnoq
