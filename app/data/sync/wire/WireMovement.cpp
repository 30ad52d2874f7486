/*
 * Converts one stock movement between the C++ record and its JSON object. The two directions
 * mirror each other key by key, so a key renamed in one must be renamed in the other or the value
 * is lost on the round trip.
 */
#include "data/sync/wire/WireMovement.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

// ordered_json keeps insertion order, so the order of these assignments is the key order of the
// output.
nlohmann::ordered_json WireMovement::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = WireJson::writeText(id);
    json["productId"] = WireJson::writeText(productId);
    json["quantity"] = static_cast<std::int64_t>(quantity);
    json["reason"] = WireJson::writeText(reason);
    // Absent links are written as explicit nulls: a sale movement has saleId set, incomingId and
    // opnameId null.
    json["saleId"] = WireJson::writeOptionalText(saleId);
    json["incomingId"] = WireJson::writeOptionalText(incomingId);
    json["opnameId"] = WireJson::writeOptionalText(opnameId);
    json["note"] = WireJson::writeOptionalText(note);
    json["at"] = WireJson::writeText(at);
    return json;
}

WireMovement WireMovement::fromJson(const nlohmann::ordered_json& json)
{
    WireMovement record;
    record.id = WireJson::requiredText(json, "id");
    record.productId = WireJson::requiredText(json, "productId");
    record.quantity = WireJson::requiredInt(json, "quantity");
    record.reason = WireJson::requiredText(json, "reason");
    record.saleId = WireJson::optionalText(json, "saleId");
    record.incomingId = WireJson::optionalText(json, "incomingId");
    record.opnameId = WireJson::optionalText(json, "opnameId");
    record.note = WireJson::optionalText(json, "note");
    record.at = WireJson::requiredText(json, "at");
    return record;
}

} // namespace varnoq
