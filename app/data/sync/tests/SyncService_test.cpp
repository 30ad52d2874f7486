// The sync engine over real HTTP against the loopback cloud server: runs,
// exchanges, full downloads, regressions, unlinking, photos and logos.
#include "core/SyncException.h"
#include "data/api/tests/QtPrinters.h"
#include "data/sync/tests/SyncTill.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace varnoq {
namespace {

using Json = nlohmann::ordered_json;
using test::await;
using test::CloudStore;
using test::SyncTill;

// A zero stock leaves the product untracked, so draft("Teh", 3000) is pushed as one entry, while
// draft("Kopi", 5000, 10) also brings an opening movement. The push counts in the tests below
// depend on this difference.
ProductDraft draft(const QString& name, qint64 price, qint64 stock = 0)
{
    ProductDraft d;
    d.name = name;
    d.price = price;
    d.tracked = stock != 0;
    d.openingStock = stock;
    return d;
}

// Both calls are made before either future is awaited, so the second arrives while the first run
// is still open. It must join that run and get an equal report instead of starting another.
TEST(SyncService, TwoCallersShareOneRunAndItsReport)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    await(a->dao.saveProduct(draft("Kopi", 5000, 10)));
    cloud.server.clearRequests();
    auto first = a->service->syncNow();
    auto second = a->service->syncNow();
    EXPECT_TRUE(a->service->running().has_value());
    const SyncReport one = await(first);
    const SyncReport two = await(second);
    EXPECT_EQ(one, two);
    EXPECT_TRUE(one.ran);
    EXPECT_EQ(one.pushed, 3); // profile, product, opening movement
    // The run must have let go of its future by the time the callers get their reports, or later
    // calls would keep joining a finished run.
    EXPECT_FALSE(a->service->running().has_value());
    // One run: one exchange that pushed, one that found nothing more.
    int exchanges = 0;
    for (const auto& request : cloud.server.requests())
        exchanges += request.path == "/v1/sync";
    EXPECT_EQ(exchanges, 2);
    EXPECT_EQ(await(a->dao.pendingPushCount()), 0);
    EXPECT_EQ(a->service->status(), SyncStatus {});
}

// Each case takes away one thing a run needs: a till outside demo mode, a store id or a store
// token. The run must then end as skipped, with no status signal and no request.
TEST(SyncService, SkippedRunsLeaveTheStatusAlone)
{
    CloudStore cloud;
    struct Case {
        const char* name;
        std::function<void(SyncTill&)> prepare;
    };
    const std::vector<Case> cases {
        { "demo", [](SyncTill& t) { await(t.dao.writeMeta("demo", "1")); } },
        { "noStore", [](SyncTill& t) { await(t.dao.deleteMeta("storeId")); } },
        { "noToken", [&](SyncTill& t) { await(t.tokens->deleteStoreToken(cloud.storeId)); } },
    };
    for (const Case& c : cases) {
        // A fresh till for each case keeps one removed precondition from hiding the next.
        auto t = cloud.till(c.name);
        c.prepare(*t);
        QSignalSpy published(t->service.get(), &SyncService::statusChanged);
        // Joining the store already used the server, so its request log is emptied here; otherwise
        // the check for no requests would fail on the joining call.
        cloud.server.clearRequests();
        EXPECT_EQ(t->sync(), SyncReport::skipped()) << c.name;
        EXPECT_EQ(published.count(), 0) << c.name;
        EXPECT_TRUE(cloud.server.requests().empty()) << c.name;
    }
}

// Follows a product and a sale from one till to the other through the server, with the second
// till's clock ten minutes behind. Stock on the receiving side comes out as 10 opening minus 2
// sold, which is 8.
TEST(SyncService, WhatOneTillPushesTheOtherPulls)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    auto b = cloud.till("b", -10min);
    const QString id = await(a->dao.saveProduct(draft("Kopi", 5000, 10)));
    await(a->dao.checkout(0, { CartLine(id, "Kopi", 5000, 2) }, "cash", 10000, std::nullopt, "Sari"));
    a->sync();
    QSignalSpy published(b->service.get(), &SyncService::statusChanged);
    const SyncReport pulled = b->sync();
    // A lower bound, so the test does not depend on the exact number of entries a sale turns into.
    EXPECT_GE(pulled.pulled, 4);
    EXPECT_EQ(await(b->dao.stockOf(id)), 8);
    EXPECT_EQ(b->count("SELECT COUNT(*) FROM sales WHERE synced = 1"), 1);
    EXPECT_EQ(b->count("SELECT total FROM sales"), 10000);
    ASSERT_GE(published.count(), 2);
    // The signals are read in order: the first announces the work, and the last must equal a
    // default status, which means that no error or failure count is left behind.
    EXPECT_EQ(published.first().at(0).value<SyncStatus>().phase, SyncPhase::syncing);
    EXPECT_EQ(published.last().at(0).value<SyncStatus>(), SyncStatus {});
    // The usage figures are kept as JSON text, so the comparison is literal, down to the order of
    // the keys. The two tills are a and b.
    EXPECT_EQ(await(b->dao.readMeta("usage")), R"({"tills":2,"staff":0})");
    EXPECT_TRUE(await(b->dao.readMeta("lastSync")).has_value());
    EXPECT_EQ(await(b->dao.readMeta("ownerPinPrompt")), "1");
}

// A till that joins with the bootstrap flag has to ask for the full download before it sends
// anything of its own. Its clock runs an hour ahead, and it already holds one unsent product to
// show that the order is kept.
TEST(SyncService, AJoiningTillTakesTheFullDownloadFirst)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    const QString id = await(a->dao.saveProduct(draft("Teh", 3000, 5)));
    a->sync();
    auto c = cloud.till("c", 1h, true);
    await(c->dao.saveProduct(draft("Baru di C", 1))); // waits until the full download is in
    cloud.server.clearRequests();
    QSignalSpy published(c->service.get(), &SyncService::statusChanged);
    c->sync();
    const auto requests = cloud.server.requests();
    ASSERT_FALSE(requests.empty());
    const Json first = Json::parse(requests.front().body);
    EXPECT_EQ(first["bootstrap"], true);
    // The product saved on c is pending at this point, so an empty push shows it was held back and
    // not merely absent.
    EXPECT_TRUE(first["push"].empty());
    EXPECT_FALSE(await(c->dao.readMeta("bootstrapPending")));
    EXPECT_EQ(await(c->dao.stockOf(id)), 5); // the opening movement, counted once
    // The held-back product is sent later in the same run, so one sync() is enough both to join
    // and to push.
    EXPECT_EQ(await(c->dao.pendingPushCount()), 0);
    // The bootstrapping phase has passed by the time sync() returns, so it has to be looked for
    // among the recorded signals and not in the final status.
    bool bootstrapping = false;
    for (const auto& args : published)
        bootstrapping |= args.at(0).value<SyncStatus>().phase == SyncPhase::bootstrapping;
    EXPECT_TRUE(bootstrapping);
}

// A server may send the first full download in pages: its stock figures come
// with the first page and already count the movements of the pages after it.
TEST(SyncService, AFullDownloadInThreePagesCountsEveryMovementOnce)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    const QString kopi = await(a->dao.saveProduct(draft("Kopi", 5000, 10)));
    const QString teh = await(a->dao.saveProduct(draft("Teh", 3000, 6)));
    const QString gula = await(a->dao.saveProduct(draft("Gula", 15000, 2)));
    for (int i = 0; i < 3; ++i) {
        await(a->dao.checkout(0, { CartLine(kopi, "Kopi", 5000, 1), CartLine(teh, "Teh", 3000, 1) }, "cash", 8000,
            std::nullopt, "Sari"));
    }
    // This sale takes gula from 2 to 0, so the test also covers a product whose movements cancel
    // out. The three sales before it take kopi from 10 to 7 and teh from 6 to 3.
    await(a->dao.checkout(0, { CartLine(gula, "Gula", 15000, 2) }, "cash", 30000, std::nullopt, "Sari"));
    a->sync();
    const qint64 entries = cloud.server.storeMaxSeq(cloud.storeId);
    cloud.server.setBootstrapPaged(true);
    // Adding 2 before dividing rounds up, so three pages are enough: 16 entries would give (16 +
    // 2) / 3 = 6 and pages of 6, 6 and 4. Rounding down to 5 would need a fourth page.
    cloud.server.setPageSize(int((entries + 2) / 3));

    auto c = cloud.till("c", 1h, true);
    cloud.server.clearRequests();
    EXPECT_FALSE(c->sync().failed());
    // Despite the name, these are the bodies the till sent, one for each exchange, not the
    // server's answers.
    std::vector<Json> replies;
    for (const auto& request : cloud.server.requests()) {
        if (request.path == "/v1/sync")
            replies.push_back(Json::parse(request.body));
    }
    ASSERT_GE(replies.size(), 3u);
    EXPECT_EQ(replies[0]["bootstrap"], true);
    // The flag is sent with the first request only; the second continues from a cursor like an
    // ordinary exchange.
    EXPECT_FALSE(replies[1].contains("bootstrap"));
    EXPECT_GT(replies[2]["cursor"], replies[1]["cursor"]);

    for (const QString& id : { kopi, teh, gula })
        EXPECT_EQ(await(c->dao.stockOf(id)), await(a->dao.stockOf(id))) << id.toStdString();
    // Matching till a is not enough, as both tills could be wrong in the same way, so the expected
    // figures are also spelled out.
    EXPECT_EQ(await(c->dao.stockOf(kopi)), 7);
    EXPECT_EQ(await(c->dao.stockOf(teh)), 3);
    EXPECT_EQ(await(c->dao.stockOf(gula)), 0);
    // The opening figures are kept only while pages are still to come. Left behind, they could
    // affect how later movements are counted.
    EXPECT_FALSE(await(c->dao.readLocal("openingFigures")));
}

// A reply without its epoch or its server time cannot be placed: it is
// unreadable, and nothing of it is stored (not the text "null" either).
TEST(SyncService, AReplyWithoutEpochOrServerTimeIsUnreadable)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    // A normal run first gives the till a position, an epoch and a sync time, which the bad
    // replies must then leave untouched.
    a->sync();
    const auto cursor = await(a->dao.readLocal("cursor"));
    const auto epoch = await(a->dao.readMeta("epoch"));
    const auto lastSync = await(a->dao.readMeta("lastSync"));
    // Without this check, two empty optionals would compare equal below and the test would pass
    // without proving anything.
    ASSERT_TRUE(epoch && lastSync);
    // This reply carries both fields under test, and its cursor of 50 and its category would show
    // up in the store if any part of it were applied. Each round spoils one field.
    const Json good = Json::parse(R"({"epoch":"e2","cursor":50,"serverMaxSeq":50,"usage":{"tills":1,"staff":0},)"
                                  R"("serverTime":"2026-03-02T09:00:00.000Z","entries":[{"kind":"category",)"
                                  R"("category":{"id":"c","name":"Baru","sortOrder":1,"hlc":"1700000000000-00000-0000000a"}}]})");
    // Two keys, each set to null and then left out, give four bad replies. All run against the
    // same till, so a value leaking from one round would also show in the next.
    for (const char* key : { "epoch", "serverTime" }) {
        for (const bool asNull : { false, true }) {
            Json reply = good;
            if (asNull)
                reply[key] = nullptr;
            else
                reply.erase(key);
            cloud.server.scriptNext(ScriptedReply { 200, "application/json", reply.dump(), "/v1/sync" });
            const SyncReport report = a->sync();
            EXPECT_EQ(report.errorCode, "invalid_response") << key << asNull;
            EXPECT_EQ(await(a->dao.readLocal("cursor")), cursor) << key << asNull;
            EXPECT_EQ(await(a->dao.readMeta("epoch")), epoch) << key << asNull;
            EXPECT_EQ(await(a->dao.readMeta("lastSync")), lastSync) << key << asNull;
            EXPECT_EQ(a->count("SELECT COUNT(*) FROM categories"), 0) << key << asNull;
        }
    }
}

// A server that does not know the full download ignores the flag and answers normally. The till
// must accept that answer, and must clear its pending mark so that it does not wait for a download
// that will not come.
TEST(SyncService, WithoutAFullDownloadTheReplyIsAppliedAsAnOrdinaryOne)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    await(a->dao.saveProduct(draft("Teh", 3000)));
    a->sync();
    cloud.server.setBootstrapSupported(false);
    auto c = cloud.till("c", {}, true);
    cloud.server.clearRequests();
    c->sync();
    const Json first = Json::parse(cloud.server.requests().front().body);
    EXPECT_EQ(first["bootstrap"], true);
    EXPECT_TRUE(first["push"].empty());
    EXPECT_FALSE(await(c->dao.readMeta("bootstrapPending")));
    EXPECT_EQ(c->count("SELECT COUNT(*) FROM products"), 1);
}

// A server whose numbering falls back behind the till's cursor has lost entries, so the till has
// to offer its whole content again, including rows already marked as synced.
TEST(SyncService, ARegressionPushesEverythingAgain)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    await(a->dao.saveProduct(draft("Kopi", 5000, 3)));
    a->sync();
    // The till has already synced, so its stored cursor and epoch no longer match the server from
    // here on.
    cloud.server.resetSequence(cloud.storeId);
    cloud.server.clearRequests();
    const SyncReport report = a->sync();
    // These are the same three entries as in the first run: the profile, the product and its
    // opening movement.
    EXPECT_EQ(report.pushed, 3);
    EXPECT_EQ(await(a->dao.readMeta("epoch")), cloud.server.storeEpoch(cloud.storeId));
    EXPECT_EQ(cloud.server.storeMaxSeq(cloud.storeId), 3);
    const auto requests = cloud.server.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_TRUE(Json::parse(requests[0].body)["push"].empty()); // nothing was pending before
    EXPECT_EQ(Json::parse(requests[1].body)["push"].size(), 3u);

    // A forced regression after a push: nothing of it counts, then again.
    await(a->dao.saveProduct(draft("Teh", 3000)));
    // The new product is in the exchange that gets refused. Only the repeated push counts: three
    // earlier entries plus this one make 4, where counting the refused exchange too would give 5.
    cloud.server.regressNext();
    EXPECT_EQ(a->sync().pushed, 4);
}

// The server answers a regression with its highest number; taking that as
// the cursor would skip what other tills sent meanwhile.
TEST(SyncService, AfterARegressionNothingTheOtherTillsSentIsSkipped)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    auto b = cloud.till("b");
    // This first run gives b a position of its own. What a sends next lies beyond it, and is what
    // b could miss.
    b->sync();
    await(a->dao.saveProduct(draft("Kopi", 5000, 3)));
    a->sync();
    cloud.server.regressNext();
    b->sync();
    EXPECT_EQ(b->count("SELECT COUNT(*) FROM products"), 1);
    // The sum catches both mistakes: 0 if the movement was skipped and 6 if it was applied twice.
    EXPECT_EQ(b->count("SELECT COALESCE(SUM(quantity), 0) FROM stock_movements"), 3);
}

// Compares two refusals. A revoked till loses its token and is marked unlinked, while a token the
// server does not accept counts as a plain failure and leaves the link in place.
TEST(SyncService, ARevokedTillIsUnlinkedAndOtherRefusalsAreNot)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    a->sync();
    const auto tills = await(cloud.session->tills(cloud.storeId, cloud.ownerToken));
    // Only a has joined so far, so the front of the list is its entry. Creating b before this step
    // would make the choice depend on the order of the list.
    await(cloud.session->revokeTill(cloud.storeId, tills.tills.front().id, cloud.ownerToken));
    const SyncReport report = a->sync();
    EXPECT_TRUE(report.ran);
    EXPECT_EQ(report.errorCode, "till_revoked");
    EXPECT_EQ(a->service->status().phase, SyncPhase::failed);
    EXPECT_EQ(a->service->status().failures, 1);
    EXPECT_EQ(a->service->status().errorCode, "till_revoked");
    EXPECT_EQ(await(a->dao.readMeta("unlinked")), "1");
    EXPECT_FALSE(await(a->tokens->readStoreToken(cloud.storeId)));

    auto b = cloud.till("b");
    await(b->tokens->writeStoreToken(cloud.storeId, "wrong-token"));
    EXPECT_EQ(b->sync().errorCode, "unauthorized");
    // A second refused run shows that failures add up from run to run, and that repeating the
    // error does not lead to unlinking either.
    EXPECT_EQ(b->sync().errorCode, "unauthorized");
    EXPECT_EQ(b->service->status().failures, 2);
    EXPECT_EQ(await(b->dao.readMeta("unlinked")), "0");
    EXPECT_EQ(await(b->tokens->readStoreToken(cloud.storeId)), "wrong-token");
}

// The scripted reply has no server time and no cursor, and its category lacks a name. It must be
// refused as a whole, even though its epoch and serverMaxSeq can be read.
TEST(SyncService, AnUnreadableReplyAppliesNothingAndKeepsThePosition)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    a->sync();
    const auto cursor = await(a->dao.readLocal("cursor"));
    const auto epoch = await(a->dao.readMeta("epoch"));
    await(a->dao.saveProduct(draft("Kopi", 5000)));
    cloud.server.scriptNext(ScriptedReply { 200, "application/json",
        R"({"epoch":"other","serverMaxSeq":99,"entries":[{"kind":"category","category":{"id":"c","sortOrder":1,"hlc":"1700000000000-00000-0000000a"}}]})",
        "/v1/sync" });
    const SyncReport report = a->sync();
    EXPECT_EQ(report.errorCode, "invalid_response");
    EXPECT_EQ(await(a->dao.readLocal("cursor")), cursor);
    EXPECT_EQ(await(a->dao.readMeta("epoch")), epoch);
    EXPECT_EQ(a->count("SELECT COUNT(*) FROM categories"), 0);
    // The product must remain unsynced, because a reply that cannot be read does not confirm that
    // the push arrived.
    EXPECT_EQ(a->count("SELECT COUNT(*) FROM products WHERE synced = 0"), 1);
}

// The envelope of this reply is sound but three of its entries are not: one product has no hlc,
// another has its price as text, and a category has no id. Only the fourth can be stored.
TEST(SyncService, RawEntriesThatCannotBeStoredAreSetAsideAndSyncGoesOn)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    a->sync();
    cloud.server.appendEntry(cloud.storeId, Json::parse(R"({"kind":"product","product":{"id":"p1","name":"Tanpa jam","price":1}})"));
    cloud.server.appendEntry(cloud.storeId, Json::parse(R"({"kind":"product","product":{"id":"p2","name":"Harga teks","price":"12","hlc":"1700000000000-00000-0000000a"}})"));
    cloud.server.appendEntry(cloud.storeId, Json::parse(R"({"kind":"category","category":{"name":"Tanpa id","sortOrder":1,"hlc":"1700000000000-00000-0000000a"}})"));
    cloud.server.appendEntry(cloud.storeId, Json::parse(R"({"kind":"category","category":{"id":"c1","name":"Baik","sortOrder":1,"hlc":"1700000000000-00000-0000000a"}})"));
    const SyncReport report = a->sync();
    EXPECT_FALSE(report.failed());
    // Entries that are set aside count as pulled too, so the report says 4 although one row is
    // stored.
    EXPECT_EQ(report.pulled, 4);
    EXPECT_EQ(a->count("SELECT COUNT(*) FROM categories"), 1);
    EXPECT_EQ(a->count("SELECT COUNT(*) FROM products"), 0);
    // The cursor moves past the bad entries. If it stopped at the first of them, the good category
    // behind it would not be reached.
    EXPECT_EQ(await(a->dao.readLocal("cursor")), QString::number(cloud.server.storeMaxSeq(cloud.storeId)));
    const Json note = Json::parse(await(a->dao.readLocal("syncRejected")).value().toStdString());
    EXPECT_EQ(note.size(), 3u);
    EXPECT_EQ(a->sync().errorCode, std::nullopt); // retried, still set aside, no failure
}

// After a regression the till pulls the whole history again; the entries
// of it that cannot be stored are noted once more each time, never twice,
// so the sync never stops on them and every good entry lands.
TEST(SyncService, AFullPullAgainAfterARegressionNotesBadEntriesOnceAndGoesOn)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    auto b = cloud.till("b");
    a->sync();
    for (int i = 0; i < 600; ++i) {
        Json bad = Json::parse(R"({"kind":"category","category":{"sortOrder":1,"hlc":"1700000000000-00000-0000000a"}})");
        // Different names make 600 distinct entries, so the note must hold every one and cannot
        // merge them as duplicates.
        bad["category"]["name"] = "Tanpa id " + std::to_string(i);
        cloud.server.appendEntry(cloud.storeId, bad);
    }
    await(b->dao.saveProduct(draft("Kopi", 5000, 4)));
    b->sync();
    EXPECT_FALSE(a->sync().failed());
    EXPECT_EQ(a->count("SELECT COUNT(*) FROM products"), 1);
    const auto noteSize = [&a] {
        // A missing note reads as an empty list and gives 0, instead of throwing on an empty
        // optional.
        return Json::parse(await(a->dao.readLocal("syncRejected")).value_or("[]").toStdString()).size();
    };
    EXPECT_EQ(noteSize(), 600u);

    for (int round = 0; round < 2; ++round) {
        await(b->dao.saveProduct(draft(QString("Teh %1").arg(round), 3000, 2)));
        b->sync();
        // The regression is armed only after b has synced, because the next exchange to reach the
        // server takes it and that has to be a's.
        cloud.server.regressNext();
        const SyncReport report = a->sync();
        EXPECT_FALSE(report.failed()) << round << " " << report.errorCode.value_or(QString()).toStdString();
        EXPECT_EQ(a->count("SELECT COUNT(*) FROM products"), 2 + round) << round;
        // The 4 from Kopi stay and each round adds 2, giving 6 and then 8. A movement applied
        // again during the repeated pull would raise the sum.
        EXPECT_EQ(a->count("SELECT COALESCE(SUM(quantity), 0) FROM stock_movements"), 4 + 2 * (round + 1)) << round;
        EXPECT_EQ(noteSize(), 600u) << round;
        EXPECT_EQ(await(a->dao.readLocal("cursor")), QString::number(cloud.server.storeMaxSeq(cloud.storeId)));
    }
}

// A failure of the store itself, unlike a bad entry, must not be set aside. The run throws to its
// caller, the status reports the failure, and the position stays where it was so that the same
// entries are pulled again.
TEST(SyncService, ADatabaseFailureFailsTheRunVisibly)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    a->sync();
    await(a->dao.saveProduct(draft("Kopi", 5000)));
    cloud.server.appendEntry(cloud.storeId, Json::parse(R"({"kind":"category","category":{"id":"c1","name":"Baik","sortOrder":1,"hlc":"1700000000000-00000-0000000a"}})"));
    const auto cursor = await(a->dao.readLocal("cursor"));
    // Every write to the categories fails as an I/O error would.
    a->exec("CREATE TRIGGER fail_categories BEFORE INSERT ON categories BEGIN SELECT json('{'); END");
    QSignalSpy published(a->service.get(), &SyncService::statusChanged);
    EXPECT_ANY_THROW(a->sync());
    EXPECT_EQ(a->service->status().phase, SyncPhase::failed);
    EXPECT_EQ(a->service->status().errorCode, "unknown");
    EXPECT_EQ(a->service->status().errorMessage, "");
    EXPECT_EQ(a->service->status().failures, 1);
    EXPECT_EQ(await(a->dao.readLocal("cursor")), cursor);
    EXPECT_EQ(a->count("SELECT COUNT(*) FROM products WHERE synced = 0"), 1);
    // The run must be released when it throws as well, or no later call could start a new one.
    EXPECT_FALSE(a->service->running().has_value());
}

// Checks that the limit on a pass does not end the run: a second pass follows in the same sync()
// until all 2600 movements are sent.
TEST(SyncService, APassStopsAfterTwentyExchangesAndTheRunGoesOn)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    // With the profile marked as sent, only the movements are pending and the total is exactly
    // 2600.
    a->exec("UPDATE store_profile SET synced = 1");
    // The rows are written straight into the table in one statement, which avoids 2600 separate
    // calls to the dao.
    a->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2600) "
            "INSERT INTO stock_movements (id, product_id, quantity, reason, at) "
            "SELECT 'm' || i, 'p1', 1, 'adjustment', 't' FROM n");
    cloud.server.clearRequests();
    const SyncReport report = a->sync();
    EXPECT_EQ(report.pushed, 2600);
    int exchanges = 0;
    for (const auto& request : cloud.server.requests())
        exchanges += request.path == "/v1/sync";
    // Twenty exchanges fill the first pass and two more finish the work. A run that ended with its
    // first pass would show 20.
    EXPECT_EQ(exchanges, 20 + 2);
}

// --------------------------------------------------------------------------
// Photos and logos
// --------------------------------------------------------------------------

// Downloads must be pictures Qt can read, so the photos here are real ones.
QByteArray encodedPicture(const char* format)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, because a buffer has no file suffix from which Qt could work it
    // out.
    picture.save(&buffer, format);
    return bytes;
}

// Made on first use: the picture plug-ins load once the application exists.
const QByteArray& jpegPicture()
{
    static const QByteArray bytes = encodedPicture("JPEG");
    return bytes;
}

// A photo that fails to upload must not fail the run. Its key is left alone for a minute and then
// tried again, which the hand-set clock shows without real waiting.
TEST(SyncService, AFailedPhotoUploadIsParkedForAMinute)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    const QString file = await(a->images->importBytes(jpegPicture(), QString("jpg")));
    ProductDraft d = draft("Kopi", 5000);
    d.imageFile = file;
    d.imageKey = "key-1";
    const QString id = await(a->dao.saveProduct(d));
    // Puts the photo back in the state of one not yet sent, so that the next run tries to upload
    // it.
    a->exec("UPDATE products SET image_uploaded = 0");
    cloud.server.failNext(500, "/v1/images/");
    EXPECT_FALSE(a->sync().failed());
    EXPECT_FALSE(cloud.server.image(cloud.storeId, "key-1"));
    a->clock->advance(59s);
    cloud.server.clearRequests();
    a->sync();
    for (const auto& request : cloud.server.requests())
        EXPECT_NE(request.path, "/v1/images/key-1");
    // Makes 59 + 2 = 61 seconds since the failure, just past the minute.
    a->clock->advance(2s);
    a->sync();
    EXPECT_EQ(cloud.server.image(cloud.storeId, "key-1"), jpegPicture());
    EXPECT_EQ(cloud.server.imageContentType(cloud.storeId, "key-1"), "image/jpeg");
    EXPECT_EQ(a->count("SELECT image_uploaded FROM products WHERE id = ?", { id }), 1);
}

// Three downloads that must store nothing: a key the server does not have, an empty body and one
// that is too large. Each parks the key again, so the clock has to move before the next try.
TEST(SyncService, MissingEmptyAndOversizedPhotosAreParkedNeverStored)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    ProductDraft d = draft("Kopi", 5000);
    d.imageKey = "missing";
    await(a->dao.saveProduct(d));
    // Marking the photo as uploaded keeps a from sending it, so b learns of a key that has no
    // picture on the server.
    a->exec("UPDATE products SET image_uploaded = 1");
    auto b = cloud.till("b");
    a->sync();
    b->sync();
    cloud.server.clearRequests();
    b->sync();
    for (const auto& request : cloud.server.requests())
        EXPECT_NE(request.path, "/v1/images/missing"); // parked after the 404
    EXPECT_EQ(b->count("SELECT COUNT(*) FROM products WHERE image_file IS NULL"), 1);

    struct Case {
        const char* name;
        QByteArray body;
    };
    // The large body is 16 * 1024 * 1024 + 1 bytes, one more than 16 MiB, so it tests just past
    // that size.
    for (const Case& c : { Case { "empty", QByteArray() }, Case { "oversized", QByteArray(16 * 1024 * 1024 + 1, 'x') } }) {
        b->clock->advance(61s);
        cloud.server.scriptNext(ScriptedReply { 200, "image/jpeg", c.body.toStdString(), "/v1/images/" });
        cloud.server.clearRequests();
        b->sync();
        int asked = 0;
        for (const auto& request : cloud.server.requests())
            asked += request.path == "/v1/images/missing";
        // Exactly one request shows that the parking had run out and that the scripted body was
        // really received; otherwise the checks below would pass without testing it.
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(b->count("SELECT COUNT(*) FROM products WHERE image_file IS NULL"), 1) << c.name;
        EXPECT_TRUE(QDir(b->images->directory()).isEmpty()) << c.name;
    }

    // Once the photo exists it is fetched after the parking time.
    const QString file = await(a->images->importBytes(jpegPicture(), QString("jpg")));
    ProductDraft withPhoto = draft("Kopi", 5000);
    // Reusing the stored id changes the existing product. Without it the save would add a second
    // one, and the counts below would no longer fit.
    withPhoto.id = a->rows("SELECT id FROM products").front().text(u"id");
    withPhoto.imageFile = file;
    withPhoto.imageKey = "missing";
    await(a->dao.saveProduct(withPhoto));
    a->exec("UPDATE products SET image_uploaded = 0");
    a->clock->advance(61s); // a parked the key too when its own download failed
    a->sync();
    ASSERT_EQ(cloud.server.image(cloud.storeId, "missing"), jpegPicture());
    b->sync();
    // The key is still parked on b from the oversized reply, so the photo stays away although the
    // server now has it.
    EXPECT_EQ(b->count("SELECT COUNT(*) FROM products WHERE image_file IS NULL"), 1);
    b->clock->advance(61s);
    b->sync();
    // The file name is read from b's own row, as each till keeps the picture in its own folder.
    const QString stored = b->rows("SELECT image_file FROM products").front().text(u"image_file");
    EXPECT_EQ(await(b->images->bytes(stored)), jpegPicture());
}

// A logo travels to the other till, is removed there, and the removal comes back. The key is
// computed from the picture's bytes, so both tills can be checked against the same value.
TEST(SyncService, ALogoRemovedOnAnotherTillIsRemovedHere)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    auto b = cloud.till("b");
    const QByteArray png = encodedPicture("PNG");
    const QString key = LogoManager::contentKeyOf(png);
    const QString file = await(a->logos->importBytes(png, QString("png")));
    await(a->dao.saveLogo(LogoSlot::shop, file, key));
    a->sync();
    EXPECT_EQ(cloud.server.image(cloud.storeId, key), png);
    EXPECT_EQ(await(a->dao.readMeta("shopLogoUploaded")), key);
    b->sync();
    const auto bFile = await(b->dao.readMeta("shopLogo"));
    ASSERT_TRUE(bFile);
    EXPECT_EQ(await(b->logos->bytes(bFile)), png);
    EXPECT_EQ(await(b->dao.readMeta("shopLogoKey")), key);

    // Both clocks stand at the same time until moved, so this second gives the removal a later
    // time than the saving it has to override.
    b->clock->advance(1s);
    await(b->dao.saveLogo(LogoSlot::shop, std::nullopt, std::nullopt));
    b->sync();
    a->sync();
    EXPECT_FALSE(await(a->dao.readMeta("shopLogo")));
    // Checks the stored picture as well, since clearing the setting alone would leave the file
    // behind.
    EXPECT_FALSE(await(a->logos->bytes(file)));
}

// The prompt appears on a till while the store has no owner lock, unless it was dismissed there.
// Dismissing it on b is local and does not silence a, whereas a lock set on b reaches a and ends
// its prompt.
TEST(SyncService, TheOwnerPinPromptFollowsTheOwnerLock)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    auto b = cloud.till("b");
    await(b->dao.writeLocal("ownerPinPromptDismissed", "1"));
    a->sync();
    b->sync();
    EXPECT_EQ(await(a->dao.readMeta("ownerPinPrompt")), "1");
    EXPECT_FALSE(await(b->dao.readMeta("ownerPinPrompt")));
    await(b->dao.saveOwnerLock("Sari", "verifier"));
    b->sync();
    a->sync();
    EXPECT_FALSE(await(a->dao.readMeta("ownerPinPrompt")));
    EXPECT_EQ(a->rows("SELECT owner_name FROM owner_locks").front().text(u"owner_name"), "Sari");
}

// sync() can still be called and awaited after dispose(), but it must neither send a signal nor
// change the stored status.
TEST(SyncService, AfterDisposeNoStatusIsPublished)
{
    CloudStore cloud;
    auto a = cloud.till("a");
    QSignalSpy published(a->service.get(), &SyncService::statusChanged);
    a->service->dispose();
    a->sync();
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(a->service->status(), SyncStatus {});
}

} // namespace
} // namespace varnoq
