/*
 * Reads the reply of a phone verification request, taking "code" as the method when the reply
 * names none; the remaining fields are optional, so callers must test them before use.
 */
#include "data/session/OtpRequestResult.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

OtpRequestResult OtpRequestResult::fromJson(const nlohmann::ordered_json& json)
{
    OtpRequestResult result;
    result.method = WireJson::textOr(json, "method", QStringLiteral("code"));
    result.code = WireJson::optionalText(json, "code");
    result.waLink = WireJson::optionalText(json, "waLink");
    result.waNumber = WireJson::optionalText(json, "waNumber");
    result.waMessage = WireJson::optionalText(json, "waMessage");
    result.devCode = WireJson::optionalText(json, "devCode");
    return result;
}

} // namespace varnoq
