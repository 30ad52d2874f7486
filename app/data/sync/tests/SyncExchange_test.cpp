// The sync exchange, the change watch and image transfer over real HTTP
// against the loopback cloud server.
#include "CloudTestServer.h"
#include "core/SyncException.h"
#include "data/api/ApiClient.h"
#include "data/api/tests/AwaitFuture.h"
#include "data/api/tests/TestImages.h"
#include "data/session/SessionApi.h"
#include "data/sync/wire/SyncRequest.h"
#include "data/sync/wire/SyncResponse.h"
#include "data/sync/wire/WatchStatus.h"
#include "data/sync/wire/WireFormatException.h"

#include <QElapsedTimer>
#include <QThread>
#include "data/api/tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace varnoq {
namespace {

using Json = nlohmann::ordered_json;
using test::await;
using test::failureOf;

// Sends pushes, pulls, watches and image calls through ApiClient to a CloudTestServer and checks
// both ends: the request as it arrived, the parsed reply, and what the server stored. The fixture
// sets up one store with two tills; usually tillA pushes and tillB pulls or watches. Tests build a
// SyncRequest with the small item helpers and send it through exchange() or watch(), which return
// futures, then read the result with await() or the expected error with failureOf(). Server
// switches such as setPageSize(), delayNext() or scriptNext() have to be set before the request
// they are meant to affect.
PushItem staff(const QString& id)
{
    return StaffPush { WireStaff { id, "Staf " + id, std::nullopt, true, "1700000000000-00000-00000001" } };
}

PushItem product(const QString& id)
{
    // Values are positional and must follow the field order of WireProduct; 1000 is the price.
    // Fields left empty are compared too when a test checks pulled entries against pushed ones.
    return ProductPush { WireProduct { id, "Produk " + id, std::nullopt, 1000, std::nullopt, std::nullopt,
        std::nullopt, true, false, true, "1700000000000-00000-00000001" } };
}

// The quantity is signed, so a negative one takes stock away. The product id need not belong to a
// pushed product; the bootstrap test relies on that with "p3".
PushItem movement(const QString& id, const QString& productId, qint64 quantity)
{
    return MovementPush { WireMovement { id, productId, quantity, "adjust", std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, "2026-01-02T03:04:05.000Z" } };
}

class SyncExchangeTest : public ::testing::Test {
protected:
    // The steps depend on each other: the server must run before its address is used, the owner
    // token authorises the store and both joins, and joinTill() needs the store id.
    void SetUp() override
    {
        server.start();
        api = std::make_unique<ApiClient>(server.baseUrl());
        SessionApi session(std::make_unique<ApiClient>(server.baseUrl()));
        ownerToken = server.createOwner("pemilik@warung.id", "rahasia123");
        storeId = await(session.createStore("Warung Sari", "fnb", "IDR", ownerToken)).storeId;
        tillA = await(session.joinTill(storeId, "ref-a", "Kasir A", ownerToken)).tillToken;
        tillB = await(session.joinTill(storeId, "ref-b", "Kasir B", ownerToken)).tillToken;
        // Drops the requests made during setup, so that lastRequest() in a test can only find what
        // the test itself sent.
        server.clearRequests();
    }

    // Returns the future unawaited so that failure tests can pass it to failureOf(). The parse
    // step runs only if the post succeeded, and an exception thrown by fromJson comes out of the
    // same future as a transport error.
    QFuture<SyncResponse> exchange(const QString& token, const SyncRequest& request)
    {
        return api->post("/v1/sync", request.toJson(), token).then(&SyncResponse::fromJson);
    }

    SyncResponse sync(const QString& token, const SyncRequest& request) { return await(exchange(token, request)); }

    // An epoch of nullopt stands for a till that does not know the store's epoch yet; the server
    // accepts a push in such a request as well.
    SyncRequest request(std::optional<QString> epoch, qint64 cursor, std::vector<PushItem> push = {})
    {
        SyncRequest out;
        out.epoch = std::move(epoch);
        out.cursor = cursor;
        out.push = std::move(push);
        return out;
    }

    QFuture<WatchStatus> watch(const QString& token, qint64 cursor, const std::optional<QString>& epoch)
    {
        // The epoch goes through queryValue() because it may hold characters that are not allowed
        // in a query, such as the space in "other epoch". Without an epoch the parameter is left
        // out altogether.
        QString path = QStringLiteral("/v1/sync/watch?cursor=") + QString::number(cursor);
        if (epoch)
            path += QStringLiteral("&epoch=") + ApiClient::queryValue(*epoch);
        // The server may hold this call open for a long time, hence the separate watch time-out.
        return api->get(path, token, ApiClient::watchTimeout).then(&WatchStatus::fromJson);
    }

    // Declared before the client so that it is destroyed after it: members go in reverse order.
    CloudTestServer server;
    std::unique_ptr<ApiClient> api;
    QString ownerToken;
    QString storeId;
    QString tillA;
    QString tillB;
};

TEST_F(SyncExchangeTest, TheFirstRequestIsExactlyTheEmptyExchange)
{
    const SyncResponse reply = sync(tillA, SyncRequest {});
    const auto sent = server.lastRequest("/v1/sync");
    ASSERT_TRUE(sent);
    // Compares the exact text, so both the field order and the absence of unset fields count:
    // epoch and bootstrap must be left out, not sent as null.
    EXPECT_EQ(sent->body, R"({"protocolVersion":2,"cursor":0,"push":[]})");
    EXPECT_EQ(sent->header("content-type"), "application/json");
    EXPECT_EQ(sent->header("accept"), "application/json");
    EXPECT_EQ(sent->header("authorization"), "Bearer " + tillA.toStdString());

    EXPECT_EQ(reply.epoch, server.storeEpoch(storeId));
    EXPECT_EQ(reply.cursor, 0);
    EXPECT_EQ(reply.serverMaxSeq, 0);
    EXPECT_FALSE(reply.hasMore);
    EXPECT_FALSE(reply.regressed);
    EXPECT_TRUE(reply.entries.empty());
    // Two tills joined in SetUp, and no staff yet.
    EXPECT_EQ(reply.usage, (WireUsage { 2, 0 }));
    EXPECT_TRUE(QDateTime::fromString(reply.serverTime, Qt::ISODateWithMs).isValid());
}

TEST_F(SyncExchangeTest, APushOfOneTillIsPulledByTheOtherInTheSameForm)
{
    const SyncResponse first = sync(tillA, SyncRequest {});
    const std::vector<PushItem> pushed { staff("s1"), product("p1"), movement("m1", "p1", 5) };
    // The three items take sequence numbers 1 to 3. The cursor moves to 3 although no entries come
    // back, so the till's own pushes are skipped, not left for a later pull.
    const SyncResponse afterPush = sync(tillA, request(first.epoch, first.cursor, pushed));
    EXPECT_EQ(afterPush.cursor, 3);
    EXPECT_EQ(afterPush.serverMaxSeq, 3);
    EXPECT_TRUE(afterPush.entries.empty()) << "a till does not receive its own pushes";
    EXPECT_EQ(afterPush.usage, (WireUsage { 2, 1 }));

    const SyncResponse pulled = sync(tillB, request(std::nullopt, 0));
    // Vector equality also checks the order: entries arrive in the order they were pushed.
    EXPECT_EQ(pulled.entries, pushed);
    EXPECT_EQ(pulled.cursor, 3);
    EXPECT_FALSE(pulled.hasMore);
}

TEST_F(SyncExchangeTest, PagesCarryHasMoreUntilTheCursorReachesTheTop)
{
    // Five entries at two a page give pages of 2, 2 and 1, hence hasMore true, true, false.
    server.setPageSize(2);
    sync(tillA, request(std::nullopt, 0, { staff("s1"), staff("s2"), staff("s3"), staff("s4"), staff("s5") }));

    qint64 cursor = 0;
    std::vector<PushItem> received;
    std::vector<bool> more;
    // The bound of five ends the loop even if hasMore never turned false.
    for (int page = 0; page < 5; ++page) {
        const SyncResponse reply = sync(tillB, request(server.storeEpoch(storeId), cursor));
        received.insert(received.end(), reply.entries.begin(), reply.entries.end());
        more.push_back(reply.hasMore);
        // Each page must move the cursor forward, otherwise a till would ask for the same page for
        // ever.
        EXPECT_GT(reply.cursor, cursor);
        cursor = reply.cursor;
        if (!reply.hasMore)
            break;
    }
    EXPECT_EQ(more, (std::vector<bool> { true, true, false }));
    EXPECT_EQ(received.size(), 5u);
    EXPECT_EQ(cursor, 5);
}

TEST_F(SyncExchangeTest, AnUnknownEpochOrACursorAheadIsARegressionAndThePushIsNotTaken)
{
    sync(tillA, request(std::nullopt, 0, { staff("s1"), staff("s2") }));
    const QString oldEpoch = server.storeEpoch(storeId);

    // Gives the store a new epoch and sets its highest sequence number back to 0, so the till's
    // epoch and its cursor of 2 are both out of date.
    server.resetSequence(storeId);
    const SyncResponse regressed = sync(tillA, request(oldEpoch, 2, { staff("s3") }));
    EXPECT_TRUE(regressed.regressed);
    EXPECT_EQ(regressed.epoch, server.storeEpoch(storeId));
    EXPECT_NE(regressed.epoch, oldEpoch);
    EXPECT_EQ(regressed.serverMaxSeq, 0);
    EXPECT_EQ(regressed.cursor, 0);
    // Still 0: "s3" came with a regressed request and was not stored. The till has to send it
    // again after it has adopted the new epoch.
    EXPECT_EQ(server.storeMaxSeq(storeId), 0);

    // Here the epoch is right and only the cursor is wrong: 9 is beyond the server's highest
    // number, 0.
    const SyncResponse ahead = sync(tillA, request(regressed.epoch, 9));
    EXPECT_TRUE(ahead.regressed);

    // With the new epoch and cursor 0 the same till is accepted again, and its push gets number 1.
    const SyncResponse again = sync(tillA, request(regressed.epoch, 0, { staff("s1") }));
    EXPECT_FALSE(again.regressed);
    EXPECT_EQ(server.storeMaxSeq(storeId), 1);

    // The next request is valid in itself (current epoch, cursor 1 equal to the highest number 1),
    // so only this switch causes the regression. Its push is refused too, and the number stays at
    // 1.
    server.regressNext();
    const SyncResponse forced = sync(tillA, request(regressed.epoch, 1, { staff("s9") }));
    EXPECT_TRUE(forced.regressed);
    EXPECT_EQ(forced.serverMaxSeq, 1);
    EXPECT_EQ(server.storeMaxSeq(storeId), 1);
}

TEST_F(SyncExchangeTest, BootstrapSendsEverythingWithTheStock)
{
    sync(tillA,
        request(std::nullopt, 0,
            { product("p1"), product("p2"), movement("m1", "p1", 10), movement("m2", "p1", -3),
                movement("m3", "p3", 2) }));

    SyncRequest first;
    first.bootstrap = true;
    const SyncResponse full = sync(tillB, first);
    EXPECT_EQ(server.lastRequest("/v1/sync")->body, R"({"protocolVersion":2,"cursor":0,"push":[],"bootstrap":true})");
    EXPECT_TRUE(full.bootstrap);
    EXPECT_EQ(full.entries.size(), 5u);
    EXPECT_EQ(full.cursor, 5);
    EXPECT_FALSE(full.hasMore);
    // Stock is the sum of the movements: p1 has 10 - 3 = 7. A product without movements is listed
    // with 0, and p3 is listed although no such product was pushed.
    EXPECT_EQ(full.stock, (std::vector<WireStock> { { "p1", 7 }, { "p2", 0 }, { "p3", 2 } }));

    // Without bootstrap support the same request still succeeds as a plain pull, so the flag in
    // the reply, not the one in the request, tells which kind of answer came.
    server.setBootstrapSupported(false);
    const SyncResponse plain = sync(tillB, first);
    EXPECT_FALSE(plain.bootstrap);
    EXPECT_EQ(plain.entries.size(), 5u);
}

TEST_F(SyncExchangeTest, WatchAnswersAtOnceWhenBehindOrOnAnotherEpoch)
{
    sync(tillA, request(std::nullopt, 0, { staff("s1") }));
    const QString epoch = server.storeEpoch(storeId);

    // The store is at 1 and the till at 0, so there is something to pull.
    EXPECT_EQ(await(watch(tillB, 0, epoch), 30s), (WatchStatus { epoch, 1 }));
    const auto sent = server.lastRequest("/v1/sync/watch");
    EXPECT_EQ(sent->target, "/v1/sync/watch?cursor=0&epoch=" + epoch.toStdString());
    EXPECT_EQ(sent->header("authorization"), "Bearer " + tillB.toStdString());

    // The cursor is level with the store this time, so the epoch alone makes the server answer.
    EXPECT_EQ(await(watch(tillB, 1, QStringLiteral("other epoch")), 30s), (WatchStatus { epoch, 1 }));
    EXPECT_EQ(server.lastRequest("/v1/sync/watch")->target, "/v1/sync/watch?cursor=1&epoch=other%20epoch");
}

TEST_F(SyncExchangeTest, WatchHoldsUntilAChangeOrItsOwnWaitEnds)
{
    server.setWatchHold(400ms);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(await(watch(tillB, 0, std::nullopt), 30s).serverMaxSeq, 0);
    // The limit is a little under the 400 ms hold to leave room for timer inaccuracy.
    EXPECT_GE(clock.elapsed(), 350);

    // Woken by the change, not by the end of its own (long) wait.
    server.setWatchHold(25s);
    clock.restart();
    QFuture<WatchStatus> waiting = watch(tillB, 0, std::nullopt);
    // The push goes out while the watch is already waiting. Using the client as context object
    // cancels the timer if the client is destroyed first.
    QTimer::singleShot(200ms, api.get(), [this] { exchange(tillA, request(std::nullopt, 0, { staff("s1") })); });
    EXPECT_EQ(await(waiting, 30s).serverMaxSeq, 1);
    // The 30 s given to await() is longer than the 25 s hold, so a watch that was never woken
    // would fail here rather than run out of waiting time.
    EXPECT_LT(clock.elapsed(), 25000);
}

TEST_F(SyncExchangeTest, WatchCanBeSwitchedOff)
{
    server.setWatchSupported(false);
    const SyncException error = failureOf<SyncException>(watch(tillB, 0, std::nullopt));
    EXPECT_EQ(error.status(), 404);
    EXPECT_EQ(error.code(), "not_found");
}

TEST_F(SyncExchangeTest, AConnectionCutAfterTheCommitIsANetworkFailureButThePushIsKept)
{
    server.closeAfterCommitNext();
    const SyncException error = failureOf<SyncException>(exchange(tillA, request(std::nullopt, 0, { staff("s1") })));
    EXPECT_EQ(error.code(), "network");
    // No HTTP reply arrived, so there is no status. The error alone does not tell the till whether
    // its push was stored; here it was.
    EXPECT_EQ(error.status(), std::nullopt);
    EXPECT_EQ(server.storeMaxSeq(storeId), 1);
    EXPECT_EQ(sync(tillB, request(std::nullopt, 0)).entries, (std::vector<PushItem> { staff("s1") }));
}

TEST_F(SyncExchangeTest, AReplyLaterThanTheTimeOutIsATimeoutAndThePushStillLands)
{
    server.delayNext(1500ms, "/v1/sync");
    // Calls request() directly because exchange() has no parameter for the time-out. The client
    // gives up after 300 ms while the server holds back for 1500 ms.
    const QFuture<ApiClient::Json> slow = api->request(
        "POST", "/v1/sync", request(std::nullopt, 0, { staff("s1") }).toJson(), tillA, 300ms);
    EXPECT_EQ(failureOf<SyncException>(slow).code(), "timeout");

    QElapsedTimer clock;
    clock.start();
    // The push may land well after the client's time-out, so the store is polled for up to 30 s.
    // Sleeping handles no Qt events on this thread; the server has to finish without them.
    while (server.storeMaxSeq(storeId) == 0 && clock.elapsed() < 30000)
        QThread::msleep(20);
    EXPECT_EQ(server.storeMaxSeq(storeId), 1);
}

TEST_F(SyncExchangeTest, AServerErrorReachesTheClientWithItsStatus)
{
    server.failNext(500, "/v1/sync");
    const SyncException error = failureOf<SyncException>(exchange(tillA, SyncRequest {}));
    EXPECT_EQ(error.code(), "server_error");
    EXPECT_EQ(error.status(), 500);
    EXPECT_EQ(server.storeMaxSeq(storeId), 0);
}

TEST_F(SyncExchangeTest, AReplayedReplyDeliversTheSameEntriesAgain)
{
    sync(tillA, request(std::nullopt, 0, { staff("s1"), staff("s2") }));
    // Set after tillA's push so that it applies to tillB's exchanges: the second answers with the
    // first one's reply although the cursor has moved on, and the third is normal again and empty.
    server.replayNextSync();
    const SyncResponse first = sync(tillB, request(std::nullopt, 0));
    const SyncResponse second = sync(tillB, request(first.epoch, first.cursor));
    EXPECT_EQ(first.entries.size(), 2u);
    EXPECT_EQ(second.entries, first.entries);
    EXPECT_EQ(second.cursor, first.cursor);
    EXPECT_TRUE(sync(tillB, request(first.epoch, second.cursor)).entries.empty());
}

TEST_F(SyncExchangeTest, RevokedTillsAndDeletedStoresAreRefused)
{
    SessionApi session(std::make_unique<ApiClient>(server.baseUrl()));
    await(session.releaseTill(tillA));
    SyncException error = failureOf<SyncException>(exchange(tillA, SyncRequest {}));
    EXPECT_EQ(error.code(), "till_revoked");
    EXPECT_EQ(error.status(), 401);

    // tillB was never released, so its refusal comes from the store and carries a different code
    // than that of tillA.
    server.deleteStore(storeId);
    error = failureOf<SyncException>(exchange(tillB, SyncRequest {}));
    EXPECT_EQ(error.code(), "store_deleted");
    EXPECT_EQ(error.status(), 401);

    EXPECT_EQ(failureOf<SyncException>(exchange("unknown", SyncRequest {})).code(), "unauthorized");
}

TEST_F(SyncExchangeTest, ImagesGoUpAndComeBackByKey)
{
    const QByteArray photo = test::smallPng();
    // The slash and the space are deliberate: pathSegment() must encode both, or the key would
    // split into two path segments.
    const QString key = QStringLiteral("img/1 a.png");
    await(api->putBytes("/v1/images/" + ApiClient::pathSegment(key), photo, QStringLiteral("image/png"), tillA));
    EXPECT_EQ(server.lastRequest("/v1/images")->target, "/v1/images/img%2F1%20a.png");
    EXPECT_EQ(server.image(storeId, key), photo);
    EXPECT_EQ(server.imageContentType(storeId, key), QString("image/png"));

    // Read with the other till's token: images belong to the store, not to the till that uploaded
    // them.
    EXPECT_EQ(await(api->getBytes("/v1/images/" + ApiClient::pathSegment(key), tillB)), photo);

    const SyncException missing = failureOf<SyncException>(api->getBytes("/v1/images/none", tillB));
    EXPECT_EQ(missing.status(), 404);
    EXPECT_EQ(missing.code(), "not_found");
}

// A reply served over HTTP whose entries lack every field they may lack, or
// carry optional fields and flags of the wrong type, reads by the wire rules.
TEST_F(SyncExchangeTest, RepliesWithMissingAndMistypedFieldsReadByTheWireRules)
{
    const std::string reply = R"({"epoch":9,"cursor":11.7,"serverMaxSeq":12,"hasMore":"true","regressed":1,
      "stock":[{"productId":5,"quantity":3}],
      "entries":[
        {"kind":"profile","profile":{"hlc":"1700000000000-00000-0000000a","taxRateBp":1100,"taxInclusive":"yes","address":7}},
        {"kind":"category","category":{"id":"k","hlc":"1700000000000-00000-0000000a","sortOrder":2.5,"active":null}},
        {"kind":"owner_lock","ownerLock":{"hlc":"1700000000000-00000-0000000a"}},
        {"kind":"product","product":{"id":"k","hlc":"1700000000000-00000-0000000a","price":5000,"costPrice":"100","tracked":"true","active":0}},
        {"kind":"price_change","priceChange":{"id":"k","priceFrom":1,"priceTo":2,"costFrom":null,"staffId":null}},
        {"kind":"staff","staff":{"id":"k","hlc":"1700000000000-00000-0000000a","active":false,"pinVerifier":null}},
        {"kind":"sale","sale":{"id":"k","discount":0,"taxRateBp":0,"taxMinor":0,"paid":100,"queueNo":"3",
          "items":[{"price":100,"quantity":1},"x"]}},
        {"kind":"void","void":{"id":null,"saleId":"k"}},
        {"kind":"incoming","incoming":{"id":"k","supplier":false}},
        {"kind":"opname","opname":{"id":"k","lines":[{"counted":2,"quantity":-1}]}},
        {"kind":"movement","movement":{"id":"k","quantity":-4}},
        {"kind":"Sale","sale":{}}
      ],
      "usage":{"tills":1,"staff":0},"serverTime":true})";
    // The reply is served as raw text, so it can hold shapes that the server's own sync code need
    // not produce.
    server.scriptNext(ScriptedReply { 200, "application/json", reply, "/v1/sync" });
    const SyncResponse read = sync(tillA, SyncRequest {});

    EXPECT_EQ(read.epoch, "9");
    // The fraction is cut off, not rounded: 11.7 becomes 11.
    EXPECT_EQ(read.cursor, 11);
    // Flags count only as real JSON booleans: the text "true" and the number 1 both read as false.
    EXPECT_FALSE(read.hasMore);
    EXPECT_FALSE(read.regressed);
    EXPECT_EQ(read.stock, (std::vector<WireStock> { { "5", 3 } }));
    EXPECT_EQ(read.serverTime, "true");
    // A required text that is missing reads as the word "null", whereas a missing optional one
    // becomes nullopt. Numbers and booleans in text fields are turned into text, such as address 7
    // into "7".
    const QString none = QStringLiteral("null");
    const QString k = QStringLiteral("k");
    const QString h = QStringLiteral("1700000000000-00000-0000000a");
    // Twelve entries were sent and eleven are expected: "Sale" with a capital is not a known kind.
    // A wrong type falls back to the field's default, so costPrice "100" becomes nullopt and the
    // category's active null becomes true. In the sale, the item "x" is dropped and the readable
    // line stays.
    const std::vector<PushItem> expected {
        ProfilePush { WireProfile { none, none, none, 1100, false, QString("7"), std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, h } },
        CategoryPush { WireCategory { k, none, 2, true, h } },
        OwnerLockPush { WireOwnerLock { none, none, h } },
        ProductPush { WireProduct { k, none, std::nullopt, 5000, std::nullopt, std::nullopt, std::nullopt, false,
            false, true, h } },
        PriceChangePush { WirePriceChange { k, none, 1, 2, std::nullopt, std::nullopt, std::nullopt, none, none } },
        StaffPush { WireStaff { k, none, std::nullopt, false, h } },
        SalePush { WireSale { k, none, std::nullopt, std::nullopt, none, std::nullopt, std::nullopt,
            { WireSaleLine { none, none, 100, std::nullopt, 1 } }, 0, 0, false, 0, none, 100, std::nullopt, none } },
        VoidPush { WireVoid { std::nullopt, k, none, none } },
        IncomingPush { WireIncoming { k, QString("false"), std::nullopt, none } },
        OpnamePush { WireOpname { k, std::nullopt, none, { WireOpnameLine { none, 2, -1 } } } },
        MovementPush { WireMovement { k, none, -4, none, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            none } },
    };
    EXPECT_EQ(read.entries, expected);
}

TEST_F(SyncExchangeTest, RepliesMissingTheirOwnRequiredFieldsAreUnreadableButBadEntriesAreNot)
{
    // Left without its closing brace so that each case can append its own fields. It also shows
    // that hasMore and regressed may be absent.
    const char* const base = R"({"epoch":"e","cursor":0,"serverMaxSeq":0,"usage":{"tills":1,"staff":0},"serverTime":"t")";
    // Stock belongs to the reply itself, so one quantity sent as text makes the whole reply
    // unreadable.
    server.scriptNext(ScriptedReply { 200, "application/json", std::string(base) + R"(,"stock":[{"productId":"p","quantity":"1"}]})", "/v1/sync" });
    EXPECT_THROW(sync(tillA, SyncRequest {}), WireFormatException);
    // This one lacks usage and serverTime.
    server.scriptNext(ScriptedReply { 200, "application/json", R"({"epoch":"e","cursor":0,"serverMaxSeq":0})", "/v1/sync" });
    EXPECT_THROW(sync(tillA, SyncRequest {}), WireFormatException);

    // Entries that cannot be read are set aside one by one.
    server.scriptNext(ScriptedReply { 200, "application/json",
        std::string(base) + R"(,"entries":[{"kind":"product","product":{"price":"12"}},{"kind":"category","category":{}},)"
                            R"({"kind":"movement","movement":{"quantity":null}}]})",
        "/v1/sync" });
    const SyncResponse read = sync(tillA, SyncRequest {});
    EXPECT_TRUE(read.entries.empty());
    // The unreadable entries are kept in rejected, not silently lost, and the rest of the reply
    // stays usable.
    EXPECT_EQ(read.rejected.size(), 3u);
}

} // namespace
} // namespace varnoq
