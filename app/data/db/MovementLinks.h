#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// The optional columns of one stock movement written by PosDao: the sale,
// goods receipt or stock count it belongs to, its note (trimmed, none when
// blank) and its time (now when none is given).
struct MovementLinks
{
    std::optional<QString> saleId = std::nullopt;
    std::optional<QString> incomingId = std::nullopt;
    std::optional<QString> opnameId = std::nullopt;
    std::optional<QString> note = std::nullopt;
    std::optional<QString> at = std::nullopt;
};

} // namespace varnoq
