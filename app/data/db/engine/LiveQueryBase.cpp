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
}

bool LiveSink::isDetached()
{
    std::lock_guard lock(_mutex);
    return _target == nullptr;
}

LiveQueryBase::LiveQueryBase(QObject* parent) : QObject(parent), _sink(std::make_shared<LiveSink>(this)) {}

LiveQueryBase::~LiveQueryBase()
{
    _sink->detach();
}

QString LiveQueryBase::errorText() const
{
    if (!_error)
        return {};
    try {
        std::rethrow_exception(_error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void LiveQueryBase::deliverError(std::exception_ptr error)
{
    _error = std::move(error);
    emit failed();
}

void LiveQueryBase::deliverClosed()
{
    if (_closed)
        return;
    _closed = true;
    _sink->detach();
    emit closed();
}

void LiveQueryBase::markValue()
{
    _hasValue = true;
    _error = nullptr;
}

} // namespace varnoq
