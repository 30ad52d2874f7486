#include "data/sync/wire/SyncResponse.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

SyncResponse SyncResponse::fromJson(const nlohmann::ordered_json& json)
{
    SyncResponse reply;
    reply.epoch = WireJson::requiredText(json, "epoch");
    reply.cursor = WireJson::requiredInt(json, "cursor");
    reply.serverMaxSeq = WireJson::requiredInt(json, "serverMaxSeq");
    reply.hasMore = WireJson::flagDefaultFalse(json, "hasMore");
    reply.regressed = WireJson::flagDefaultFalse(json, "regressed");
    reply.bootstrap = WireJson::flagDefaultFalse(json, "bootstrap");
    reply.stock = WireJson::records<WireStock>(json, "stock", &WireStock::fromJson);
    if (const auto* entries = WireJson::find(json, "entries"); entries != nullptr && entries->is_array()) {
        for (const auto& element : *entries) {
            if (!element.is_object())
                continue;
            if (auto item = PushItem::fromJson(element))
                reply.entries.push_back(std::move(*item));
        }
    }
    reply.usage = WireUsage::fromJson(WireJson::requiredObject(json, "usage"));
    reply.serverTime = WireJson::requiredText(json, "serverTime");
    return reply;
}

} // namespace varnoq
