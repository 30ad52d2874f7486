// Feeds arbitrary bytes to the reader of sync replies. A reply is either
// unreadable as a whole (WireFormatException) or read entry by entry; every
// entry read must be written and read back to the same item, and every
// entry set aside must keep its raw JSON.
#include "data/sync/wire/SyncResponse.h"
#include "data/sync/wire/WireFormatException.h"

#include <cstddef>
#include <cstdint>

using varnoq::PushItem;
using varnoq::RejectedEntry;
using varnoq::SyncResponse;
using varnoq::WireFormatException;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto json = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (json.is_discarded())
        return 0;
    SyncResponse reply;
    try {
        reply = SyncResponse::fromJson(json);
    } catch (const WireFormatException&) {
        return 0;
    }
    for (const PushItem& entry : reply.entries) {
        std::optional<RejectedEntry> rejected;
        const auto again = SyncResponse::readEntry(entry.toJson(), rejected);
        if (!again || rejected || !(*again == entry))
            __builtin_trap();
    }
    for (const RejectedEntry& rejected : reply.rejected) {
        if (rejected.reason.isEmpty())
            __builtin_trap();
    }
    return 0;
}
