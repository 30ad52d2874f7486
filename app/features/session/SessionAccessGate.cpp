/*
 * Answers whether a guarded action may go on, as a future yes or no. The cashier check ends at
 * once in demo mode or when the permission is held, and otherwise falls back to the owner check.
 * That one reads the stored owner lock and, if there is one, asks for the PIN in a sheet. Since
 * the gate's screen may close during a wait, the continuations go through a guard on the host and
 * a pointer to the gate's life token.
 */
#include "features/session/SessionAccessGate.h"

#include "features/session/OwnerLockController.h"
#include "features/session/OwnerPinSetup.h"
#include "varnoq_l10n/AppLocalizations.h"

#include "core/UiThread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace varnoq {

SessionAccessGate::SessionAccessGate(SheetHost& host, OwnerPinServices services, Inputs inputs)
    : _host(host)
    , _services(std::move(services))
    , _inputs(std::move(inputs))
{
}

QFuture<bool> SessionAccessGate::requireCashierAccess(CashierPermission permission)
{
    if (!_host.mounted())
        return QtFuture::makeReadyFuture(false);
    if (_inputs.demoMode())
        return QtFuture::makeReadyFuture(true);
    const CashierAccess access = _inputs.cashierAccess ? _inputs.cashierAccess() : CashierAccess();
    if (cashierGate(access, _inputs.activeOperator(), permission) == CashierGate::allowed)
        return QtFuture::makeReadyFuture(true);
    return requireOwner();
}

QFuture<bool> SessionAccessGate::requireOwner()
{
    if (!_host.mounted())
        return QtFuture::makeReadyFuture(false);
    if (_inputs.demoMode())
        return QtFuture::makeReadyFuture(true);
    const auto op = _inputs.activeOperator();
    if (op && op->isOwner())
        return QtFuture::makeReadyFuture(true);
    // The asking screen (and with it this gate and its host) may close
    // during the read: then the answer is no and nothing of it is touched.
    const SheetHostGuard guard(_host);
    const QPointer<QObject> alive(_life.get());
    return _services.dao()
        .ownerLockOnce()
        .then(uiThread(),
            [this, guard, alive](const std::optional<OwnerLockRow>& lock) -> QFuture<bool> {
                // Both must still be there: the host for the message, and the gate because
                // showOwnerLockSheet is called on `this` below.
                SheetHost* host = alive ? guard.get() : nullptr;
                if (!host)
                    return QtFuture::makeReadyFuture(false);
                if (!lock) {
                    if (host->mounted())
                        host->showSnackBar(lookupAppLocalizations(QStringLiteral("id"))->gateNoOwnerPin(), false);
                    return QtFuture::makeReadyFuture(false);
                }
                if (!host->mounted())
                    return QtFuture::makeReadyFuture(false);
                // A sheet closed without approval gives none, which counts as a no. The lambda
                // captures nothing, so it can run on the application object after the gate is
                // gone.
                return showOwnerLockSheet().then(
                    QCoreApplication::instance(), [](const std::optional<bool>& approved) { return approved.value_or(false); });
            })
        .unwrap();
}

QFuture<std::optional<bool>> SessionAccessGate::showOwnerLockSheet()
{
    const SheetHostGuard guard(_host);
    const OwnerPinServices services = _services;
    auto* controller = new OwnerLockController(services, [guard, services](const std::optional<QString>& ownerName) {
        SheetHost* host = guard.get();
        return host ? resetOwnerPin(*host, services, ownerName) : QtFuture::makeReadyFuture(false);
    });
    controller->load();
    // The continuation holds the guard and the controller but not `this`, so the gate may go while
    // the sheet is open.
    return _host.showSheet(sessionQml(QStringLiteral("OwnerLockSheet.qml")), controller)
        .then(uiThread(), [guard, controller](QFuture<QVariant> done) -> std::optional<bool> {
            if (SheetHost* host = guard.get())
                host->release(controller);
            else // the host went with its screen; the sheet may still slide away
                QTimer::singleShot(1000, controller, &QObject::deleteLater);
            // result() rethrows a failure of the sheet's future; that ends as none, the same as an
            // invalid or false result.
            try {
                const QVariant result = done.result();
                if (result.isValid() && result.toBool())
                    return true;
            } catch (...) {
            }
            return std::nullopt;
        });
}

} // namespace varnoq
