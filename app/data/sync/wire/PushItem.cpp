/*
 * Turns a tagged JSON entry into the variant alternative whose kind text it carries, and back.
 * Reading tries the record types in turn until one claims the kind. Naming and writing visit
 * whichever alternative is held, so they need no list of kinds.
 */
#include "data/sync/wire/PushItem.h"

#include "data/sync/wire/WireJson.h"

#include <string>

namespace varnoq {

namespace {

template <typename Record>
bool readAs(const std::string& kind, const nlohmann::ordered_json& json, std::optional<PushItem>& out)
{
    if (kind != PushOf<Record>::kind)
        return false;
    // The record is read where it lies (WireJson::nestedObject would copy it).
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    const nlohmann::ordered_json* record = WireJson::find(json, PushOf<Record>::objectKey);
    // With no usable record the shared empty object is read instead: a WireIncoming then gets the
    // text "null" as its id, while a WireCategory throws because sortOrder is missing.
    out = PushItem(PushOf<Record> { Record::fromJson(record != nullptr && record->is_object() ? *record : none) });
    return true;
}

} // namespace

QString PushItem::kind() const
{
    return std::visit([](const auto& push) { return QString::fromLatin1(push.kind); }, _item);
}

nlohmann::ordered_json PushItem::toJson() const
{
    return std::visit([](const auto& push) { return push.toJson(); }, _item);
}

std::optional<PushItem> PushItem::fromJson(const nlohmann::ordered_json& json)
{
    const nlohmann::ordered_json* kindValue = WireJson::find(json, "kind");
    if (kindValue == nullptr || !kindValue->is_string())
        return std::nullopt;
    const std::string& kind = kindValue->get_ref<const std::string&>();
    std::optional<PushItem> out;
    // Each call returns true once it has filled `out`, so the || chain stops there. If none
    // matches, `out` stays empty, which is the answer for an unknown kind. A new record type must
    // be added to this chain to be readable.
    readAs<WireProfile>(kind, json, out) || readAs<WireCategory>(kind, json, out)
        || readAs<WireOwnerLock>(kind, json, out) || readAs<WireProduct>(kind, json, out)
        || readAs<WirePriceChange>(kind, json, out) || readAs<WireStaff>(kind, json, out)
        || readAs<WireSale>(kind, json, out) || readAs<WireVoid>(kind, json, out)
        || readAs<WireIncoming>(kind, json, out) || readAs<WireOpname>(kind, json, out)
        || readAs<WireMovement>(kind, json, out);
    return out;
}

} // namespace varnoq
