#pragma once

#include "data/sync/wire/PushOf.h"
#include "data/sync/wire/WireCategory.h"
#include "data/sync/wire/WireIncoming.h"
#include "data/sync/wire/WireMovement.h"
#include "data/sync/wire/WireOpname.h"
#include "data/sync/wire/WireOwnerLock.h"
#include "data/sync/wire/WirePriceChange.h"
#include "data/sync/wire/WireProduct.h"
#include "data/sync/wire/WireProfile.h"
#include "data/sync/wire/WireSale.h"
#include "data/sync/wire/WireStaff.h"
#include "data/sync/wire/WireVoid.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

namespace varnoq {

// The eleven kinds of push item, in the order a push list sends them.
using ProfilePush = PushOf<WireProfile>;
using CategoryPush = PushOf<WireCategory>;
using OwnerLockPush = PushOf<WireOwnerLock>;
using ProductPush = PushOf<WireProduct>;
using PriceChangePush = PushOf<WirePriceChange>;
using StaffPush = PushOf<WireStaff>;
using SalePush = PushOf<WireSale>;
using VoidPush = PushOf<WireVoid>;
using IncomingPush = PushOf<WireIncoming>;
using OpnamePush = PushOf<WireOpname>;
using MovementPush = PushOf<WireMovement>;

// One record sent to the cloud or received from it, tagged with its kind.
class PushItem {
public:
    using Item = std::variant<ProfilePush, CategoryPush, OwnerLockPush, ProductPush, PriceChangePush, StaffPush,
        SalePush, VoidPush, IncomingPush, OpnamePush, MovementPush>;

    template <typename Record>
    PushItem(PushOf<Record> item) // NOLINT(google-explicit-constructor): every kind is a push item
        : _item(std::move(item))
    {
    }

    // The kind text, e.g. "owner_lock".
    QString kind() const;
    // Position of the kind in the sending order (0 profile ... 10 movement).
    int kindOrder() const { return static_cast<int>(_item.index()); }
    const Item& item() const { return _item; }

    template <typename Push>
    const Push* as() const
    {
        return std::get_if<Push>(&_item);
    }

    nlohmann::ordered_json toJson() const;

    // The kind is matched exactly; an unknown kind gives none. A record value
    // that is missing or not an object reads as an empty object. Throws
    // WireFormatException when the record's required numbers are unreadable.
    static std::optional<PushItem> fromJson(const nlohmann::ordered_json& json);

    bool operator==(const PushItem&) const = default;

private:
    Item _item;
};

} // namespace varnoq
