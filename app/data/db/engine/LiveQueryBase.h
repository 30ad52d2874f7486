#pragma once

#include "data/db/engine/LiveSink.h"

#include <QObject>
#include <QString>

#include <exception>
#include <memory>

namespace varnoq {

// The signals of a live query (see LiveQuery<T>). Lives on the UI thread.
class LiveQueryBase : public QObject
{
    Q_OBJECT

public:
    explicit LiveQueryBase(QObject* parent = nullptr);
    ~LiveQueryBase() override;

    bool hasValue() const { return _hasValue; }
    bool isClosed() const { return _closed; }
    // The last failure of the query or its mapping, or null.
    std::exception_ptr error() const { return _error; }
    QString errorText() const;

    const std::shared_ptr<LiveSink>& sink() const { return _sink; }

    // Called on the UI thread by what the worker posts.
    void deliverError(std::exception_ptr error);
    void deliverClosed();

signals:
    // A new value is available (the first value, then each changed one).
    void changed();
    // The query or its mapping failed; the last value stays.
    void failed();
    // The database was closed: no value will follow.
    void closed();

protected:
    void markValue();

private:
    std::shared_ptr<LiveSink> _sink;
    bool _hasValue = false;
    bool _closed = false;
    std::exception_ptr _error;
};

} // namespace varnoq
