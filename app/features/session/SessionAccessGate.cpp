#include "features/session/SessionAccessGate.h"

#include "features/session/OwnerLockController.h"
#include "features/session/OwnerPinSetup.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>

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
    SheetHost* host = &_host;
    return _services.dao()
        .ownerLockOnce()
        .then(QCoreApplication::instance(),
            [this, host](const std::optional<OwnerLockRow>& lock) -> QFuture<bool> {
                if (!lock) {
                    if (host->mounted())
                        host->showSnackBar(lookupAppLocalizations(QStringLiteral("id"))->gateNoOwnerPin(), false);
                    return QtFuture::makeReadyFuture(false);
                }
                if (!host->mounted())
                    return QtFuture::makeReadyFuture(false);
                return showOwnerLockSheet().then(
                    QCoreApplication::instance(), [](const std::optional<bool>& approved) { return approved.value_or(false); });
            })
        .unwrap();
}

QFuture<std::optional<bool>> SessionAccessGate::showOwnerLockSheet()
{
    SheetHost* host = &_host;
    const OwnerPinServices services = _services;
    auto* controller = new OwnerLockController(services, [host, services](const std::optional<QString>& ownerName) {
        return resetOwnerPin(*host, services, ownerName);
    });
    controller->load();
    return _host.showSheet(sessionQml(QStringLiteral("OwnerLockSheet.qml")), controller)
        .then(QCoreApplication::instance(), [host, controller](QFuture<QVariant> done) -> std::optional<bool> {
            host->release(controller);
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
