/*
 * Steps the bottom bar through resting, fading and rising as the selection changes. update()
 * stores the new selection and starts a delay, and the timer's callback then moves the label to
 * whatever is selected at that moment. A timer id of 0 means that none is pending.
 */
#include "ShellNavBarState.h"

#include "ShellNavGeometry.h"
#include "ShellTimers.h"

namespace varnoq {

ShellNavBarState::ShellNavBarState(ShellTimers& timers, QObject* parent)
    : QObject(parent)
    , _timers(timers)
{
}

ShellNavBarState::~ShellNavBarState()
{
    // The pending callback captures this object, so it must not outlive it.
    _timers.cancel(_timer);
}

bool ShellNavBarState::timerPending() const
{
    return _timer && _timers.isActive(_timer);
}

void ShellNavBarState::update(int selectedIndex, int count, bool motionEnabled)
{
    _count = count;
    if (_selected < 0) {
        // First build: the selected item is labelled and at rest.
        _selected = selectedIndex;
        _labelled = selectedIndex;
        emit changed();
        return;
    }
    if (selectedIndex == _selected) {
        // The selection stands, but the list may have shrunk: with label 4, selection 1 and 3
        // items, the label moves to 1.
        const int shown = shellnav::labelledPosition(_labelled, _selected, count);
        if (shown != _labelled) {
            _labelled = shown;
            emit changed();
        }
        return;
    }
    _selected = selectedIndex;
    // A new change restarts the delay. With changes at 0 and 200 ms, the label rises at 540 ms,
    // not at 340 ms.
    _timers.cancel(_timer);
    _timer = 0;
    if (!motionEnabled) {
        _labelled = selectedIndex;
        _phase = QStringLiteral("rest");
        emit changed();
        return;
    }
    // The label stays on the old item while it fades, unless that position no longer exists.
    _labelled = shellnav::labelledPosition(_labelled, _selected, count);
    _phase = QStringLiteral("fading");
    _timer = _timers.start(shellnav::kLabelDelay, [this] {
        _timer = 0;
        _labelled = _selected;
        _phase = QStringLiteral("rising");
        emit changed();
    });
    emit changed();
}

} // namespace varnoq
