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
    EXPECT_EQ(SyncRequest {}.toJson().dump(), R"({"protocolVersion":2,"cursor":0,"push":[]})");
}

TEST(SyncRequest, EpochBootstrapAndPushInTheirPlaces)
{
    SyncRequest request;
    request.epoch = QString("7");
    request.cursor = 42;
    request.bootstrap = true;
    EXPECT_EQ(request.toJson().dump(), R"({"protocolVersion":2,"epoch":"7","cursor":42,"push":[],"bootstrap":true})");

    request.bootstrap = false;
    request.push = { StaffPush { WireStaff { "s1", "Budi", std::nullopt, false, "h" } },
        VoidPush { WireVoid { std::nullopt, "x", "r", "t" } } };
    EXPECT_EQ(request.toJson().dump(),
        R"({"protocolVersion":2,"epoch":"7","cursor":42,"push":[)"
        R"({"kind":"staff","staff":{"id":"s1","name":"Budi","pinVerifier":null,"active":false,"hlc":"h"}},)"
        R"({"kind":"void","void":{"saleId":"x","reason":"r","at":"t"}}]})");
}

const char* const fullReply = R"({
  "epoch": "ep1", "cursor": 12, "serverMaxSeq": 20, "hasMore": true, "regressed": false, "bootstrap": true,
  "stock": [{"productId": "p1", "quantity": 5}, 7, {"productId": "p2", "quantity": -1.5}],
  "entries": [
    {"kind": "category", "category": {"id": "c1", "name": "Makanan", "sortOrder": 1, "hlc": "h"}},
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
    EXPECT_EQ(reply.stock, (std::vector<WireStock> { { "p1", 5 }, { "p2", -1 } }));
    ASSERT_EQ(reply.entries.size(), 2u);
    EXPECT_EQ(reply.entries[0].as<CategoryPush>()->record, (WireCategory { "c1", "Makanan", 1, true, "h" }));
    EXPECT_EQ(reply.entries[1].kind(), "movement");
    EXPECT_EQ(reply.usage, (WireUsage { 2, 3 }));
    EXPECT_EQ(reply.serverTime, "2026-01-02T03:04:05.000Z");
}

TEST(SyncResponse, MinimalReplyTakesTheDefaults)
{
    const SyncResponse reply
        = SyncResponse::fromJson(Json::parse(R"({"epoch":5,"cursor":0,"serverMaxSeq":0,"usage":{"tills":1,"staff":0}})"));
    EXPECT_EQ(reply.epoch, "5");
    EXPECT_FALSE(reply.hasMore);
    EXPECT_FALSE(reply.regressed);
    EXPECT_FALSE(reply.bootstrap);
    EXPECT_TRUE(reply.stock.empty());
    EXPECT_TRUE(reply.entries.empty());
    EXPECT_EQ(reply.serverTime, "null");
}

TEST(SyncResponse, UnreadableReplies)
{
    const Json base = Json::parse(R"({"epoch":"e","cursor":1,"serverMaxSeq":1,"usage":{"tills":1,"staff":0}})");
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
    };
    const std::vector<Case> cases {
        { "noUsage", [](Json& j) { j.erase("usage"); } },
        { "usageNotObject", [](Json& j) { j["usage"] = Json::array(); } },
        { "usageWithoutTills", [](Json& j) { j["usage"].erase("tills"); } },
        { "staffAsText", [](Json& j) { j["usage"]["staff"] = "0"; } },
        { "noCursor", [](Json& j) { j.erase("cursor"); } },
        { "cursorAsText", [](Json& j) { j["cursor"] = "1"; } },
        { "nullMaxSeq", [](Json& j) { j["serverMaxSeq"] = nullptr; } },
        { "entryWithTextPrice", [](Json& j) { j["entries"] = Json::parse(R"([{"kind":"product","product":{"price":"12"}}])"); } },
        { "stockWithoutQuantity", [](Json& j) { j["stock"] = Json::parse(R"([{"productId":"p"}])"); } },
    };
    EXPECT_NO_THROW(SyncResponse::fromJson(base));
    for (const Case& c : cases) {
        Json reply = base;
        c.change(reply);
        EXPECT_THROW(SyncResponse::fromJson(reply), WireFormatException) << c.name;
    }
}

TEST(WatchStatus, ServerMaxSeqDefaultsToZero)
{
    EXPECT_EQ(WatchStatus::fromJson(Json::parse(R"({"epoch":"e","serverMaxSeq":9})")), (WatchStatus { "e", 9 }));
    EXPECT_EQ(WatchStatus::fromJson(Json::parse(R"({"epoch":"e"})")), (WatchStatus { "e", 0 }));
    EXPECT_EQ(WatchStatus::fromJson(Json::parse(R"({"epoch":"e","serverMaxSeq":"9"})")), (WatchStatus { "e", 0 }));
    EXPECT_EQ(WatchStatus::fromJson(Json::object()), (WatchStatus { "null", 0 }));
}

} // namespace
} // namespace varnoq
