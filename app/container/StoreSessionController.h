#pragma once

#include "data/backup/BackupPackage.h"
#include "data/store/StoreSession.h"

#include <QFuture>
#include <QObject>

#include <functional>

namespace varnoq {

class Container;

// The controller of the current store session (storeSessionProvider). Its
// two operations swap the store database under the whole application: the
// old database is closed before the new session is published, and
// publishing recomputes every value that follows the active database.
//
// One operation runs at a time: a second call while one runs fails at once
// with StoreBusyException and does nothing. Before the database is closed
// the sync scheduler is stopped and a sync run in progress is awaited, so
// that nothing still uses the closed database.
class StoreSessionController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using Publish = std::function<void(StoreSession)>;

    StoreSessionController(Container& container, Publish publish, QObject* parent = nullptr);

    bool busy() const { return _busy; }

    // Erases every store of this device and continues on a fresh draft
    // store (the gate then shows onboarding). When erasing fails, the
    // active store is opened again and published before the error is
    // passed on, so that no screen is left on a closed database.
    QFuture<void> resetTerminal();
    // Restores a backup package into the current store. On failure the
    // previous store is reopened unchanged and published, and the error is
    // passed on.
    QFuture<void> restoreBackup(const BackupPackage& package);

    // What runs before the current database closes (stop the scheduler,
    // await the sync run); the container sets it.
    void setBeforeClose(std::function<QFuture<void>()> beforeClose) { _beforeClose = std::move(beforeClose); }

signals:
    void busyChanged();

private:
    bool begin();
    void end();
    QFuture<void> quiesce();

    Container& _container;
    Publish _publish;
    std::function<QFuture<void>()> _beforeClose;
    bool _busy = false;
};

} // namespace varnoq
