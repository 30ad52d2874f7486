#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace varnoq {

// What a cashier may be allowed on this store, in their fixed order. Stored by name.
enum class CashierPermission { discount, voidSale, stock, catalog, profit, summary, settings };

inline constexpr std::array<CashierPermission, 7> allCashierPermissions = {CashierPermission::discount,
    CashierPermission::voidSale, CashierPermission::stock, CashierPermission::catalog, CashierPermission::profit,
    CashierPermission::summary, CashierPermission::settings};

// The stored name: "discount", "voidSale", ...
QString nameOf(CashierPermission permission);
// The permission of an exact name; nothing for any other text.
std::optional<CashierPermission> cashierPermissionNamed(QStringView name);

} // namespace varnoq
