/*
 * Converts permissions to their stored names and back. The reverse lookup compares the text with
 * each nameOf() result, so the switch is the one place where names are spelled.
 */
#include "core/CashierPermission.h"

namespace varnoq {

QString nameOf(CashierPermission permission)
{
    switch (permission) {
    case CashierPermission::discount:
        return QStringLiteral("discount");
    case CashierPermission::voidSale:
        return QStringLiteral("voidSale");
    case CashierPermission::stock:
        return QStringLiteral("stock");
    case CashierPermission::catalog:
        return QStringLiteral("catalog");
    case CashierPermission::profit:
        return QStringLiteral("profit");
    case CashierPermission::summary:
        return QStringLiteral("summary");
    case CashierPermission::settings:
        return QStringLiteral("settings");
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // about an unhandled permission.
    return {};
}

std::optional<CashierPermission> cashierPermissionNamed(QStringView name)
{
    for (CashierPermission permission : allCashierPermissions) {
        if (name == nameOf(permission))
            return permission;
    }
    return std::nullopt;
}

} // namespace varnoq
