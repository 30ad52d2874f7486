/*
 * Derives a new state from a copy of the current one, replacing just what the change carries.
 */
#include "data/update/UpdateState.h"

namespace varnoq {

UpdateState UpdateState::copyWith(const Change& change) const
{
    UpdateState next = *this;
    if (change.phase)
        next.phase = *change.phase;
    // The clear flag wins when the change also carries a value.
    if (change.clearUpdate)
        next.update.reset();
    else if (change.update)
        next.update = change.update;
    if (change.progress)
        next.progress = *change.progress;
    if (change.clearError)
        next.error.reset();
    else if (change.error)
        next.error = change.error;
    return next;
}

} // namespace varnoq
