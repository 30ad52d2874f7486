/*
 * Tracks whether a live query has a value, an error or is closed, and cuts its sink on close or
 * destruction.
 */
#include "data/db/engine/LiveQueryBase.h"


namespace varnoq {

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
    // Values posted from here on are dropped; calls already queued still run.
    _sink->detach();
    emit closed();
}

void LiveQueryBase::markValue()
{
    _hasValue = true;
    // A new value ends an earlier failure.
    _error = nullptr;
}

} // namespace varnoq
