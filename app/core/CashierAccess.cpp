/*
 * Keeps the cashier permissions as bits of one number, converts them to and from joined names, and
 * decides whether an action or a page is open to the current operator. Parsing and listing both
 * walk allCashierPermissions, so the encoded order does not depend on the order of the text read.
 * The owner's answer never looks at the bits.
 */
#include "core/CashierAccess.h"

#include <bit>

namespace varnoq {

CashierAccess CashierAccess::parse(const std::optional<QString>& text)
{
    CashierAccess access;
    if (!text || text->isEmpty())
        return access;
    // "settings,discount,discount" sets bits 6 and 0, and encode() then gives "discount,settings".
    const QStringList pieces = text->split(u',');
    for (CashierPermission permission : allCashierPermissions) {
        if (pieces.contains(nameOf(permission)))
            access._bits |= bitOf(permission);
    }
    return access;
}

QString CashierAccess::encode() const
{
    QStringList names;
    for (CashierPermission permission : permissions())
        names.append(nameOf(permission));
    return names.join(u',');
}

bool CashierAccess::has(CashierPermission permission) const
{
    return (_bits & bitOf(permission)) != 0;
}

CashierAccess CashierAccess::withPermission(CashierPermission permission, bool granted) const
{
    CashierAccess copy = *this;
    if (granted)
        copy._bits |= bitOf(permission);
    else
        copy._bits &= ~bitOf(permission);
    return copy;
}

int CashierAccess::count() const
{
    return std::popcount(_bits);
}

QList<CashierPermission> CashierAccess::permissions() const
{
    QList<CashierPermission> granted;
    for (CashierPermission permission : allCashierPermissions) {
        if (has(permission))
            granted.append(permission);
    }
    return granted;
}

CashierGate cashierGate(const CashierAccess& access, const std::optional<ActiveOperator>& activeOperator,
    CashierPermission permission)
{
    if (!activeOperator)
        return CashierGate::ownerRequired;
    if (activeOperator->isOwner())
        return CashierGate::allowed;
    return access.has(permission) ? CashierGate::allowed : CashierGate::ownerRequired;
}

bool cashierPageVisible(const CashierAccess& access, const std::optional<ActiveOperator>& activeOperator,
    bool operatorLoaded, bool ownerLockAbsent, CashierPermission permission)
{
    if (!operatorLoaded)
        return false;
    if (!activeOperator)
        return ownerLockAbsent;
    if (activeOperator->isOwner())
        return true;
    if (access.has(permission))
        return true;
    // This exception is for showing the page only: for the same cashier cashierGate() still
    // answers ownerRequired.
    return permission == CashierPermission::settings && ownerLockAbsent;
}

} // namespace varnoq
