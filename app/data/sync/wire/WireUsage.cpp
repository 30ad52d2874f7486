/*
 * Converts the till and staff counts of a store to and from JSON.
 */
#include "data/sync/wire/WireUsage.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireUsage::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["tills"] = static_cast<std::int64_t>(tills);
    json["staff"] = static_cast<std::int64_t>(staff);
    return json;
}

// Both counts are required; if either is unreadable this throws and no half-filled record is
// returned.
WireUsage WireUsage::fromJson(const nlohmann::ordered_json& json)
{
    WireUsage record;
    record.tills = WireJson::requiredInt(json, "tills");
    record.staff = WireJson::requiredInt(json, "staff");
    return record;
}

} // namespace varnoq
