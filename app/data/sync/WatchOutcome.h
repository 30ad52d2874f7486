#pragma once

namespace varnoq {

// The answer of one change-watch call.
enum class WatchOutcome {
    // The server has something new: run a sync.
    changed,
    // Nothing new: wait again.
    quiet,
    // The call failed (time-out included).
    failed,
    // No watch is possible: demo store, no cloud store or store token, or a
    // server without the watch (404).
    unsupported,
};

} // namespace varnoq
