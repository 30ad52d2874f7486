/*
 * Takes the token from a sign-in reply, after parsing the user object and dropping the result.
 */
#include "data/session/VerifyResult.h"

#include "data/session/AuthUser.h"
#include "data/session/SessionJson.h"
#include "data/sync/wire/WireJson.h"

namespace varnoq {

VerifyResult VerifyResult::fromJson(const nlohmann::ordered_json& json)
{
    AuthUser::fromJson(WireJson::nestedObject(json, "user"));
    return VerifyResult { SessionJson::requiredId(json, "token") };
}

} // namespace varnoq
