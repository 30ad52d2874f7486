#pragma once

// Helpers of the container's tests: a temporary application-support folder
// with a system database and an opened store, and event-loop waiting.

#include "container/Container.h"
#include "data/db/tests/DeviceTestSupport.h"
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

using devicetest::awaitFuture;
using devicetest::waitUntil;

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
