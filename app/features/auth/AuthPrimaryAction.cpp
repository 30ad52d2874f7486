/*
 * Replaces the whole published action before announcing it, so a press runs the newest callback.
 */
#include "features/auth/AuthPrimaryAction.h"

namespace varnoq {

void AuthPrimaryActionHolder::publish(AuthPrimaryAction action)
{
    _action = std::move(action);
    emit changed();
}

void AuthPrimaryActionHolder::press() const
{
    if (_action.onPressed)
        _action.onPressed();
}

} // namespace varnoq
