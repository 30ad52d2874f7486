/*
 * Converts the void of a sale to and from JSON.
 */
#include "data/sync/wire/WireVoid.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireVoid::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Unlike the other optional fields in these records, an absent id leaves its key out
    // altogether and is not written as null. On reading, a missing key and a null both give no id.
    if (id)
        json["id"] = WireJson::writeText(*id);
    json["saleId"] = WireJson::writeText(saleId);
    json["reason"] = WireJson::writeText(reason);
    json["at"] = WireJson::writeText(at);
    return json;
}

WireVoid WireVoid::fromJson(const nlohmann::ordered_json& json)
{
    WireVoid record;
    record.id = WireJson::optionalText(json, "id");
    record.saleId = WireJson::requiredText(json, "saleId");
    record.reason = WireJson::requiredText(json, "reason");
    record.at = WireJson::requiredText(json, "at");
    return record;
}

} // namespace varnoq
