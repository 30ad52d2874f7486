/*
 * Reads the reply of a registration; a missing development code leaves the field empty.
 */
#include "data/session/RegisterResult.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

RegisterResult RegisterResult::fromJson(const nlohmann::ordered_json& json)
{
    RegisterResult result;
    result.devCode = WireJson::optionalText(json, "devCode");
    return result;
}

} // namespace varnoq
