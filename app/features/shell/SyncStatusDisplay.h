#pragma once

#include "SyncChipState.h"
#include "SyncPresentation.h"

#include <QObject>

namespace varnoq {

class Container;
class ShellTimers;

// The sync state as the chip, the rail footer and the detail sheet show it:
// follows the last exchange, the pending sales and the engine's status.
class SyncStatusDisplay : public QObject {
    Q_OBJECT
    // "preparing", "healthy", "queued", "syncing", "retrying", "needsAttention".
    Q_PROPERTY(QString state READ stateName NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool showsError READ showsError NOTIFY changed)
    Q_PROPERTY(QString lastSeen READ lastSeen NOTIFY changed)
    Q_PROPERTY(bool chipDrawn READ chipDrawn NOTIFY chipChanged)

public:
    SyncStatusDisplay(Container& container, ShellTimers& timers, QObject* parent = nullptr);

    const SyncSnapshot& snapshot() const { return _snapshot; }
    SyncPresentation state() const { return syncPresentation(_snapshot); }
    QString stateName() const { return nameOf(state()); }
    QString label() const;
    QString body() const;
    QString icon() const { return syncStatusIcon(state()); }
    QString errorText() const;
    // retrying with a message: the cause under the body in the sheet.
    bool showsError() const;
    QString lastSeen() const;
    bool chipDrawn() const { return _chip.drawn(); }
    const SyncChipState& chip() const { return _chip; }

    // A completed sideways swipe.
    Q_INVOKABLE void dismissChip();
    Q_INVOKABLE bool footerExpanded(bool hovered, bool focused) const;

signals:
    void changed();
    void chipChanged();

private:
    void update();

    Container& _container;
    SyncChipState _chip;
    SyncSnapshot _snapshot;
};

} // namespace varnoq
