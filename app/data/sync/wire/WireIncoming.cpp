/*
 * Converts one goods receipt to and from JSON; it has no required number, so missing fields do not
 * throw.
 */
#include "data/sync/wire/WireIncoming.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireIncoming::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = WireJson::writeText(id);
    // None is written as null with its key kept, and optionalText reads null back as none, so the
    // round trip preserves it.
    json["supplier"] = WireJson::writeOptionalText(supplier);
    json["note"] = WireJson::writeOptionalText(note);
    json["at"] = WireJson::writeText(at);
    return json;
}

WireIncoming WireIncoming::fromJson(const nlohmann::ordered_json& json)
{
    WireIncoming record;
    record.id = WireJson::requiredText(json, "id");
    record.supplier = WireJson::optionalText(json, "supplier");
    record.note = WireJson::optionalText(json, "note");
    record.at = WireJson::requiredText(json, "at");
    return record;
}

} // namespace varnoq
