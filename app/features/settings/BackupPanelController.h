#pragma once

#include "data/backup/BackupPackage.h"

#include <QFuture>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class AccessGate;
class Clock;
class Container;
class SheetHost;

// The "Cadangan lokal" panel of the settings: saves the whole store of this
// till into one backup file handed to the share sheet, and replaces the store
// with a picked backup after the person confirms. Both ask for the owner
// first: a backup holds every sale, cost and PIN verifier, and a restore
// replaces the store. Every failure becomes one message in a snack bar.
class BackupPanelController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    BackupPanelController(Container& container, std::unique_ptr<AccessGate> gate, SheetHost& host,
        const Clock& clock, QObject* parent = nullptr);
    ~BackupPanelController() override;

    bool busy() const { return _busy; }

    Q_INVOKABLE void backup();
    Q_INVOKABLE void restore();
    // The answer of the restore question: true only for "Pulihkan".
    Q_INVOKABLE void answerRestore(bool restore);

signals:
    void busyChanged();
    // Asks "Pulihkan cadangan?"; answered with answerRestore.
    void restoreQuestion();

private:
    void setBusy(bool busy);
    // Busy, then the owner gate; `step` runs only for the owner.
    void asOwner(void (BackupPanelController::*step)());
    void makeBackup();
    void pickBackup();
    void snack(const QString& message);

    Container& _container;
    std::unique_ptr<AccessGate> _gate;
    SheetHost& _host;
    const Clock& _clock;
    bool _busy = false;
    std::optional<BackupPackage> _picked;
};

} // namespace varnoq
