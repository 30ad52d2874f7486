/*
 * Pins the JSON of the sync messages: what SyncRequest writes, and what SyncResponse and
 * WatchStatus read. Requests are compared as dumped text, so member order counts as well as
 * content. Replies are parsed from literals and read through fromJson, whose outcomes the tests
 * keep apart: a default is taken, one entry is dropped or set aside, or the whole reply is refused
 * with WireFormatException. The table tests build a fresh reply for each case, so the cases do not
 * affect one another.
 */
#include "data/sync/wire/SyncRequest.h"
#include "data/sync/wire/SyncResponse.h"
#include "data/sync/wire/WatchStatus.h"
#include "data/sync/wire/WireFormatException.h"

#include "data/api/tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace varnoq {
namespace {

using Json = nlohmann::ordered_json;

TEST(SyncRequest, TheFirstRequestHasNoEpochAndCursorZero)
{
    // No epoch gives no "epoch" member at all, not a null one, and a false bootstrap is left out
    // too. An empty push list is still written as [].
    EXPECT_EQ(SyncRequest {}.toJson().dump(), R"({"protocolVersion":2,"cursor":0,"push":[]})");
}

TEST(SyncRequest, EpochBootstrapAndPushInTheirPlaces)
{
    SyncRequest request;
    request.epoch = QString("7");
    request.cursor = 42;
    request.bootstrap = true;
    // The epoch goes between protocolVersion and cursor, and bootstrap after push. Json here is
    // ordered_json, which dumps members in the order they were added, so adding them in another
    // order in toJson breaks this comparison.
    EXPECT_EQ(request.toJson().dump(), R"({"protocolVersion":2,"epoch":"7","cursor":42,"push":[],"bootstrap":true})");

    // Back to false, the flag must vanish from the text again instead of being written as false.
    request.bootstrap = false;
    // Both records leave an optional value empty, and the two are written differently: the staff
    // record's becomes "pinVerifier":null, while the void's missing id leaves no "id" member.
    request.push = { StaffPush { WireStaff { "s1", "Budi", std::nullopt, false, "h" } },
        VoidPush { WireVoid { std::nullopt, "x", "r", "t" } } };
    EXPECT_EQ(request.toJson().dump(),
        R"({"protocolVersion":2,"epoch":"7","cursor":42,"push":[)"
        R"({"kind":"staff","staff":{"id":"s1","name":"Budi","pinVerifier":null,"active":false,"hlc":"h"}},)"
        R"({"kind":"void","void":{"saleId":"x","reason":"r","at":"t"}}]})");
}

// Mixes good and odd elements on purpose. The 7 in stock is no object, "Product" differs from a
// known kind only by its capital, "recipe" is a kind the reader does not know, and "junk" is no
// object. Of the five entries two are read, two are dropped and one is rejected.
const char* const fullReply = R"({
  "epoch": "ep1", "cursor": 12, "serverMaxSeq": 20, "hasMore": true, "regressed": false, "bootstrap": true,
  "stock": [{"productId": "p1", "quantity": 5}, 7, {"productId": "p2", "quantity": -1.5}],
  "entries": [
    {"kind": "category", "category": {"id": "c1", "name": "Makanan", "sortOrder": 1, "hlc": "1700000000000-00000-0000000a"}},
    {"kind": "Product", "product": {"id": "x", "price": 1}},
    {"kind": "recipe", "recipe": {}},
    "junk",
    {"kind": "movement", "movement": {"id": "m1", "productId": "p1", "quantity": 5, "reason": "open", "at": "t"}}
  ],
  "usage": {"tills": 2, "staff": 3},
  "serverTime": "2026-01-02T03:04:05.000Z"
})";

TEST(SyncResponse, ReadsAFullReplyDroppingUnknownEntries)
{
    const SyncResponse reply = SyncResponse::fromJson(Json::parse(fullReply));
    EXPECT_EQ(reply.epoch, "ep1");
    EXPECT_EQ(reply.cursor, 12);
    EXPECT_EQ(reply.serverMaxSeq, 20);
    EXPECT_TRUE(reply.hasMore);
    EXPECT_FALSE(reply.regressed);
    EXPECT_TRUE(reply.bootstrap);
    // The 7 is skipped without an error, and -1.5 is truncated toward zero to -1, not rounded down
    // to -2.
    EXPECT_EQ(reply.stock, (std::vector<WireStock> { { "p1", 5 }, { "p2", -1 } }));
    ASSERT_EQ(reply.entries.size(), 2u);
    // The reply's category has no member for the fourth value; true is what the reader fills in
    // when it is absent.
    EXPECT_EQ(reply.entries[0].as<CategoryPush>()->record,
        (WireCategory { "c1", "Makanan", 1, true, "1700000000000-00000-0000000a" }));
    // The movement is last of five in the reply but second here: entries that were read close up
    // and keep their order.
    EXPECT_EQ(reply.entries[1].kind(), "movement");
    // A value that is not an entry at all is kept aside; unknown kinds are dropped.
    ASSERT_EQ(reply.rejected.size(), 1u);
    // The raw value is kept as it came, even though it is a plain string.
    EXPECT_EQ(reply.rejected[0].raw, Json("junk"));
    EXPECT_EQ(reply.usage, (WireUsage { 2, 3 }));
    EXPECT_EQ(reply.serverTime, "2026-01-02T03:04:05.000Z");
}

TEST(SyncResponse, MinimalReplyTakesTheDefaults)
{
    const SyncResponse reply
        = SyncResponse::fromJson(Json::parse(R"({"epoch":5,"cursor":0,"serverMaxSeq":0,"usage":{"tills":1,"staff":0},)"
                                             R"("serverTime":"2026-01-02T03:04:05.000Z"})"));
    // The epoch came as the number 5 and is read as its text. The flags and both lists are absent
    // and must not make the reply unreadable.
    EXPECT_EQ(reply.epoch, "5");
    EXPECT_FALSE(reply.hasMore);
    EXPECT_FALSE(reply.regressed);
    EXPECT_FALSE(reply.bootstrap);
    EXPECT_TRUE(reply.stock.empty());
    EXPECT_TRUE(reply.entries.empty());
    EXPECT_EQ(reply.serverTime, "2026-01-02T03:04:05.000Z");
}

TEST(SyncResponse, UnreadableReplies)
{
    const Json base
        = Json::parse(R"({"epoch":"e","cursor":1,"serverMaxSeq":1,"usage":{"tills":1,"staff":0},"serverTime":"t"})");
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
    };
    // Each change breaks one member of a reply that is otherwise readable. A stock object without
    // its quantity refuses the whole reply, unlike a stock element that is no object, which is
    // only skipped.
    const std::vector<Case> cases {
        { "noUsage", [](Json& j) { j.erase("usage"); } },
        { "usageNotObject", [](Json& j) { j["usage"] = Json::array(); } },
        { "usageWithoutTills", [](Json& j) { j["usage"].erase("tills"); } },
        { "staffAsText", [](Json& j) { j["usage"]["staff"] = "0"; } },
        { "noCursor", [](Json& j) { j.erase("cursor"); } },
        { "cursorAsText", [](Json& j) { j["cursor"] = "1"; } },
        { "nullMaxSeq", [](Json& j) { j["serverMaxSeq"] = nullptr; } },
        { "stockWithoutQuantity", [](Json& j) { j["stock"] = Json::parse(R"([{"productId":"p"}])"); } },
        // Without them the text "null" would be stored as the epoch and the
        // last sync time.
        { "noEpoch", [](Json& j) { j.erase("epoch"); } },
        { "nullEpoch", [](Json& j) { j["epoch"] = nullptr; } },
        { "noServerTime", [](Json& j) { j.erase("serverTime"); } },
        { "nullServerTime", [](Json& j) { j["serverTime"] = nullptr; } },
    };
    // The unchanged reply must be readable; otherwise the throws below could come from the base
    // and not from the change under test.
    EXPECT_NO_THROW(SyncResponse::fromJson(base));
    for (const Case& c : cases) {
        // A copy for each case, so that one case's damage does not carry over into the next.
        Json reply = base;
        c.change(reply);
        EXPECT_THROW(SyncResponse::fromJson(reply), WireFormatException) << c.name;
    }
}

// Each entry is read on its own: one that cannot be stored as it is never
// makes the reply unreadable; it is kept, as received, to be set aside.
TEST(SyncResponse, EntriesThatCannotBeStoredAreSetAsideOneByOne)
{
    // A well-formed stamp. The entries below write "H" where they need it, so a case with "H"
    // fails or passes for its other members only.
    const char* const hlc = "1700000000000-00000-0a1b2c3d";
    struct Case {
        const char* name;
        std::string entry;
        const char* reason; // nullptr: read; "": dropped without a trace
    };
    // The groups show what each kind needs. Product, category, staff and profile are refused
    // without a valid hlc, while the movement, the void and the sale added below are read without
    // one. A void needs its saleId but not its own id. An id must be a non-empty string, so the
    // number 7 counts as missing.
    const std::vector<Case> cases {
        { "textPrice", R"({"kind":"product","product":{"id":"p","price":"12","hlc":"H"}})", "unreadable" },
        { "noHlc", R"({"kind":"product","product":{"id":"p","price":12}})", "invalid_hlc" },
        { "nullHlc", R"({"kind":"category","category":{"id":"c","sortOrder":1,"hlc":null}})", "invalid_hlc" },
        { "upperCaseNode", R"({"kind":"staff","staff":{"id":"s","hlc":"1700000000000-00000-0A1B2C3D"}})", "invalid_hlc" },
        { "profileWithoutHlc", R"({"kind":"profile","profile":{"name":"x","taxRateBp":0}})", "invalid_hlc" },
        { "noId", R"({"kind":"category","category":{"sortOrder":1,"hlc":"H"}})", "missing_key" },
        { "emptyId", R"({"kind":"movement","movement":{"id":"","quantity":1}})", "missing_key" },
        { "numericId", R"({"kind":"incoming","incoming":{"id":7}})", "missing_key" },
        { "voidWithoutSale", R"({"kind":"void","void":{"id":"v"}})", "missing_key" },
        { "notAnObject", R"("sale")", "unreadable" },
        { "voidWithoutId", R"({"kind":"void","void":{"saleId":"s1"}})", nullptr },
        { "ownerLock", R"({"kind":"owner_lock","ownerLock":{"ownerName":"A","hlc":"H"}})", nullptr },
        { "movement", R"({"kind":"movement","movement":{"id":"m","quantity":-1}})", nullptr },
        { "unknownKind", R"({"kind":"Sale","sale":{}})", "" },
    };
    for (const Case& c : cases) {
        std::string text = c.entry;
        // Replaces the three characters "H", quotes included. The stamp does not contain them, so
        // the search ends once the last one is replaced.
        for (auto at = text.find("\"H\""); at != std::string::npos; at = text.find("\"H\""))
            text.replace(at, 3, std::string("\"") + hlc + "\"");
        Json reply = Json::parse(
            R"({"epoch":"e","cursor":1,"serverMaxSeq":1,"usage":{"tills":1,"staff":0},"serverTime":"t"})");
        // A good sale goes before the entry under test, to show that a bad neighbour does not cost
        // the entries around it.
        reply["entries"] = Json::array({ Json::parse(R"({"kind":"sale","sale":{"id":"s0","discount":0,"taxRateBp":0,"taxMinor":0,"paid":0}})"),
            Json::parse(text) });
        SyncResponse read;
        ASSERT_NO_THROW(read = SyncResponse::fromJson(reply)) << c.name;
        // An assertion that stops the test, because the next line indexes the first entry.
        ASSERT_GE(read.entries.size(), 1u) << c.name;
        EXPECT_EQ(read.entries[0].kind(), "sale") << c.name;
        if (c.reason == nullptr) {
            EXPECT_EQ(read.entries.size(), 2u) << c.name;
            EXPECT_TRUE(read.rejected.empty()) << c.name;
        } else if (*c.reason == '\0') {
            // An unknown kind leaves nothing behind, neither an entry nor a rejected record.
            EXPECT_EQ(read.entries.size(), 1u) << c.name;
            EXPECT_TRUE(read.rejected.empty()) << c.name;
        } else {
            EXPECT_EQ(read.entries.size(), 1u) << c.name;
            ASSERT_EQ(read.rejected.size(), 1u) << c.name;
            EXPECT_EQ(read.rejected[0].reason, c.reason) << c.name;
            // The whole entry is kept, kind included, and not just the record inside it.
            EXPECT_EQ(read.rejected[0].raw, Json::parse(text)) << c.name;
        }
    }
}

TEST(WatchStatus, ServerMaxSeqDefaultsToZero)
{
    EXPECT_EQ(WatchStatus::fromJson(Json::parse(R"({"epoch":"e","serverMaxSeq":9})")), (WatchStatus { "e", 9 }));
    EXPECT_EQ(WatchStatus::fromJson(Json::parse(R"({"epoch":"e"})")), (WatchStatus { "e", 0 }));
    // A serverMaxSeq sent as text falls back to 0 here, while SyncResponse refuses a reply whose
    // serverMaxSeq is not a number. The epoch stays required in both, and null does not count as
    // one.
    EXPECT_EQ(WatchStatus::fromJson(Json::parse(R"({"epoch":"e","serverMaxSeq":"9"})")), (WatchStatus { "e", 0 }));
    EXPECT_THROW(WatchStatus::fromJson(Json::object()), WireFormatException);
    EXPECT_THROW(WatchStatus::fromJson(Json::parse(R"({"epoch":null,"serverMaxSeq":9})")), WireFormatException);
}

} // namespace
} // namespace varnoq
