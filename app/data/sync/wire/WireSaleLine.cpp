/*
 * Converts one sale line to and from JSON for the items array of WireSale.
 */
#include "data/sync/wire/WireSaleLine.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireSaleLine::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["productId"] = WireJson::writeText(productId);
    json["name"] = WireJson::writeText(name);
    json["price"] = static_cast<std::int64_t>(price);
    // An unknown cost is written as null, which keeps it distinct from a cost of 0.
    json["cost"] = WireJson::writeOptionalInt(cost);
    json["quantity"] = static_cast<std::int64_t>(quantity);
    return json;
}

// Price and quantity must be readable numbers, as the sale total is built from them; one line
// without a quantity makes the whole sale throw.
WireSaleLine WireSaleLine::fromJson(const nlohmann::ordered_json& json)
{
    WireSaleLine record;
    record.productId = WireJson::requiredText(json, "productId");
    record.name = WireJson::requiredText(json, "name");
    record.price = WireJson::requiredInt(json, "price");
    record.cost = WireJson::optionalInt(json, "cost");
    record.quantity = WireJson::requiredInt(json, "quantity");
    return record;
}

} // namespace varnoq
