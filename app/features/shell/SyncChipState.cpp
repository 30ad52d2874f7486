/*
 * Decides when the sync chip appears and disappears, using one timer for both delays. A new state
 * clears a swipe and cancels the pending delay before choosing its own.
 */
#include "SyncChipState.h"

#include "ShellTimers.h"

namespace varnoq {

namespace {

constexpr int kShowAfter = 1800;
constexpr int kHideAfter = 1500;

} // namespace

SyncChipState::SyncChipState(ShellTimers& timers)
    : _timers(timers)
{
}

SyncChipState::~SyncChipState()
{
    _timers.cancel(_timer);
}

void SyncChipState::setVisible(bool visible)
{
    if (_visible == visible)
        return;
    _visible = visible;
    if (_changed)
        _changed();
}

void SyncChipState::schedule(SyncPresentation state)
{
    // Repeating the same state neither restarts its delay nor undoes a swipe.
    if (_scheduled == state)
        return;
    _scheduled = state;
    _dismissed = false;
    _timers.cancel(_timer);
    _timer = 0;
    switch (state) {
    case SyncPresentation::healthy:
        _timer = _timers.start(kHideAfter, [this] {
            _timer = 0;
            setVisible(false);
        });
        break;
    case SyncPresentation::needsAttention:
        // Set directly, so the change callback does not run.
        _visible = true;
        break;
    default:
        // A chip already visible stays so, since the pending hide was cancelled above.
        if (!_visible) {
            _timer = _timers.start(kShowAfter, [this] {
                _timer = 0;
                setVisible(true);
            });
        }
        break;
    }
}

void SyncChipState::dismiss()
{
    _dismissed = true;
}

} // namespace varnoq
