#pragma once

#include <QObject>

namespace varnoq {

class ShellTimers;

// The bottom bar's label cycle. Only one label is drawn, the labelled
// position's. When the selection changes the label fades and the pill sinks
// (130 ms), and 340 ms after the last change the new item becomes the
// labelled one and its label rises (200 ms). With motion off the new item is
// labelled at once. QML animates `appear` towards the phase's target.
class ShellNavBarState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(int labelled READ labelled NOTIFY changed)
    // "rest", "fading" or "rising".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)

public:
    ShellNavBarState(ShellTimers& timers, QObject* parent = nullptr);
    ~ShellNavBarState() override;

    int selectedIndex() const { return _selected; }
    int labelled() const { return _labelled; }
    QString phase() const { return _phase; }
    bool timerPending() const;

    // The bar is rebuilt with this selection and item count.
    void update(int selectedIndex, int count, bool motionEnabled);

signals:
    void changed();

private:
    ShellTimers& _timers;
    int _selected = -1;
    int _labelled = 0;
    int _count = 0;
    int _timer = 0;
    QString _phase = QStringLiteral("rest");
};

} // namespace varnoq
