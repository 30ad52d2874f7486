#pragma once

// Helpers of the container's tests: a temporary application-support folder
// with a system database and an opened store, and event-loop waiting.

#include "container/Container.h"
#include "container/Providers.h"
#include "data/db/StoreFiles.h"
#include "data/db/schema/SystemDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QTemporaryDir>

#include <memory>
#include <type_traits>

namespace varnoq::containertest {

template <class T>
T awaitFuture(QFuture<T> future)
{
    QDeadlineTimer deadline(30000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

template <class F>
bool waitUntil(F done, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Points XDG_DATA_HOME at a fresh temporary folder for its lifetime.
class DataHome {
public:
    DataHome();
    ~DataHome();
    QString path() const { return _dir.path(); }

private:
    QTemporaryDir _dir;
    QByteArray _previous;
};

// A fresh application-support folder (XDG_DATA_HOME) with a system
// database and one opened store "s1".
class DeviceFolder : public DataHome {
public:
    DeviceFolder();
    ~DeviceFolder();

    QString supportFolder() const { return SystemDatabase::applicationSupportFolder(); }
    StoreSession openStore(const QString& id);

    // A container with both supplied values.
    std::unique_ptr<Container> container();

    SystemDatabase system;
    StoreSession session;
};

} // namespace varnoq::containertest
