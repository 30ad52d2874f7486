/*
 * Reads the change watch's reply: a missing or null epoch throws, while an unreadable sequence
 * number counts as 0.
 */
#include "data/sync/wire/WatchStatus.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

WatchStatus WatchStatus::fromJson(const nlohmann::ordered_json& json)
{
    WatchStatus status;
    status.epoch = WireJson::presentText(json, "epoch");
    status.serverMaxSeq = WireJson::optionalInt(json, "serverMaxSeq").value_or(0);
    return status;
}

} // namespace varnoq
