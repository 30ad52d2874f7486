#pragma once

#include "core/CashierPermission.h"

#include <QFuture>

namespace varnoq {

// The two gates in front of every protected action. Each answers yes or no;
// the caller goes on only on yes and shows nothing on no (any message comes
// from the gate itself). Screens hold this interface so that tests can answer
// as they like.
class AccessGate {
public:
    virtual ~AccessGate() = default;
    virtual QFuture<bool> requireCashierAccess(CashierPermission permission) = 0;
    virtual QFuture<bool> requireOwner() = 0;
};

} // namespace varnoq
