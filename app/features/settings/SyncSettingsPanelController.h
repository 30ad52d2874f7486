#pragma once

#include "data/sync/SyncReport.h"
#include "features/shell/SyncPresentation.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>

namespace varnoq {

class SheetHost;
class SyncStatusDisplay;

// The "Sinkronisasi" panel of the settings: how far this till's changes have
// reached the cloud (the shell's sync display), the details on a tap, and a
// run started on demand. A failed run's message shows in a snack bar.
class SyncSettingsPanelController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* display READ displayObject CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // "normal", "tertiary" (retrying) or "error" (needs attention).
    Q_PROPERTY(QString tone READ tone NOTIFY changed)
    Q_PROPERTY(bool buttonShown READ buttonShown NOTIFY changed)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
    // Disabled with a progress indicator: while this panel's run or any run
    // of the engine goes on.
    Q_PROPERTY(bool buttonBusy READ buttonBusy NOTIFY changed)

public:
    using SyncNow = std::function<QFuture<SyncReport>()>;

    // `display` is made by the caller and becomes this panel's child.
    SyncSettingsPanelController(SyncStatusDisplay* display, SyncNow syncNow, SheetHost& host, QObject* parent = nullptr);

    SyncStatusDisplay& display() const { return *_display; }
    QObject* displayObject() const;
    bool busy() const { return _busy; }
    QString tone() const;
    bool buttonShown() const;
    QString buttonLabel() const;
    bool buttonBusy() const;

    Q_INVOKABLE void sync();

    // The panel's rules for a presentation.
    static QString toneOf(SyncPresentation state);
    static bool buttonShownFor(SyncPresentation state, qint64 pending);
    static QString buttonLabelFor(const AppLocalizations& strings, SyncPresentation state);

signals:
    void changed();

private:
    SyncStatusDisplay* _display;
    SyncNow _syncNow;
    SheetHost& _host;
    bool _busy = false;
};

} // namespace varnoq
