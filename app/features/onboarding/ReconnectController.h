#pragma once

#include "data/session/VerifyResult.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace varnoq {

class Container;

// The screen of a till the server cut off ("unlinked" = "1"). Two ways out:
// sign in as the owner and join the same cloud store again, or wipe the
// device's stores and start over. The gate follows the store meta; the
// screen never navigates.
//
// A join that fails keeps the owner token of before the sign-in: an account
// that could not join (another owner's, say) is not left signed in.
//
// Joining again keeps everything the till holds: the store is adopted
// without a first download, every row is marked for upload and the sync
// position starts from 0, so the next ordinary exchange sends what changed
// while cut off and pulls what the till missed.
class ReconnectController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY changed)
    Q_PROPERTY(bool switching READ switching NOTIFY changed)
    Q_PROPERTY(bool canSwitch READ canSwitch NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString shopName READ shopName NOTIFY changed)

public:
    // Shows the owner sign-in sheet; the result (token stored) or none.
    using SignIn = std::function<QFuture<std::optional<VerifyResult>>()>;

    // `accountChanged` is told when the stored owner token changes back.
    ReconnectController(Container& container, SignIn signIn, std::function<void()> accountChanged = {},
        QObject* parent = nullptr);

    bool reconnecting() const { return _reconnecting; }
    bool switching() const { return _switching; }
    bool canSwitch() const { return !_reconnecting && !_switching; }
    QString error() const { return _error.value_or(QString()); }
    // The store profile's name, trimmed; empty while there is none.
    QString shopName() const;

    // "Masuk & sambungkan lagi".
    Q_INVOKABLE void reconnect(double windowWidth);
    // "Hapus & mulai baru" after the typed confirmation.
    Q_INVOKABLE void switchAccount();

    QFuture<void> lastRun() const { return _lastRun; }

signals:
    void changed();

private:
    QFuture<void> reconnectStep(double windowWidth);
    QFuture<void> joinAgain(VerifyResult result, double windowWidth);
    QFuture<void> switchStep();
    // Puts back the owner token of before the sign-in (none: removed).
    QFuture<void> restoreOwnerToken(std::optional<QString> previous);

    Container& _container;
    SignIn _signIn;
    std::function<void()> _accountChanged;
    bool _reconnecting = false;
    bool _switching = false;
    std::optional<QString> _error;
    QFuture<void> _lastRun;
};

} // namespace varnoq
