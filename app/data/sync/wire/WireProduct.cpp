/*
 * Converts one product to and from JSON. Reading is strict about the price, lenient about the
 * optional fields, and fills in missing flags with the same defaults as the struct members.
 */
#include "data/sync/wire/WireProduct.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireProduct::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = WireJson::writeText(id);
    json["name"] = WireJson::writeText(name);
    json["barcode"] = WireJson::writeOptionalText(barcode);
    json["price"] = static_cast<std::int64_t>(price);
    json["costPrice"] = WireJson::writeOptionalInt(costPrice);
    json["categoryId"] = WireJson::writeOptionalText(categoryId);
    json["imageKey"] = WireJson::writeOptionalText(imageKey);
    json["tracked"] = tracked;
    json["soldOut"] = soldOut;
    json["active"] = active;
    json["hlc"] = WireJson::writeText(hlc);
    return json;
}

WireProduct WireProduct::fromJson(const nlohmann::ordered_json& json)
{
    WireProduct record;
    record.id = WireJson::requiredText(json, "id");
    record.name = WireJson::requiredText(json, "name");
    record.barcode = WireJson::optionalText(json, "barcode");
    // A missing price or one sent as the text "12" throws; a costPrice of the wrong type just
    // reads as absent.
    record.price = WireJson::requiredInt(json, "price");
    record.costPrice = WireJson::optionalInt(json, "costPrice");
    record.categoryId = WireJson::optionalText(json, "categoryId");
    record.imageKey = WireJson::optionalText(json, "imageKey");
    // The defaults differ on purpose of meaning: without any flags a product reads as untracked,
    // not sold out and active. The text "true" does not count as true.
    record.tracked = WireJson::flagDefaultFalse(json, "tracked");
    record.soldOut = WireJson::flagDefaultFalse(json, "soldOut");
    record.active = WireJson::flagDefaultTrue(json, "active");
    record.hlc = WireJson::requiredText(json, "hlc");
    return record;
}

} // namespace varnoq
