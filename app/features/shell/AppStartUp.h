#pragma once

#include "BootFailure.h"
#include "ShellRoot.h"
#include "data/store/StoreSession.h"
#include "data/session/TokenStore.h"
#include "data/db/SystemDao.h"
#include "data/db/schema/SystemDatabase.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QQuickView;

namespace varnoq {

class Container;
class ShellRoot;
class ShellTimers;

// The start of the application in a fixed order: the system database, the
// error recorder writing "lastError", the date and money formats, the
// leftover demo store deleted, the store opened (a draft store on a new
// device), then the root: the gate inside the container. When any step
// fails, the boot-failure screen is shown instead, inside a container that
// has only the system database; after it starts over, the normal root
// replaces it.
class AppStartUp : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Called on every container made, before anything reads it (tests
        // put an in-memory token store there).
        std::function<void(Container&)> prepare;
        ShellTimers* timers = nullptr;
        // Where start-up opens "system.db"; the application-support folder
        // when empty.
        std::optional<SystemDatabase> systemDatabase;
        // The token store of start-up's own store manager; the platform's
        // secure storage when empty.
        std::shared_ptr<TokenStore> tokenStore;
    };

    AppStartUp(QQuickView* view, Options options, QObject* parent = nullptr);
    ~AppStartUp() override;

    // Runs the steps; the root follows once the store is open.
    void run();

    // The current container and root (null before the root is shown).
    Container* container() const { return _container.get(); }
    ShellRoot* shellRoot() const { return _shellRoot; }
    bool showsBootFailure() const { return _bootFailure; }
    // Milliseconds spent: system database ready, store open, root built.
    qint64 systemReadyAt() const { return _systemReadyAt; }
    qint64 storeOpenAt() const { return _storeOpenAt; }
    qint64 rootBuiltAt() const { return _rootBuiltAt; }

    // The normal root over a session (also the boot-failure screen's way back).
    void showApp(const StoreSession& session);

signals:
    // The root (normal or boot failure) is in the window.
    void rootShown();

private:
    void fail(std::exception_ptr error);
    void showBootFailure(const BootFailure& failure);
    void replaceContainer();

    QPointer<QQuickView> _view;
    Options _options;
    std::optional<SystemDatabase> _system;
    std::optional<SystemDao> _systemDao;
    std::unique_ptr<Container> _container;
    QPointer<ShellRoot> _shellRoot;
    QPointer<QObject> _bootController;
    bool _bootFailure = false;
    QElapsedTimer _clock;
    qint64 _systemReadyAt = 0;
    qint64 _storeOpenAt = 0;
    qint64 _rootBuiltAt = 0;
};

} // namespace varnoq
