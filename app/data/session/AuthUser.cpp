/*
 * Reads the contact fields as optional texts; SessionApi hands over the nested "user" object of a
 * reply, not the reply itself.
 */
#include "data/session/AuthUser.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

AuthUser AuthUser::fromJson(const nlohmann::ordered_json& json)
{
    AuthUser result;
    result.phone = WireJson::optionalText(json, "phone");
    result.email = WireJson::optionalText(json, "email");
    result.phoneVerifiedAt = WireJson::optionalText(json, "phoneVerifiedAt");
    result.emailVerifiedAt = WireJson::optionalText(json, "emailVerifiedAt");
    return result;
}

} // namespace varnoq
