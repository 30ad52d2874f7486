/*
 * Converts the owner lock record, which is made of required texts only, to and from JSON.
 */
#include "data/sync/wire/WireOwnerLock.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireOwnerLock::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["ownerName"] = WireJson::writeText(ownerName);
    json["pinVerifier"] = WireJson::writeText(pinVerifier);
    json["hlc"] = WireJson::writeText(hlc);
    return json;
}

// With no number to read, an empty object does not throw here: each missing text comes back as the
// word "null".
WireOwnerLock WireOwnerLock::fromJson(const nlohmann::ordered_json& json)
{
    WireOwnerLock record;
    record.ownerName = WireJson::requiredText(json, "ownerName");
    record.pinVerifier = WireJson::requiredText(json, "pinVerifier");
    record.hlc = WireJson::requiredText(json, "hlc");
    return record;
}

} // namespace varnoq
