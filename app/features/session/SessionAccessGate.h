#pragma once

#include "core/ActiveOperator.h"
#include "core/CashierAccess.h"
#include "features/session/AccessGate.h"
#include "features/session/OwnerPinServices.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

// The access gates of the till. Everything is read when a gate runs: demo
// mode and the signed-in owner pass at once; a cashier holding the
// permission passes the cashier gate; otherwise the owner types the owner
// PIN in the owner lock sheet, or, with no owner PIN set, a message says so
// and the answer is no.
class SessionAccessGate final : public AccessGate {
public:
    struct Inputs {
        std::function<bool()> demoMode;
        // None while nobody is signed in or the value is still loading.
        std::function<std::optional<ActiveOperator>()> activeOperator;
        // The empty set while it has no value.
        std::function<CashierAccess()> cashierAccess;
    };

    // `host` shows the sheet and the message over the asking screen and
    // must outlive every gate that runs.
    SessionAccessGate(SheetHost& host, OwnerPinServices services, Inputs inputs);
    SessionAccessGate(const SessionAccessGate&) = delete;
    SessionAccessGate& operator=(const SessionAccessGate&) = delete;

    QFuture<bool> requireCashierAccess(CashierPermission permission) override;
    QFuture<bool> requireOwner() override;

    // Opens the owner lock sheet: true on a matching PIN or a PIN reset;
    // none when closed otherwise.
    QFuture<std::optional<bool>> showOwnerLockSheet();

private:
    SheetHost& _host;
    OwnerPinServices _services;
    Inputs _inputs;
    // Lives as long as the gate: what runs after a wait touches the gate
    // and its host only while both are still there.
    std::unique_ptr<QObject> _life = std::make_unique<QObject>();
};

} // namespace varnoq
