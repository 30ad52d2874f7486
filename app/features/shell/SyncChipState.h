#pragma once

#include "SyncPresentation.h"

#include <optional>

namespace varnoq {

class ShellTimers;

// When the sync chip is drawn: a busy state shows it after lasting 1.8 s,
// needsAttention at once, healthy hides it 1.5 s later; a swipe hides it
// until the state next changes.
class SyncChipState {
public:
    explicit SyncChipState(ShellTimers& timers);
    ~SyncChipState();
    SyncChipState(const SyncChipState&) = delete;
    SyncChipState& operator=(const SyncChipState&) = delete;

    // Called on every change of the display state; `changed` runs when the
    // chip's drawn state changes by a timer.
    void schedule(SyncPresentation state);
    void setOnChange(std::function<void()> changed) { _changed = std::move(changed); }
    void dismiss();

    bool visible() const { return _visible; }
    bool dismissed() const { return _dismissed; }
    bool drawn() const { return _visible && !_dismissed; }

private:
    void setVisible(bool visible);

    ShellTimers& _timers;
    std::function<void()> _changed;
    std::optional<SyncPresentation> _scheduled;
    bool _visible = false;
    bool _dismissed = false;
    int _timer = 0;
};

} // namespace varnoq
