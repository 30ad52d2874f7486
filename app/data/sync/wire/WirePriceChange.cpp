/*
 * Converts one price change to and from JSON, with both the old and the new amounts in the same
 * record. The selling prices are required numbers, while the costs may each be unknown.
 */
#include "data/sync/wire/WirePriceChange.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WirePriceChange::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = WireJson::writeText(id);
    json["productId"] = WireJson::writeText(productId);
    json["priceFrom"] = static_cast<std::int64_t>(priceFrom);
    json["priceTo"] = static_cast<std::int64_t>(priceTo);
    // Each cost is nullable on its own: a first known cost goes out as costFrom null and costTo
    // 2500.
    json["costFrom"] = WireJson::writeOptionalInt(costFrom);
    json["costTo"] = WireJson::writeOptionalInt(costTo);
    json["staffId"] = WireJson::writeOptionalText(staffId);
    json["staffName"] = WireJson::writeText(staffName);
    json["at"] = WireJson::writeText(at);
    return json;
}

WirePriceChange WirePriceChange::fromJson(const nlohmann::ordered_json& json)
{
    WirePriceChange record;
    record.id = WireJson::requiredText(json, "id");
    record.productId = WireJson::requiredText(json, "productId");
    record.priceFrom = WireJson::requiredInt(json, "priceFrom");
    record.priceTo = WireJson::requiredInt(json, "priceTo");
    record.costFrom = WireJson::optionalInt(json, "costFrom");
    record.costTo = WireJson::optionalInt(json, "costTo");
    // staffId may be absent while staffName is still required, so a change can name a person
    // without pointing to a staff record.
    record.staffId = WireJson::optionalText(json, "staffId");
    record.staffName = WireJson::requiredText(json, "staffName");
    record.at = WireJson::requiredText(json, "at");
    return record;
}

} // namespace varnoq
