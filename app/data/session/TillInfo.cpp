/*
 * Reads one till from its JSON object; the id must be a text that is not empty, while the
 * last-seen and revocation times may be absent.
 */
#include "data/session/TillInfo.h"

#include "data/session/SessionJson.h"
#include "data/sync/wire/WireJson.h"

namespace varnoq {

TillInfo TillInfo::fromJson(const nlohmann::ordered_json& json)
{
    TillInfo result;
    result.id = SessionJson::requiredId(json, "id");
    result.name = WireJson::requiredText(json, "name");
    result.lastSeenAt = WireJson::optionalText(json, "lastSeenAt");
    result.revokedAt = WireJson::optionalText(json, "revokedAt");
    return result;
}

} // namespace varnoq
