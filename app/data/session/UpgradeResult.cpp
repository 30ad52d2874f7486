/*
 * Reads a store-creation reply; a usage object is parsed just for its checks and its value
 * dropped, before the id is taken.
 */
#include "data/session/UpgradeResult.h"

#include "data/session/SessionJson.h"
#include "data/sync/wire/WireJson.h"
#include "data/sync/wire/WireUsage.h"

namespace varnoq {

UpgradeResult UpgradeResult::fromJson(const nlohmann::ordered_json& json)
{
    if (const auto* usage = WireJson::find(json, "usage"); usage != nullptr && usage->is_object())
        WireUsage::fromJson(*usage);
    return UpgradeResult { SessionJson::requiredId(json, "storeId") };
}

} // namespace varnoq
