#pragma once

#include "data/sync/SyncReport.h"
#include "data/sync/SyncStatus.h"

#include <QFuture>
#include <QObject>
#include <QString>

namespace varnoq {

class Container;

// The first pull after this till joined a store. Starts automatic sync and
// runs a sync at once; shows the failure of the sync engine with "Coba lagi".
// The gate moves on when "bootstrapPending" goes: the sync engine removes it
// after the first pull; this screen removes it when no pull can ever happen
// (no cloud store id or no till token).
class PrepareDataController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool started READ started NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    explicit PrepareDataController(Container& container, QObject* parent = nullptr);

    bool started() const { return _started; }
    // The sync engine's last pass failed, or this screen's run broke off.
    bool failed() const;
    QString errorText() const;

    // On screen start and from "Coba lagi"; ignored while a pull runs.
    Q_INVOKABLE void start();

    QFuture<void> lastRun() const { return _lastRun; }

signals:
    void changed();

private:
    QFuture<void> pull();
    SyncStatus status() const;

    Container& _container;
    bool _started = false;
    // A run that broke off with something other than a cloud failure.
    bool _broken = false;
    QFuture<void> _lastRun;
};

} // namespace varnoq
