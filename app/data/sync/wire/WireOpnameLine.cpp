/*
 * Converts one counted product to and from JSON for the lines array of WireOpname.
 */
#include "data/sync/wire/WireOpnameLine.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireOpnameLine::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["productId"] = WireJson::writeText(productId);
    json["counted"] = static_cast<std::int64_t>(counted);
    json["quantity"] = static_cast<std::int64_t>(quantity);
    return json;
}

// Both numbers are required, with no fallback to the 0 of the member defaults; a fraction is
// dropped, so a counted of 4.5 reads as 4.
WireOpnameLine WireOpnameLine::fromJson(const nlohmann::ordered_json& json)
{
    WireOpnameLine record;
    record.productId = WireJson::requiredText(json, "productId");
    record.counted = WireJson::requiredInt(json, "counted");
    record.quantity = WireJson::requiredInt(json, "quantity");
    return record;
}

} // namespace varnoq
