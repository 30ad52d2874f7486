#pragma once

namespace varnoq {

// What a screen that wrote data meant for the cloud calls afterwards: asks
// for a sync round soon. The scheduler coalesces calls; screens hold this
// interface so that tests can count the calls.
class SyncTrigger {
public:
    virtual ~SyncTrigger() = default;
    virtual void trigger() = 0;
};

} // namespace varnoq
