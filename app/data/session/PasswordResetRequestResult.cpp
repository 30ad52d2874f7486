/*
 * Reads the reply of a password reset request, whose only kept field may be absent.
 */
#include "data/session/PasswordResetRequestResult.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

PasswordResetRequestResult PasswordResetRequestResult::fromJson(const nlohmann::ordered_json& json)
{
    PasswordResetRequestResult result;
    result.devCode = WireJson::optionalText(json, "devCode");
    return result;
}

} // namespace varnoq
