#include "data/db/engine/LiveSink.h"

#include "data/db/engine/LiveQueryBase.h"

#include <QMetaObject>

namespace varnoq {

void LiveSink::post(std::function<void(LiveQueryBase*)> apply)
{
    std::lock_guard lock(_mutex);
    if (!_target)
        return;
    LiveQueryBase* target = _target;
    // Queued to the target's thread; Qt drops the call if the target is
    // deleted first, and the target detaches under this lock before that.
    QMetaObject::invokeMethod(
        target, [target, apply = std::move(apply)] { apply(target); }, Qt::QueuedConnection);
}

void LiveSink::detach()
{
    std::lock_guard lock(_mutex);
    _target = nullptr;
    // Called under the lock: the worker clears it under the same lock
    // before it goes away.
    if (auto onDetach = std::exchange(_onDetach, nullptr))
        onDetach();
}

bool LiveSink::setOnDetach(std::function<void()> onDetach)
{
    std::lock_guard lock(_mutex);
    _onDetach = _target ? std::move(onDetach) : nullptr;
    return _target != nullptr;
}

bool LiveSink::isDetached()
{
    std::lock_guard lock(_mutex);
    return _target == nullptr;
}

} // namespace varnoq
