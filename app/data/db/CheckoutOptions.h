#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// The optional values of PosDao::checkout:
//   dao.checkout(0, lines, "cash", 50000, std::nullopt, "Ani",
//                {.orderType = "take_away", .tableLabel = "5"});
struct CheckoutOptions
{
    // The sale's id; a new one when none is given.
    std::optional<QString> saleId = std::nullopt;
    QString orderType = QStringLiteral("dine_in");
    std::optional<QString> tableLabel = std::nullopt;
    std::optional<QString> note = std::nullopt;
};

} // namespace varnoq
