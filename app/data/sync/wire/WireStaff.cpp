/*
 * Converts one staff member to and from JSON.
 */
#include "data/sync/wire/WireStaff.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireStaff::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = WireJson::writeText(id);
    json["name"] = WireJson::writeText(name);
    // Staff without a PIN verifier send null here, while the owner lock record requires its
    // verifier.
    json["pinVerifier"] = WireJson::writeOptionalText(pinVerifier);
    json["active"] = active;
    json["hlc"] = WireJson::writeText(hlc);
    return json;
}

WireStaff WireStaff::fromJson(const nlohmann::ordered_json& json)
{
    WireStaff record;
    record.id = WireJson::requiredText(json, "id");
    record.name = WireJson::requiredText(json, "name");
    record.pinVerifier = WireJson::optionalText(json, "pinVerifier");
    // A missing flag reads as active, so staff become inactive only through an explicit false.
    record.active = WireJson::flagDefaultTrue(json, "active");
    record.hlc = WireJson::requiredText(json, "hlc");
    return record;
}

} // namespace varnoq
