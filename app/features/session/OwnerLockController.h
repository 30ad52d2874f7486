#pragma once

#include "features/session/OwnerPinServices.h"

#include <QFuture>
#include "features/auth/SheetController.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace varnoq {

// The owner lock sheet: the owner types the owner PIN to approve one action.
// Closes with true on a match, or after "Lupa PIN?" led to a new PIN. There
// is no limit on attempts.
class OwnerLockController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool hasLock READ hasLock NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString pin READ pin NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    // `resetOwnerPin` runs the forgotten-PIN path for the lock's owner name
    // and answers true after a new PIN was saved.
    OwnerLockController(OwnerPinServices services,
        std::function<QFuture<bool>(const std::optional<QString>&)> resetOwnerPin, QObject* parent = nullptr);

    bool loaded() const { return _loaded; }
    bool hasLock() const { return _hasLock; }
    bool busy() const { return _busy; }
    QString pin() const { return _pin; }
    QString error() const { return _error.value_or(QString()); }
    QVariantMap text() const;

    // Reads the owner lock once (at open).
    Q_INVOKABLE void load();
    Q_INVOKABLE void padChanged(const QString& value);
    Q_INVOKABLE void unlock(const QString& pin);
    // "Lupa PIN?".
    Q_INVOKABLE void forgot();

signals:
    void stateChanged();

private:
    OwnerPinServices _services;
    std::function<QFuture<bool>(const std::optional<QString>&)> _resetOwnerPin;
    bool _loaded = false;
    bool _hasLock = false;
    bool _busy = false;
    QString _pin;
    std::optional<QString> _error;
};

} // namespace varnoq
