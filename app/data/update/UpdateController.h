#pragma once

#include "data/update/AppUpdater.h"
#include "data/update/UpdateState.h"

#include <QFuture>
#include <QObject>

#include <memory>

namespace varnoq {

// Holds the observable UpdateState and runs one updater operation at a
// time: a check-and-download, or an install. Neither operation lets a
// failure escape: its code goes into the state's error ("unknown" for a
// failure that is no AppUpdateException). Once disposed it publishes
// nothing more. Lives on the UI thread.
//
//   UpdateController controller(createAppUpdater());
//   connect(&controller, &UpdateController::stateChanged, ...);
//   if (controller.state().supported) controller.checkAndDownload(true);
class UpdateController : public QObject
{
    Q_OBJECT

public:
    explicit UpdateController(std::shared_ptr<AppUpdater> updater, QObject* parent = nullptr);
    ~UpdateController() override;

    const UpdateState& state() const { return _state; }
    bool busy() const { return _busy; }
    bool disposed() const { return _disposed; }
    const std::shared_ptr<AppUpdater>& updater() const { return _updater; }

    // Checks the feed and downloads a newer installer. Does nothing while
    // busy, while an installer is ready or installing, or where updates are
    // not supported (no feed, or no way to install).
    // A silent run whose check fails keeps the earlier state and only sets
    // the error. Never fails.
    QFuture<void> checkAndDownload(bool silent = false);
    // Starts the ready installer (the process ends). Does nothing unless
    // the phase is ready with an update and nothing runs. Never fails.
    QFuture<void> install();
    // Stops publishing (the container dropped the controller).
    void dispose();

signals:
    void stateChanged(const varnoq::UpdateState& state);
    void busyChanged(bool busy);

private:
    void publish(UpdateState state);
    void setBusy(bool busy);

    std::shared_ptr<AppUpdater> _updater;
    UpdateState _state;
    bool _busy = false;
    bool _disposed = false;
};

} // namespace varnoq
