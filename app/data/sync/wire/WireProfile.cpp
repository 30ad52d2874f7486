/*
 * Converts the store profile to and from JSON. The record has no id field, unlike products or
 * staff. Name, currency, business mode, tax rate and hlc are required, and the remaining texts may
 * be null.
 */
#include "data/sync/wire/WireProfile.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

// Keys come out in the order they are assigned here, and the expected JSON in the tests is
// compared as text, so moving a line changes the output.
nlohmann::ordered_json WireProfile::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = WireJson::writeText(name);
    json["currency"] = WireJson::writeText(currency);
    json["businessMode"] = WireJson::writeText(businessMode);
    json["taxRateBp"] = static_cast<std::int64_t>(taxRateBp);
    json["taxInclusive"] = taxInclusive;
    json["address"] = WireJson::writeOptionalText(address);
    json["phone"] = WireJson::writeOptionalText(phone);
    json["footer"] = WireJson::writeOptionalText(footer);
    json["logoKey"] = WireJson::writeOptionalText(logoKey);
    json["receiptLogoKey"] = WireJson::writeOptionalText(receiptLogoKey);
    json["qris"] = WireJson::writeOptionalText(qris);
    json["hlc"] = WireJson::writeText(hlc);
    return json;
}

WireProfile WireProfile::fromJson(const nlohmann::ordered_json& json)
{
    WireProfile record;
    record.name = WireJson::requiredText(json, "name");
    record.currency = WireJson::requiredText(json, "currency");
    record.businessMode = WireJson::requiredText(json, "businessMode");
    // The rate has no default on reading: a profile without a numeric taxRateBp throws, whereas a
    // missing taxInclusive simply reads as false.
    record.taxRateBp = WireJson::requiredInt(json, "taxRateBp");
    record.taxInclusive = WireJson::flagDefaultFalse(json, "taxInclusive");
    record.address = WireJson::optionalText(json, "address");
    record.phone = WireJson::optionalText(json, "phone");
    record.footer = WireJson::optionalText(json, "footer");
    record.logoKey = WireJson::optionalText(json, "logoKey");
    record.receiptLogoKey = WireJson::optionalText(json, "receiptLogoKey");
    record.qris = WireJson::optionalText(json, "qris");
    record.hlc = WireJson::requiredText(json, "hlc");
    return record;
}

} // namespace varnoq
