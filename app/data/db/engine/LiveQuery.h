#pragma once

#include "data/db/engine/LiveQueryBase.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace varnoq {

// A query that stays open: its first value comes as soon as the worker has
// run it, and it runs again after every committed write to a table it reads
// (from any DAO or from applied sync data), delivering a value only when
// the result rows changed. Values arrive on the UI thread. Destroying the
// object ends the query, and the worker drops what it keeps for it (the
// last rows) at its next turn; closing the database ends it with closed().
// Made by Database::watch.
template <class T>
class LiveQuery : public LiveQueryBase
{
public:
    using LiveQueryBase::LiveQueryBase;

    // The latest value; empty until the first one arrives.
    const std::optional<T>& value() const { return _value; }

    // Calls fn with the current value (now, if there is one) and with every
    // later one, for as long as context lives.
    QMetaObject::Connection subscribe(QObject* context, std::function<void(const T&)> fn)
    {
        auto connection = QObject::connect(this, &LiveQueryBase::changed, context, [this, fn] {
            if (_value)
                fn(*_value);
        });
        if (_value)
            fn(*_value);
        return connection;
    }

    // Called on the UI thread with a newly mapped value.
    void deliver(T value)
    {
        _value = std::move(value);
        markValue();
        emit changed();
    }

    // Called on the UI thread with a change to make to the value in place
    // (sent by a live source that sends only what changed).
    void amend(const std::function<void(T&)>& change)
    {
        if (!_value)
            return;
        change(*_value);
        markValue();
        emit changed();
    }

private:
    std::optional<T> _value;
};

} // namespace varnoq
