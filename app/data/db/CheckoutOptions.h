#pragma once

#include <QString>

#include <functional>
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
    // A local note rewritten in the sale's own transaction, so that the note
    // and the sale are stored together or not at all (the open cart losing
    // the lines it sold). `edit` gets the stored text (none when absent) and
    // gives the text to store, or none to leave the note as it is; it runs
    // on the store's worker, so it reads only what it captured.
    std::optional<QString> noteKey = std::nullopt;
    std::function<std::optional<QString>(const std::optional<QString>&)> noteEdit = {};
};

} // namespace varnoq
