#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// One row that the server has accepted in a push: its kind, its id (the
// profile and the owner lock have the single id 1 and need none) and, for
// the editable records, the clock text that was pushed.
struct PushedRow
{
    enum class Kind {
        profile,
        category,
        ownerLock,
        product,
        priceChange,
        staff,
        sale,
        saleVoid,
        incoming,
        opname,
        movement,
    };

    Kind kind;
    QString id;
    std::optional<QString> hlc = std::nullopt;

    bool operator==(const PushedRow&) const = default;
};

} // namespace varnoq
