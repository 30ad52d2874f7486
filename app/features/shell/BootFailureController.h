#pragma once

#include "BootFailure.h"
#include "data/store/StoreSession.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>

namespace varnoq {

class Container;

// The boot-failure screen: tells that the store's data file could not be
// opened and offers to save a copy of it as a backup package for recovery,
// or to start over with an empty store under the same id (the damaged file
// is moved aside, never deleted). Without a store id it offers nothing.
class BootFailureController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canExport READ canExport CONSTANT)
    // The file comes from a newer version of the application: the screen
    // says to update, and starting over asks for the typed confirmation.
    Q_PROPERTY(bool newerVersion READ newerVersion CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    // What the two actions run; by default the container's store export,
    // local backup and store manager.
    struct Actions {
        // The package bytes and their file name are shared.
        std::function<QFuture<void>(const QString& storeId)> exportAndShare;
        std::function<QFuture<StoreSession>(const QString& storeId)> resetStore;
    };

    BootFailureController(Container& container, BootFailure failure,
                          std::function<void(const StoreSession&)> onStartedOver, QObject* parent = nullptr);

    void setActions(Actions actions) { _actions = std::move(actions); }

    bool canExport() const { return _failure.storeId.has_value(); }
    bool newerVersion() const { return _failure.newerVersion; }
    bool busy() const { return _busy; }
    QString message() const { return _message; }

    Q_INVOKABLE void exportFile();
    Q_INVOKABLE void startOver();

signals:
    void changed();

private:
    Container& _container;
    BootFailure _failure;
    std::function<void(const StoreSession&)> _onStartedOver;
    Actions _actions;
    bool _busy = false;
    QString _message;
};

// The default actions over the container's services.
BootFailureController::Actions bootFailureActions(Container& container);

} // namespace varnoq
