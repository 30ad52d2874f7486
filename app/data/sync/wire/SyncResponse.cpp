/*
 * Reads a sync reply and sorts its pulled entries into storable items and rejected ones. Failures
 * in the reply's own required fields throw out of fromJson, while readEntry catches those of a
 * single entry and reports a reason. Two lookups by kind, one for the record's place in the entry
 * and one for the key inside it, serve both readEntry and entryIdentity, so the two agree on what
 * counts as a key.
 */
#include "data/sync/wire/SyncResponse.h"

#include "core/Hlc.h"
#include "data/sync/wire/WireFormatException.h"
#include "data/sync/wire/WireJson.h"

#include <cstring>

namespace varnoq {

namespace {

// The key a kind needs to be stored: none for the single-row records.
const char* keyOf(const std::string& kind)
{
    if (kind == WireProfile::pushKind || kind == WireOwnerLock::pushKind)
        return nullptr;
    if (kind == WireVoid::pushKind)
        return "saleId";
    return "id";
}

const char* objectKeyOf(const std::string& kind)
{
    // A kind left out of this table is treated as unknown by readEntry, even if PushItem can read
    // it. The comparison below is by content, since `kind` is a std::string.
    static const std::pair<const char*, const char*> keys[] = {
        { WireProfile::pushKind, WireProfile::pushKey },
        { WireCategory::pushKind, WireCategory::pushKey },
        { WireOwnerLock::pushKind, WireOwnerLock::pushKey },
        { WireProduct::pushKind, WireProduct::pushKey },
        { WirePriceChange::pushKind, WirePriceChange::pushKey },
        { WireStaff::pushKind, WireStaff::pushKey },
        { WireSale::pushKind, WireSale::pushKey },
        { WireVoid::pushKind, WireVoid::pushKey },
        { WireIncoming::pushKind, WireIncoming::pushKey },
        { WireOpname::pushKind, WireOpname::pushKey },
        { WireMovement::pushKind, WireMovement::pushKey },
    };
    for (const auto& [kind_, key] : keys) {
        if (kind == kind_)
            return key;
    }
    return nullptr;
}

// The clock text of an editable record, or none for an event.
std::optional<QString> pushedHlcOf(const PushItem& item)
{
    return std::visit(
        [](const auto& push) -> std::optional<QString> {
            // The test is made at compile time for each record type: WireCategory has an hlc
            // member and gives its text, WireIncoming has none and takes the other branch.
            if constexpr (requires { push.record.hlc; })
                return push.record.hlc;
            else
                return std::nullopt;
        },
        item.item());
}

} // namespace

std::optional<PushItem> SyncResponse::readEntry(const nlohmann::ordered_json& element,
    std::optional<RejectedEntry>& rejected)
{
    // Cleared first, so a reason left from an earlier call cannot be taken for this entry's.
    rejected.reset();
    if (!element.is_object()) {
        rejected = RejectedEntry { element, QString(), QStringLiteral("unreadable") };
        return std::nullopt;
    }
    const auto* kindValue = WireJson::find(element, "kind");
    if (kindValue == nullptr || !kindValue->is_string())
        return std::nullopt;
    const std::string& kind = kindValue->get_ref<const std::string&>();
    const char* objectKey = objectKeyOf(kind);
    if (objectKey == nullptr)
        return std::nullopt; // a kind this till does not know
    const QString kindText = QString::fromStdString(kind);
    // Stores a copy of the whole element, so the rejected entry stays valid after the reply's JSON
    // is gone. Returning nullopt lets callers reject and leave in one statement.
    const auto reject = [&](const char* reason) {
        rejected = RejectedEntry { element, kindText, QString::fromLatin1(reason) };
        return std::nullopt;
    };

    std::optional<PushItem> item;
    // Caught here so that one bad record costs only its own entry; an exception leaving this
    // function would make fromJson lose the whole reply.
    try {
        item = PushItem::fromJson(element);
    } catch (const WireFormatException&) {
        return reject("unreadable");
    } catch (const nlohmann::json::exception&) {
        return reject("unreadable");
    }
    if (!item)
        return std::nullopt;

    // The raw JSON is checked, not the item, because a reader using requiredText turns a missing
    // id into the text "null", which would pass for a real key. A numeric id such as 5 is refused
    // too, although textOf would have read it as "5".
    if (const char* key = keyOf(kind)) {
        const auto* record = WireJson::find(element, objectKey);
        const auto* value = record != nullptr ? WireJson::find(*record, key) : nullptr;
        if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty())
            return reject("missing_key");
    }
    // Records without a clock give none and skip this test. For a category, a missing "hlc" has
    // already become the text "null" by now and is parsed like any other text.
    if (const auto hlc = pushedHlcOf(*item); hlc && !Hlc::tryParse(*hlc))
        return reject("invalid_hlc");
    return item;
}

// A category with id "c1" gives "category", a line feed and "c1", so two versions of it share one
// identity whatever their other fields hold. An element that is not an object fails the first
// lookup and falls through to its JSON. That dump replaces invalid UTF-8, where the default
// setting would throw.
std::string SyncResponse::entryIdentity(const nlohmann::ordered_json& element)
{
    const auto* kindValue = WireJson::find(element, "kind");
    if (kindValue != nullptr && kindValue->is_string()) {
        const std::string& kind = kindValue->get_ref<const std::string&>();
        if (const char* objectKey = objectKeyOf(kind)) {
            const char* key = keyOf(kind);
            if (key == nullptr)
                return kind; // the store's single profile or owner lock
            const auto* record = WireJson::find(element, objectKey);
            const auto* value = record != nullptr ? WireJson::find(*record, key) : nullptr;
            if (value != nullptr && value->is_string() && !value->get_ref<const std::string&>().empty())
                return kind + '\n' + value->get_ref<const std::string&>();
        }
    }
    // Nothing names it: the same entry is the same JSON.
    return element.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

SyncResponse SyncResponse::fromJson(const nlohmann::ordered_json& json)
{
    SyncResponse reply;
    // Without its epoch or its time a reply cannot place what it carries:
    // the text "null" would be stored as both.
    reply.epoch = WireJson::presentText(json, "epoch");
    reply.cursor = WireJson::requiredInt(json, "cursor");
    reply.serverMaxSeq = WireJson::requiredInt(json, "serverMaxSeq");
    reply.hasMore = WireJson::flagDefaultFalse(json, "hasMore");
    reply.regressed = WireJson::flagDefaultFalse(json, "regressed");
    reply.bootstrap = WireJson::flagDefaultFalse(json, "bootstrap");
    reply.stock = WireJson::records<WireStock>(json, "stock", &WireStock::fromJson);
    // A missing or mistyped "entries" leaves both lists empty and is not an error.
    if (const auto* entries = WireJson::find(json, "entries"); entries != nullptr && entries->is_array()) {
        for (const auto& element : *entries) {
            std::optional<RejectedEntry> rejected;
            // Three outcomes: an item, a rejection, or neither. The last is an entry without a
            // text kind or of an unknown kind, and it leaves no trace in the reply.
            if (auto item = readEntry(element, rejected))
                reply.entries.push_back(std::move(*item));
            else if (rejected)
                reply.rejected.push_back(std::move(*rejected));
        }
    }
    reply.usage = WireUsage::fromJson(WireJson::requiredObject(json, "usage"));
    reply.serverTime = WireJson::presentText(json, "serverTime");
    return reply;
}

} // namespace varnoq
