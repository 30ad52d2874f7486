/*
 * Converts the stock of one product to and from JSON, identified by productId alone.
 */
#include "data/sync/wire/WireStock.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireStock::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["productId"] = WireJson::writeText(productId);
    json["quantity"] = static_cast<std::int64_t>(quantity);
    return json;
}

// An unreadable quantity throws, so it is not mistaken for the default stock of 0.
WireStock WireStock::fromJson(const nlohmann::ordered_json& json)
{
    WireStock record;
    record.productId = WireJson::requiredText(json, "productId");
    record.quantity = WireJson::requiredInt(json, "quantity");
    return record;
}

} // namespace varnoq
