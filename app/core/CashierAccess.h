#pragma once

#include "core/ActiveOperator.h"
#include "core/CashierPermission.h"

#include <QList>
#include <optional>

namespace varnoq {

// The set of permissions granted to cashiers on this store; empty when the
// store meta "cashierAccess" is absent. Immutable.
class CashierAccess {
public:
    CashierAccess() = default;

    // Absent or empty text gives the empty set; otherwise each exact name
    // between "," grants its permission (no trimming; unknown names ignored).
    static CashierAccess parse(const std::optional<QString>& text);
    // The granted names in permission order joined by ",": "discount,settings".
    QString encode() const;

    bool has(CashierPermission permission) const;
    // A copy with the permission added (granted) or removed.
    CashierAccess withPermission(CashierPermission permission, bool granted) const;
    int count() const;
    // The granted permissions in permission order.
    QList<CashierPermission> permissions() const;

    friend bool operator==(const CashierAccess&, const CashierAccess&) = default;

private:
    static unsigned bitOf(CashierPermission permission) { return 1u << static_cast<unsigned>(permission); }

    unsigned _bits = 0;
};

// The answer of the access gate for a guarded action.
enum class CashierGate { allowed, ownerRequired };

// Nobody signed in: the owner is required; the owner: allowed; a cashier:
// allowed only with the permission.
CashierGate cashierGate(const CashierAccess& access, const std::optional<ActiveOperator>& activeOperator,
    CashierPermission permission);

// Whether the home shell shows the page guarded by `permission`. Hidden until
// the active operator has loaded; with nobody signed in shown only in a store
// known to have no owner lock; always for the owner; for a cashier with the
// permission, or for the settings page in a store without an owner lock.
bool cashierPageVisible(const CashierAccess& access, const std::optional<ActiveOperator>& activeOperator,
    bool operatorLoaded, bool ownerLockAbsent, CashierPermission permission);

} // namespace varnoq
