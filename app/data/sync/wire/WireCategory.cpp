/*
 * Converts one category to and from JSON, throwing on reading when the sort order is not a usable
 * number.
 */
#include "data/sync/wire/WireCategory.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireCategory::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = WireJson::writeText(id);
    json["name"] = WireJson::writeText(name);
    json["sortOrder"] = static_cast<std::int64_t>(sortOrder);
    json["active"] = active;
    json["hlc"] = WireJson::writeText(hlc);
    return json;
}

WireCategory WireCategory::fromJson(const nlohmann::ordered_json& json)
{
    WireCategory record;
    // A missing text becomes "null" and does not throw, so SyncResponse::readEntry checks the raw
    // id itself.
    record.id = WireJson::requiredText(json, "id");
    record.name = WireJson::requiredText(json, "name");
    record.sortOrder = WireJson::requiredInt(json, "sortOrder");
    // Only a literal false deactivates: a missing value, null or 0 reads as active.
    record.active = WireJson::flagDefaultTrue(json, "active");
    record.hlc = WireJson::requiredText(json, "hlc");
    return record;
}

} // namespace varnoq
