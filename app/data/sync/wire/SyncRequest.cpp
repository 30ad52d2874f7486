/*
 * Builds the JSON body of a sync exchange, with each push item writing its own tagged object.
 */
#include "data/sync/wire/SyncRequest.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json SyncRequest::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["protocolVersion"] = protocolVersion;
    if (epoch)
        json["epoch"] = WireJson::writeText(*epoch);
    json["cursor"] = static_cast<std::int64_t>(cursor);
    // Created before the loop so that an empty push list is still sent as [].
    json["push"] = nlohmann::ordered_json::array();
    for (const PushItem& item : push)
        json["push"].push_back(item.toJson());
    if (bootstrap)
        json["bootstrap"] = true;
    return json;
}

} // namespace varnoq
