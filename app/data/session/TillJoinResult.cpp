/*
 * Reads the reply to joining a till to a store. The store id and till token must be texts that are
 * not empty, while a missing store name or currency gets a default.
 */
#include "data/session/TillJoinResult.h"

#include "data/session/SessionJson.h"
#include "data/sync/wire/WireJson.h"

namespace varnoq {

TillJoinResult TillJoinResult::fromJson(const nlohmann::ordered_json& json)
{
    TillJoinResult result;
    result.storeId = SessionJson::requiredId(json, "storeId");
    result.storeName = WireJson::textOr(json, "storeName", QString());
    result.businessMode = WireJson::requiredText(json, "businessMode");
    result.currency = WireJson::textOr(json, "currency", QStringLiteral("IDR"));
    result.epoch = WireJson::requiredText(json, "epoch");
    result.usage = WireUsage::fromJson(WireJson::requiredObject(json, "usage"));
    result.tillToken = SessionJson::requiredId(json, "tillToken");
    const std::optional<QString> tillId = WireJson::optionalText(WireJson::nestedObject(json, "till"), "id");
    // A missing or blank till id does not fail the join. Trimming serves the test only: an
    // accepted id is kept with its blanks.
    if (tillId && !tillId->trimmed().isEmpty())
        result.tillId = tillId;
    return result;
}

} // namespace varnoq
