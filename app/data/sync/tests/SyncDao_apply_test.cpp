// The store side of sync: pending rows as push items, and applying what an
// exchange pulled (merge by clock text, events once, entries set aside).
#include "core/Hlc.h"
#include "core/SyncException.h"
#include "data/api/tests/QtPrinters.h"
#include "data/db/engine/SqliteException.h"
#include "data/sync/tests/LocalStore.h"
#include "data/db/schema/SaleSearchIndex.h"
#include "data/sync/wire/SyncResponse.h"

#include <QTest>

#include <gtest/gtest.h>

namespace varnoq {
namespace {

using Json = nlohmann::ordered_json;
using test::await;
using test::LocalStore;

// The clock text reads millis, counter, node, as in "1700000000000-00000-0000000a". The merges
// under test compare this text, so stamp(kNow + 1) sorts above stamp(kNow), and the counter and
// then the node decide between equal millis.
QString stamp(qint64 millis, int counter = 0, const char* node = "0000000b")
{
    return Hlc(millis, counter, QString::fromLatin1(node)).format();
}

// Taken in UTC so the value does not shift with the machine's time zone. Tests build older and
// newer stamps as offsets from it.
const qint64 kNow = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();

// The name carries the id, so a test can tell the pulled version ("Produk p1") from a local row
// named "Lokal" by reading the name alone.
WireProduct productRecord(const QString& id, const QString& hlc, std::optional<QString> imageKey = std::nullopt)
{
    return WireProduct { id, "Produk " + id, std::nullopt, 1000, std::nullopt, std::nullopt, std::move(imageKey),
        true, false, true, hlc };
}

PushItem product(const QString& id, const QString& hlc, std::optional<QString> imageKey = std::nullopt)
{
    return ProductPush { productRecord(id, hlc, std::move(imageKey)) };
}

// The quantity is signed and is what stock sums add up. The time lies on the day before the
// serverTime in reply(), which matters where a test adds a movement made later.
PushItem movement(const QString& id, const QString& productId, qint64 quantity)
{
    return MovementPush { WireMovement { id, productId, quantity, "sale", std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, "2026-03-01T10:00:00.000Z" } };
}

// Carries no total, because the store has to work it out from the lines, the discount and the tax.
// The arguments are the parts of that sum; the rest is fixed filler.
WireSale saleRecord(const QString& id, std::vector<WireSaleLine> items, qint64 discount = 0, qint64 tax = 0,
    bool taxIncluded = true)
{
    WireSale s;
    s.id = id;
    s.createdAt = "2026-03-01T10:00:00.000Z";
    s.orderType = "dine_in";
    s.items = std::move(items);
    s.discount = discount;
    s.taxMinor = tax;
    s.taxInclusive = taxIncluded;
    s.method = "cash";
    s.paid = 100000;
    s.staffName = "Ani";
    return s;
}

// With serverMaxSeq equal to the cursor and hasMore left at its default, this is a reply with
// nothing after it. Tests of paged downloads overwrite those fields.
SyncResponse reply(std::vector<PushItem> entries, qint64 cursor = 7)
{
    SyncResponse r;
    r.epoch = "ep-1";
    r.cursor = cursor;
    r.serverMaxSeq = cursor;
    r.entries = std::move(entries);
    r.usage = WireUsage { 2, 1 };
    r.serverTime = "2026-03-02T08:00:00.000Z";
    return r;
}

// --------------------------------------------------------------------------
// Pending rows
// --------------------------------------------------------------------------

TEST(SyncDaoPush, PendingRowsComeKindAfterKindWithTheirLinesInOrder)
{
    LocalStore s;
    // A new store's profile row would count as pending and show up in the list, so it is marked as
    // sent to start from nothing.
    s.exec("UPDATE store_profile SET synced = 1");
    EXPECT_TRUE(await(s.sync.dirtyPushItems()).empty());

    // Written out of kind order on purpose.
    s.exec("INSERT INTO stock_movements (id, product_id, quantity, reason, at) VALUES ('m1', 'p1', 3, 'adjustment', 't')");
    s.exec("INSERT INTO sales (id, created_at, total, method, paid, staff_name) VALUES ('s1', 't', 1, 'cash', 1, 'A')");
    // Lines go in as 2, 0, 1, so the order checked below can come from line_no but not from the
    // order of insertion.
    s.exec("INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity) VALUES "
           "('s1', 2, 'p3', 'C', 3, 1), ('s1', 0, 'p1', 'A', 1, 1), ('s1', 1, 'p2', 'B', 2, 1)");
    // A sale without lines: it must still be pushed, with an empty item list, and not drop out
    // because there is nothing to join it to.
    s.exec("INSERT INTO sales (id, created_at, total, method, paid, staff_name) VALUES ('s2', 't', 0, 'cash', 0, 'A')");
    s.exec("INSERT INTO opname_sessions (id, at) VALUES ('o1', 't')");
    // One line is flagged as sent and one is not, and they are again inserted in reverse order of
    // line_no.
    s.exec("INSERT INTO opname_lines (opname_id, product_id, line_no, counted, quantity, synced) VALUES "
           "('o1', 'p2', 1, 5, -1, 1), ('o1', 'p1', 0, 4, 2, 0)");
    s.exec("INSERT INTO sale_voids (id, sale_id, reason, at) VALUES ('v1', 's2', 'salah', 't')");
    s.exec("INSERT INTO incoming_receipts (id, at) VALUES ('i1', 't')");
    s.exec("INSERT INTO staff (id, name, hlc) VALUES ('st1', 'Budi', ?)", { stamp(kNow) });
    s.exec("INSERT INTO price_changes (id, product_id, price_from, price_to, staff_name, at) VALUES ('pc1', 'p1', 1, 2, 'A', 't')");
    s.exec("INSERT INTO products (id, name, price, hlc) VALUES ('p1', 'A', 1, ?)", { stamp(kNow) });
    s.exec("INSERT INTO owner_locks (id, owner_name, pin_verifier, hlc) VALUES (1, 'Sari', 'v', ?)", { stamp(kNow) });
    s.exec("INSERT INTO categories (id, name, hlc) VALUES ('c1', 'Minum', ?)", { stamp(kNow) });
    // Makes the profile pending again as the last write, although it is expected first in the
    // list.
    s.exec("UPDATE store_profile SET synced = 0, name = 'Warung'");

    const auto items = await(s.sync.dirtyPushItems());
    QStringList kinds;
    for (const auto& item : items)
        kinds << item.kind();
    // The order is that of the kinds, not of the writes: m1 was inserted first and comes last. The
    // positions used below (6 and 7 for the sales, 10 for the stock count) rest on this list, so a
    // new kind in it shifts them.
    EXPECT_EQ(kinds, (QStringList { "profile", "category", "owner_lock", "product", "price_change", "staff", "sale",
                         "sale", "void", "incoming", "opname", "movement" }));
    const auto* sale = items[6].as<SalePush>();
    ASSERT_TRUE(sale);
    ASSERT_EQ(sale->record.items.size(), 3u);
    EXPECT_EQ(sale->record.items[0].productId, "p1");
    EXPECT_EQ(sale->record.items[2].productId, "p3");
    EXPECT_TRUE(items[7].as<SalePush>()->record.items.empty());
    const auto* count = items[10].as<OpnamePush>();
    ASSERT_EQ(count->record.lines.size(), 2u); // lines go whatever their own flag
    EXPECT_EQ(count->record.lines[0].productId, "p1");
    EXPECT_EQ(items[0].as<ProfilePush>()->record.name, "Warung");
}

TEST(SyncDaoPush, AtMost250RowsOfATableAndTheRestLater)
{
    LocalStore s;
    s.exec("UPDATE store_profile SET synced = 1");
    // Writes 260 movements, ten more than one batch takes from a table.
    s.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 260) "
           "INSERT INTO stock_movements (id, product_id, quantity, reason, at) "
           "SELECT 'm' || i, 'p1', 1, 'adjustment', 't' FROM n");
    const auto first = await(s.sync.dirtyPushItems());
    ASSERT_EQ(first.size(), 250u);
    // An empty reply still acknowledges what was pushed: the 250 rows in first are marked as sent,
    // which lets the next call reach the remaining 10.
    await(s.sync.applySyncResponse(reply({}), first));
    EXPECT_EQ(await(s.sync.dirtyPushItems()).size(), 10u);
    EXPECT_EQ(await(s.dao.pendingPushCount()), 10);
}

TEST(SyncDaoPush, ALimitTakesTheFirstItemsInKindOrder)
{
    LocalStore s;
    s.exec("UPDATE store_profile SET synced = 1");
    s.exec("INSERT INTO products (id, name, price, hlc) VALUES ('p1', 'A', 1, ?), ('p2', 'B', 1, ?)",
        { stamp(kNow), stamp(kNow) });
    s.exec("INSERT INTO stock_movements (id, product_id, quantity, reason, at) "
           "VALUES ('m1', 'p1', 1, 'adjustment', 't'), ('m2', 'p1', 1, 'adjustment', 't')");
    // The limit runs across kinds: the two products use up two places and leave one for a
    // movement, so the result is p1, p2, m1, and m2 waits.
    const auto items = await(s.sync.dirtyPushItems(3));
    ASSERT_EQ(items.size(), 3u);
    ASSERT_TRUE(items[1].as<ProductPush>());
    EXPECT_EQ(items[1].as<ProductPush>()->record.id, "p2");
    ASSERT_TRUE(items[2].as<MovementPush>());
    EXPECT_EQ(items[2].as<MovementPush>()->record.id, "m1");
    EXPECT_EQ(await(s.sync.dirtyPushItems(2)).size(), 2u);
    EXPECT_EQ(await(s.sync.dirtyPushItems()).size(), 4u);
}

TEST(SyncDaoPush, AnEditDuringTheExchangeStaysPendingAndVoidsWithoutIdAreMarked)
{
    LocalStore s;
    s.exec("UPDATE store_profile SET synced = 1");
    s.exec("INSERT INTO products (id, name, price, hlc) VALUES ('p1', 'A', 1, ?), ('p2', 'B', 1, ?)",
        { stamp(kNow), stamp(kNow) });
    // The row's id has the form the store gives to a void that arrives without one: "void:" and
    // the sale's id.
    s.exec("INSERT INTO sale_voids (id, sale_id, reason, at) VALUES ('void:s9', 's9', 'x', 't')");
    auto pushed = await(s.sync.dirtyPushItems());
    ASSERT_EQ(pushed.size(), 3u);
    // Stands for a void pushed without its id. The acknowledgement then has to find the row
    // through the sale, s9.
    pushed[2] = VoidPush { WireVoid { std::nullopt, "s9", "x", "t" } };
    // The row now holds a later stamp than the copy in pushed. Marking it as sent by id alone
    // would lose this edit, since no later push would pick it up.
    s.exec("UPDATE products SET hlc = ? WHERE id = 'p2'", { stamp(kNow + 5) }); // edited meanwhile
    await(s.sync.applySyncResponse(reply({}), pushed));
    EXPECT_EQ(s.count("SELECT synced FROM products WHERE id = 'p1'"), 1);
    // The stamp pushed (kNow) no longer matches the row's (kNow + 5), so the row stays pending and
    // goes out with the next exchange.
    EXPECT_EQ(s.count("SELECT synced FROM products WHERE id = 'p2'"), 0);
    EXPECT_EQ(s.count("SELECT synced FROM sale_voids"), 1);
}

// --------------------------------------------------------------------------
// Merge of editable records
// --------------------------------------------------------------------------

TEST(SyncDaoApply, EditableRecordsReplaceOnlyWhenNewerOrForced)
{
    // The two times are offsets in milliseconds from kNow. A forced case goes through the full
    // download, the others through an ordinary exchange.
    struct Case {
        const char* name;
        qint64 local;
        qint64 incoming;
        bool force;
        bool replaced;
    };
    // Equal stamps leave the local row alone, so pulling the same version again changes nothing.
    const std::vector<Case> cases {
        { "older", 100, 50, false, false },
        { "equal", 100, 100, false, false },
        { "newer", 100, 150, false, true },
        { "olderForced", 100, 50, true, true },
    };
    for (const Case& c : cases) {
        LocalStore s;
        // The local row is pending, so its flag tells the outcome as well as its name does.
        s.exec("INSERT INTO products (id, name, price, hlc, synced) VALUES ('p1', 'Lokal', 1, ?, 0)",
            { stamp(kNow + c.local) });
        SyncResponse r = reply({ product("p1", stamp(kNow + c.incoming)) });
        if (c.force) {
            r.bootstrap = true;
            await(s.sync.applyBootstrap(r));
        } else {
            await(s.sync.applySyncResponse(r, {}));
        }
        const auto row = s.row("SELECT name, synced FROM products WHERE id = 'p1'");
        EXPECT_EQ(row->text(u"name"), c.replaced ? "Produk p1" : "Lokal") << c.name;
        // A replaced row equals the server's version and needs no push. A row that won must keep
        // its pending flag, or its newer content would never reach the server.
        EXPECT_EQ(row->integer(u"synced"), c.replaced ? 1 : 0) << c.name;
    }
}

// A full download replaces what the till held, but among the versions of a
// record it carries the newest wins, whatever their order in the history (an
// older version pushed again after a lost reply comes later).
TEST(SyncDaoApply, AFullDownloadKeepsTheNewestOfTheVersionsItCarries)
{
    struct Case {
        const char* name;
        std::vector<qint64> versions; // in the order of the history
        qint64 kept;
    };
    // The till's own row is at 100. In the last case the single version at 50 still replaces it,
    // so the local stamp must not take part in the comparison, while 300 beats a 250 that follows
    // it.
    const std::vector<Case> cases {
        { "newest first", { 300, 200 }, 300 },
        { "newest last", { 200, 300 }, 300 },
        { "newest in the middle", { 200, 300, 250 }, 300 },
        { "one version older than the till's", { 50 }, 50 },
    };
    for (const Case& k : cases) {
        LocalStore s;
        s.exec("INSERT INTO products (id, name, price, hlc, synced) VALUES ('p1', 'Lokal', 1, ?, 0)",
            { stamp(kNow + 100) });
        std::vector<PushItem> entries;
        for (qint64 v : k.versions) {
            WireProduct record = productRecord("p1", stamp(kNow + v));
            // The price repeats the version's offset, so the stored price names the version that
            // was kept.
            record.price = v;
            entries.push_back(ProductPush { record });
        }
        SyncResponse r = reply(entries);
        r.bootstrap = true;
        await(s.sync.applyBootstrap(r));
        const auto row = s.row("SELECT price, hlc FROM products WHERE id = 'p1'");
        EXPECT_EQ(row->integer(u"price"), k.kept) << k.name;
        // The stamp has to come from the same version as the price; a mix of the two would spoil
        // later merges.
        EXPECT_EQ(row->text(u"hlc"), stamp(kNow + k.kept)) << k.name;
    }
}

TEST(SyncDaoApply, ALocalPhotoStaysOnlyWithTheSameCloudKey)
{
    struct Case {
        const char* name;
        std::optional<QString> localKey;
        std::optional<QString> incomingKey;
        bool kept;
    };
    // In the last case both keys are missing, and that does not count as the same key: the local
    // file is dropped there too.
    const std::vector<Case> cases {
        { "sameKey", QString("k1"), QString("k1"), true },
        { "otherKey", QString("k1"), QString("k2"), false },
        { "keyRemoved", QString("k1"), std::nullopt, false },
        { "noLocalKey", std::nullopt, std::nullopt, false },
    };
    for (const Case& c : cases) {
        LocalStore s;
        // The photo starts as not yet uploaded, so the value 1 checked below must have been
        // written by the merge.
        s.exec("INSERT INTO products (id, name, price, hlc, image_key, image_file, image_uploaded) "
               "VALUES ('p1', 'A', 1, ?, ?, 'local.jpg', 0)",
            { stamp(kNow), c.localKey });
        await(s.sync.applySyncResponse(reply({ product("p1", stamp(kNow + 1), c.incomingKey) }), {}));
        const auto row = s.row("SELECT image_file, image_key, image_uploaded FROM products");
        EXPECT_EQ(row->optionalText(u"image_file"), c.kept ? std::optional<QString>("local.jpg") : std::nullopt)
            << c.name;
        EXPECT_EQ(row->optionalText(u"image_key"), c.incomingKey) << c.name;
        // Holds even where the local file is kept: after a pulled version there is no upload left
        // to do for the row.
        EXPECT_EQ(row->integer(u"image_uploaded"), 1) << c.name;
    }
    // The same rules for a product the till has never seen, which is inserted instead of merged:
    // it has a cloud key but no local file.
    LocalStore s;
    await(s.sync.applySyncResponse(reply({ product("p9", stamp(kNow), QString("k9")) }), {}));
    const auto row = s.row("SELECT image_file, image_uploaded, synced FROM products");
    EXPECT_FALSE(row->optionalText(u"image_file"));
    EXPECT_EQ(row->integer(u"image_uploaded"), 1);
    EXPECT_EQ(row->integer(u"synced"), 1);
}

TEST(SyncDaoApply, ThePulledStaffMemberFollowsTheSignedInOperator)
{
    LocalStore s;
    s.exec("INSERT INTO staff (id, name, hlc, synced) VALUES ('st1', 'Budi', ?, 1)", { stamp(kNow) });
    // Signs the staff member in before anything is pulled; the session carries its own copy of the
    // name.
    await(s.dao.writeSession(ActiveOperator(QString("st1"), "Budi", "2026-03-02T08:00:00.000Z")));
    // A newer stamp (kNow + 1) is needed for the record to win the merge. The copy of the name in
    // the session must then change with the staff row.
    await(s.sync.applySyncResponse(
        reply({ StaffPush { WireStaff { "st1", "Budi Santoso", std::nullopt, true, stamp(kNow + 1) } } }), {}));
    EXPECT_EQ(ActiveOperator::decode(await(s.dao.readMeta("activeOperator")))->name(), "Budi Santoso");
    // The same member, now with the flag set to false and a newer stamp: this ends the session.
    await(s.sync.applySyncResponse(
        reply({ StaffPush { WireStaff { "st1", "Budi Santoso", std::nullopt, false, stamp(kNow + 2) } } }), {}));
    // Both entries must go. One left behind would still describe an operator who may no longer
    // work at the till.
    EXPECT_FALSE(await(s.dao.readMeta("activeOperator")));
    EXPECT_FALSE(await(s.dao.readMeta("activeSession")));
}

// --------------------------------------------------------------------------
// Events
// --------------------------------------------------------------------------

TEST(SyncDaoApply, PulledSalesAndVoidsKeepTheSearchIndexInStep)
{
    LocalStore s;
    // The index may not be ready when the store opens, and the lookups below go through it, so the
    // test waits up to 30 seconds instead of assuming it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return await(s.db.run([](Connection& c) { return SaleSearchIndex::of(c)->ready(); }));
    }, 30000));
    WireSale pulled = saleRecord("s1", { { "p1", "Kopi Tubruk", 5000, std::nullopt, 2 }, { "p2", "Teh", 3000, 1000, 1 } });
    pulled.staffName = "Wati";
    // Sale and void arrive in one reply, so the void is applied to a sale stored a moment earlier
    // in the same run.
    await(s.sync.applySyncResponse(reply({ SalePush { pulled }, VoidPush { WireVoid { std::nullopt, "s1", "Salah",
        "2026-03-01T11:00:00.000Z" } } }), {}));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM sale_voids"), 1);
    // The text is captured by value because the inner function runs as a database job. Asking for
    // the index lookup by name means a plain scan of the tables cannot hide a missing index row.
    const auto found = [&s](const QString& text) {
        return await(s.db.run([text](Connection& c) {
            const auto statement = PosDao::_salesListStatement(std::nullopt, { .query = text }, PosDao::TextLookup::index);
            QStringList ids;
            for (const auto& row : c.select(statement.first, statement.second))
                ids << row.text(u"id");
            return ids;
        }));
    };
    // A sale is found by part of an item's name and also by its staff name, in lower case although
    // both were stored with capitals.
    EXPECT_EQ(found("tubruk"), QStringList { "s1" });
    EXPECT_EQ(found("wati"), QStringList { "s1" });
    // The indexed text is the sale's id, the staff name and then the item names in line order, in
    // lower case and one to a line. The count of 1 also shows that the void added no second row.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM search.sale_text WHERE body = 's1' || char(10) || 'wati' || char(10)"
                      " || 'kopi tubruk' || char(10) || 'teh'"), 1);
}

// A whole page of sales enters the index in one step after its job: each
// sale once, with its own lines, also one pulled again in the next page.
TEST(SyncDaoApply, APulledPageOfManySalesIsIndexedSaleBySale)
{
    LocalStore s;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return await(s.db.run([](Connection& c) { return SaleSearchIndex::of(c)->ready(); }));
    }, 30000));
    std::vector<PushItem> page;
    for (int i = 0; i < 300; ++i) {
        // The number is padded to three digits, so "barang 007" and "barang 299" each belong to a
        // single sale and no name is the start of another.
        WireSale sale = saleRecord(QStringLiteral("s%1").arg(i), { { "p1", QStringLiteral("Barang %1").arg(i, 3, 10, QChar('0')), 5000, std::nullopt, 1 } });
        // Even numbers go to one name and odd ones to the other, so each has 150 of the 300 sales.
        sale.staffName = i % 2 == 0 ? "Wati" : "Eko";
        page.push_back(SalePush { sale });
    }
    await(s.sync.applySyncResponse(reply(page), {}));
    // Sales 7 and 8 come again in a second page. The index must still hold 300 rows afterwards,
    // not 302.
    await(s.sync.applySyncResponse(reply({ page[7], page[8] }), {}));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM search.sale_text"), 300);
    // Sale 7 is odd, hence "eko", and its text holds its own item and no line of a neighbour from
    // the same page.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM search.sale_text WHERE body = 's7' || char(10) || 'eko' || char(10)"
                      " || 'barang 007'"), 1);
    // The inner double quotes make a phrase of the two words; without them "barang" and "299"
    // would be separate terms.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM search.sale_text WHERE sale_text MATCH '\"barang 299\"'"), 1);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM search.sale_text WHERE sale_text MATCH 'wati'"), 150);
}

TEST(SyncDaoApply, ASaleTotalComesFromItsItemsAndASaleIsStoredOnce)
{
    const std::vector<WireSaleLine> items { { "p1", "Kopi", 5000, std::nullopt, 2 }, { "p2", "Teh", 3000, 1000, 1 } };
    struct Case {
        bool taxIncluded;
        qint64 total;
    };
    // Less the discount of 1000 the sale comes to 12000. Tax of 1100 is added on top when it is
    // not included, giving 13100; when it is included the total stays 12000.
    for (const Case& c : { Case { false, 13100 }, Case { true, 12000 } }) {
        LocalStore s;
        const PushItem sale = SalePush { saleRecord("s1", items, 1000, 1100, c.taxIncluded) };
        // The sale appears twice in one reply and once more in the next. Its lines must not be
        // added again either, hence the count of 2 below.
        await(s.sync.applySyncResponse(reply({ sale, sale }), {}));
        await(s.sync.applySyncResponse(reply({ sale }), {}));
        EXPECT_EQ(s.count("SELECT total FROM sales WHERE id = 's1'"), c.total);
        EXPECT_EQ(s.count("SELECT COUNT(*) FROM sales"), 1);
        EXPECT_EQ(s.count("SELECT COUNT(*) FROM sale_items"), 2);
        EXPECT_EQ(s.count("SELECT cost_price FROM sale_items WHERE line_no = 1"), 1000);
    }
}

TEST(SyncDaoApply, AVoidWithoutIdTakesOneMadeFromItsSale)
{
    LocalStore s;
    // No sale s1 is in the store: the void is kept all the same and does not wait for its sale.
    await(s.sync.applySyncResponse(reply({ VoidPush { WireVoid { std::nullopt, "s1", "salah", "t" } } }), {}));
    // The id depends on the sale alone, so the same void pulled again gets the same id instead of
    // a new one.
    EXPECT_EQ(s.row("SELECT id FROM sale_voids")->text(u"id"), "void:s1");
}

// --------------------------------------------------------------------------
// First full download
// --------------------------------------------------------------------------

TEST(SyncDaoApply, ABootstrapWritesTheOpeningStockAndReplacesItTheNextTime)
{
    LocalStore s;
    // The mark of a full download still owed; applying the download has to clear it.
    await(s.dao.writeMeta("bootstrapPending", "1"));
    SyncResponse r = reply({});
    r.bootstrap = true;
    // A figure of 0 needs no movement, so a single opening row, for p1, is expected.
    r.stock = { { "p1", 7 }, { "p2", 0 } };
    await(s.sync.applyBootstrap(r));
    auto rows = s.rows("SELECT id, quantity, reason, synced FROM stock_movements");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(u"id"), "snapshot:p1");
    EXPECT_EQ(rows[0].integer(u"quantity"), 7);
    EXPECT_EQ(rows[0].text(u"reason"), "opening");
    // The opening row came from the server's own figure. Left pending, it would be pushed back and
    // count the stock twice.
    EXPECT_EQ(rows[0].integer(u"synced"), 1);
    EXPECT_FALSE(await(s.dao.readMeta("bootstrapPending")));
    EXPECT_EQ(await(s.dao.readLocal("cursor")), "7");

    r.stock = { { "p1", 4 } };
    await(s.sync.applyBootstrap(r));
    // The opening row has a fixed id for each product and is replaced: the sum is 4, not 7 + 4 =
    // 11.
    EXPECT_EQ(s.count("SELECT SUM(quantity) FROM stock_movements WHERE product_id = 'p1'"), 4);
}

// A full download that carries the product's movements counts each of them
// once: the opening figure is what the server holds beyond them.
TEST(SyncDaoApply, AFullDownloadCarryingMovementsCountsStockOnce)
{
    LocalStore s;
    // This till's own movement, already known to the server (it was pushed
    // before the till rejoined) and therefore in the reply too.
    s.exec("INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced) "
           "VALUES ('m1', 'p1', 5, 'adjustment', 't', 0)");
    // One the server has never seen.
    s.exec("INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced) "
           "VALUES ('m9', 'p1', -2, 'adjustment', 't', 0)");
    SyncResponse r = reply({ movement("m1", "p1", 5), movement("m2", "p1", 3), movement("m3", "p2", 4) });
    r.bootstrap = true;
    // For p1 the figure 8 is exactly m1 + m2 = 5 + 3, so nothing is left for an opening row. For
    // p2 it is 10 against a carried 4, which leaves 6.
    r.stock = { { "p1", 8 }, { "p2", 10 } }; // p2: the server compacted 6 of its history
    await(s.sync.applyBootstrap(r));
    // The unsent m9 (-2) is not in the server's figure, so it survives the full download and
    // counts on top of it.
    EXPECT_EQ(s.count("SELECT SUM(quantity) FROM stock_movements WHERE product_id = 'p1'"), 8 - 2);
    EXPECT_EQ(s.count("SELECT SUM(quantity) FROM stock_movements WHERE product_id = 'p2'"), 10);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM stock_movements WHERE id = 'snapshot:p1'"), 0);
    EXPECT_EQ(s.count("SELECT quantity FROM stock_movements WHERE id = 'snapshot:p2'"), 6);
}

// A full download in pages: the figures, sent with the first page, count the
// movements that the later pages bring. The page that passes the figures'
// last number may also bring a movement made after them, which they do not
// count.
TEST(SyncDaoApply, AFullDownloadInPagesCountsEachMovementOnce)
{
    LocalStore s;
    await(s.dao.writeMeta("bootstrapPending", "1"));
    // The first of three pages. The cursor stands at 2 while the figures reach up to number 8, so
    // they already contain movements this page does not bring.
    SyncResponse first = reply({ movement("m1", "p1", 5), movement("m2", "p2", 3) }, 2);
    first.bootstrap = true;
    first.hasMore = true;
    first.serverMaxSeq = 8;
    // Each figure equals the sum of the product's movements over the three pages: p1 is 5 + 4 + 3,
    // p2 is 3 + 2 - 2 and p3 is -1 + 1. In the end no opening stock should remain.
    first.stock = { { "p1", 12 }, { "p2", 3 }, { "p3", 0 } };
    await(s.sync.applyBootstrap(first));

    // Later pages come through the ordinary path, without the bootstrap flag, so the figures of
    // the first page have to be remembered between the calls.
    SyncResponse second = reply({ movement("m3", "p1", 4), movement("m4", "p2", 2), movement("m5", "p3", -1) }, 5);
    second.hasMore = true;
    second.serverMaxSeq = 8;
    await(s.sync.applySyncResponse(second, {}));

    // It is dated an hour after the replies' serverTime, while the other movements are from the
    // day before.
    const PushItem later = MovementPush { WireMovement { "m9", "p1", 10, "sale", std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, "2026-03-02T09:00:00.000Z" } }; // made after the figures
    // The cursor passes from 5 to 10, beyond the figures' last number 8. m4 is served a second
    // time and must not be taken off the opening stock twice.
    SyncResponse third = reply({ movement("m6", "p1", 3), movement("m7", "p2", -2), movement("m8", "p3", 1),
                                   movement("m4", "p2", 2), later },
        10);
    await(s.sync.applySyncResponse(third, {}));

    // The figure 12 covers m1, m3 and m6; the late m9 adds its 10 and gives 22. Taking m9 as part
    // of the figure would leave 12.
    EXPECT_EQ(s.count("SELECT SUM(quantity) FROM stock_movements WHERE product_id = 'p1'"), 12 + 10);
    EXPECT_EQ(s.count("SELECT SUM(quantity) FROM stock_movements WHERE product_id = 'p2'"), 3);
    EXPECT_EQ(s.count("SELECT COALESCE(SUM(quantity), 0) FROM stock_movements WHERE product_id = 'p3'"), 0);
    // The two movements of p3 cancel out, so a row of quantity 0 or a leftover correction would be
    // wrong here.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM stock_movements WHERE id = 'snapshot:p3'"), 0);
    // The remembered figures must go with the last page, or the next exchange would still set its
    // movements off against them.
    EXPECT_FALSE(await(s.dao.readLocal("openingFigures")));

    // Once the download is whole, pulled movements count as they come.
    await(s.sync.applySyncResponse(reply({ movement("m10", "p1", -1) }, 11), {}));
    // m10 simply takes one off: 22 - 1 = 21.
    EXPECT_EQ(s.count("SELECT SUM(quantity) FROM stock_movements WHERE product_id = 'p1'"), 12 + 10 - 1);
}

// --------------------------------------------------------------------------
// The till's clock absorbs pulled stamps
// --------------------------------------------------------------------------

TEST(SyncDaoApply, ALocalEditAfterPullingANewerVersionIsStampedAboveIt)
{
    LocalStore s; // its clock reads kNow
    const QString ahead = stamp(kNow + 3600 * 1000, 3, "0000000f"); // a till one hour ahead
    // Both ways of applying a reply must move the clock. The second round reuses the store: its
    // forced download puts the pulled version back over the first round's edit, and a new edit
    // follows.
    for (bool bootstrap : { false, true }) {
        SyncResponse r = reply({ product("p1", ahead) });
        r.bootstrap = bootstrap;
        if (bootstrap)
            await(s.sync.applyBootstrap(r));
        else
            await(s.sync.applySyncResponse(r, {}));
        ProductDraft edit;
        edit.id = "p1";
        edit.name = "Ubah lambat";
        edit.price = 2000;
        // Saving stamps the row from the till's clock. At kNow that would be an hour below the
        // pulled version, and the edit would lose the next merge.
        await(s.dao.saveProduct(edit));
        const QString local = s.row("SELECT hlc FROM products WHERE id = 'p1'")->text(u"hlc");
        EXPECT_GT(local, ahead);
        // The clock takes over the time it has seen but not the other till's node: the new stamp
        // ends in a node that is not "0000000f".
        EXPECT_TRUE(local.endsWith(Hlc::tryParse(local)->node()));
        EXPECT_NE(Hlc::tryParse(local)->node(), "0000000f");
    }
}

TEST(SyncDaoApply, StampsOfEntriesThatLostStillMoveTheClock)
{
    LocalStore s;
    // The local version is ten hours ahead and the pulled one just one hour, so the pulled entry
    // is sure to lose.
    s.exec("INSERT INTO categories (id, name, hlc) VALUES ('c1', 'Lokal', ?)", { stamp(kNow + 10 * 3600 * 1000) });
    const QString pulled = stamp(kNow + 3600 * 1000);
    await(s.sync.applySyncResponse(reply({ CategoryPush { WireCategory { "c1", "Lain", 1, true, pulled } } }), {}));
    EXPECT_EQ(s.row("SELECT name FROM categories")->text(u"name"), "Lokal");
    // The clock must reach the pulled stamp even though nothing of that entry was stored.
    EXPECT_GE(await(s.dao.readLocal("hlc")).value_or(QString()), pulled);
}

// --------------------------------------------------------------------------
// Entries set aside
// --------------------------------------------------------------------------

Json rawReply(const Json& entries, qint64 cursor = 9)
{
    Json j = Json::parse(R"({"epoch":"ep-1","serverMaxSeq":9,"usage":{"tills":2,"staff":0},"serverTime":"t"})");
    j["cursor"] = cursor;
    j["entries"] = entries;
    return j;
}

TEST(SyncDaoApply, AnEntryWithoutAStampIsSetAsideAndNeverWinsForever)
{
    LocalStore s;
    s.exec("INSERT INTO products (id, name, price, hlc, synced) VALUES ('p1', 'Lokal', 1, ?, 1)", { stamp(kNow) });
    // The entry has an id, a name and a price but no "hlc", so there is nothing to merge it by.
    const Json noStamp = Json::parse(R"({"kind":"product","product":{"id":"p1","name":"Tanpa jam","price":5}})");
    await(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(Json::array({ noStamp }))), {}));
    EXPECT_EQ(s.row("SELECT name FROM products")->text(u"name"), "Lokal");
    const Json note = Json::parse(await(s.dao.readLocal("syncRejected")).value().toStdString());
    ASSERT_EQ(note.size(), 1u);
    // The note keeps the entry exactly as it came, together with its kind, the reason and the
    // reply's cursor, so that it can be tried again later.
    EXPECT_EQ(note[0]["entry"], noStamp);
    EXPECT_EQ(note[0]["reason"], "invalid_hlc");
    EXPECT_EQ(note[0]["kind"], "product");
    EXPECT_EQ(note[0]["cursor"], 9);

    // A later edit with a real stamp is merged as usual.
    await(s.sync.applySyncResponse(reply({ product("p1", stamp(kNow + 1)) }), {}));
    EXPECT_EQ(s.row("SELECT name FROM products")->text(u"name"), "Produk p1");
}

TEST(SyncDaoApply, OneBadEntryAmongAHundredIsSetAsideAndTheRestApplies)
{
    LocalStore s;
    Json entries = Json::array();
    for (int i = 0; i < 100; ++i) {
        // The bad entry sits in the middle, so both the entries before it and those after it show
        // whether they were applied.
        if (i == 41) {
            // A total beyond 64 bits.
            entries.push_back(Json::parse(R"({"kind":"sale","sale":{"id":"big","discount":0,"taxRateBp":0,"taxMinor":0,)"
                                          R"("paid":0,"items":[{"productId":"p","price":9223372036854775807,"quantity":2}]}})"));
        } else {
            entries.push_back(movement(QString("m%1").arg(i), "p1", 1).toJson());
        }
    }
    // 99 movements are stored, and the cursor moves to 140, past the bad entry. If it stayed
    // behind, the same page would be pulled again and again.
    await(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(entries, 140)), {}));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM stock_movements"), 99);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM sales"), 0);
    EXPECT_EQ(await(s.dao.readLocal("cursor")), "140");
    const Json note = Json::parse(await(s.dao.readLocal("syncRejected")).value().toStdString());
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0]["reason"], "overflow");
    // Read, then refused by the store: kept in its wire form.
    EXPECT_EQ(note[0]["entry"]["sale"]["id"], "big");
    // The price is the largest signed 64-bit number; comparing it with the original shows that it
    // went through reading and writing without rounding.
    EXPECT_EQ(note[0]["entry"]["sale"]["items"][0]["price"], entries[41]["sale"]["items"][0]["price"]);

    // Still refused when tried again; the note keeps it.
    EXPECT_EQ(await(s.sync.retryRejected()), 1);
}

// A faulty peer's figures beyond the amount bound (a price, a movement, a
// sale line) are set aside as overflows; the rest of the reply applies.
TEST(SyncDaoApply, PulledFiguresBeyondTheAmountBoundAreSetAside)
{
    LocalStore s;
    Json big = product("p9", stamp(kNow)).toJson();
    // Changed in the JSON after the record was written out, so the figure meets the checks for
    // pulled data as a peer's reply would.
    big["product"]["price"] = 9000000000000000000LL;
    // The last two entries sit on both sides of the bound: a price of 1000000000000 is refused, a
    // quantity of 999999999999 is stored.
    const Json entries = Json::array({
        big,
        movement("huge", "p1", 9223372036854775807LL).toJson(),
        Json::parse(R"({"kind":"sale","sale":{"id":"s9","discount":0,"taxRateBp":0,"taxMinor":0,)"
                    R"("paid":0,"items":[{"productId":"p","price":1000000000000,"quantity":1}]}})"),
        movement("fine", "p1", 999999999999LL).toJson(),
    });
    await(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(entries, 20)), {}));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM products WHERE id = 'p9'"), 0);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM sales"), 0);
    // The one movement left is "fine"; "huge" went to the note.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM stock_movements"), 1);
    const Json note = Json::parse(await(s.dao.readLocal("syncRejected")).value().toStdString());
    ASSERT_EQ(note.size(), 3u);
    for (const auto& rejected : note)
        EXPECT_EQ(rejected["reason"], "overflow");
}

TEST(SyncDaoApply, SetAsideEntriesLeaveTheNoteOnceTheyApply)
{
    LocalStore s;
    Json note = Json::array();
    // Nothing is wrong with this entry any more, whatever reason was noted, so trying it again
    // stores it.
    note.push_back({ { "entry", product("p1", stamp(kNow)).toJson() }, { "kind", "product" }, { "reason", "constraint" },
        { "cursor", 3 } });
    // This one still has no stamp and fails again for the same reason.
    note.push_back({ { "entry", Json::parse(R"({"kind":"product","product":{"id":"p2","price":1}})") },
        { "kind", "product" }, { "reason", "invalid_hlc" }, { "cursor", 3 } });
    await(s.dao.writeLocal("syncRejected", QString::fromStdString(note.dump())));
    // The return value is the number of entries still set aside, not the number that were applied.
    EXPECT_EQ(await(s.sync.retryRejected()), 1);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM products WHERE id = 'p1'"), 1);
    const Json left = Json::parse(await(s.dao.readLocal("syncRejected")).value().toStdString());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["entry"]["product"]["id"], "p2");
}

// Entries the store refuses may apply later and stay to be tried again; a
// thousand of them mean the store cannot keep what the server sends, and
// the reply fails as a whole.
TEST(SyncDaoApply, BeyondAThousandEntriesTheStoreRefusesNothingOfTheReplyIsStored)
{
    LocalStore s;
    // Makes the store itself refuse well-formed categories, unlike entries that are faulty in
    // themselves, which never make the reply fail.
    s.exec("CREATE TRIGGER refuse BEFORE INSERT ON categories BEGIN SELECT RAISE(ABORT, 'ditolak'); END");
    // A good movement comes first, so that something has already been applied when the limit is
    // passed and has to be undone.
    Json entries = Json::array({ movement("m1", "p1", 1).toJson() });
    // The loop includes maxRejected and so makes one entry more than the limit. Their ids differ,
    // so they count as distinct.
    for (int i = 0; i <= SyncDao::maxRejected; ++i)
        entries.push_back(CategoryPush { WireCategory { QString("c%1").arg(i), "x", 1, true, stamp(kNow) } }.toJson());
    const auto error
        = test::failureOf<SyncException>(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(entries)), {}));
    EXPECT_EQ(error.code(), "rejected_entries");
    EXPECT_FALSE(error.message().isEmpty());
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM stock_movements"), 0);
    // The cursor stays unset along with the rows and the note, so the same page is asked for again
    // and nothing is skipped.
    EXPECT_EQ(await(s.dao.readLocal("cursor")), std::nullopt);
    EXPECT_FALSE(await(s.dao.readLocal("syncRejected")));
}

// The reproduction: entries pulled again (a page served twice, a pull from 0
// after a regression) are noted once, so the limit counts distinct entries;
// and entries that can never apply never stop the good ones or the cursor.
TEST(SyncDaoApply, AnEntryPulledAgainIsNotedOnceAndNeverStopsTheSync)
{
    LocalStore s;
    // These entries can never apply, as a category without an id has no row to go to. The number
    // in the name is all that makes one differ from another.
    const auto withoutId = [](int i) {
        Json entry = Json::parse(R"({"kind":"category","category":{"sortOrder":1,"hlc":"1700000000000-00000-0000000a"}})");
        entry["category"]["name"] = "Tanpa id " + std::to_string(i);
        return entry;
    };
    // A missing note counts as an empty list.
    const auto noteSize = [&s] {
        return Json::parse(await(s.dao.readLocal("syncRejected")).value_or("[]").toStdString()).size();
    };

    const Json one = Json::array({ withoutId(0) });
    await(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(one, 1)), {}));
    await(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(one, 1)), {}));
    EXPECT_EQ(noteSize(), 1u);

    Json many = Json::array();
    for (int i = 0; i < 500; ++i)
        many.push_back(withoutId(i));
    await(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(many, 500)), {}));
    await(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(many, 500)), {}));
    // The 500 include withoutId(0), noted earlier under cursor 1. It is recognised under cursor
    // 500 too, so the size is 500 and not 501.
    EXPECT_EQ(noteSize(), 500u);

    const Json page = Json::array({ movement("m1", "p1", 4).toJson(), withoutId(1000) });
    await(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(page, 502)), {}));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM stock_movements WHERE id = 'm1'"), 1);
    EXPECT_EQ(await(s.dao.readLocal("cursor")), "502");
    EXPECT_EQ(noteSize(), 501u);

    // Even more of them than the limit: the good entry lands, the cursor
    // moves, the note keeps the latest within the limit.
    Json flood = Json::array({ movement("m2", "p1", 1).toJson() });
    // Five more than the limit, numbered from 2000 so that none repeats an entry already in the
    // note.
    for (int i = 2000; i < 2000 + SyncDao::maxRejected + 5; ++i)
        flood.push_back(withoutId(i));
    await(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(flood, 3000)), {}));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM stock_movements WHERE id = 'm2'"), 1);
    EXPECT_EQ(await(s.dao.readLocal("cursor")), "3000");
    const Json note = Json::parse(await(s.dao.readLocal("syncRejected")).value().toStdString());
    // The note is cut to the limit from its old end: the 501 earlier entries and the first five of
    // this reply drop out, and the last one pulled is still there.
    ASSERT_EQ(note.size(), std::size_t(SyncDao::maxRejected));
    EXPECT_EQ(note.back()["entry"], withoutId(2000 + SyncDao::maxRejected + 4));
    // Trying again a full note of hopeless entries neither fails nor shortens it.
    EXPECT_EQ(await(s.sync.retryRejected()), SyncDao::maxRejected);
}

// A note written before entries were noted once holds the same entry many
// times: the next run keeps it once and the sync goes on.
TEST(SyncDaoApply, ANoteFullOfTheSameEntryShrinksToOne)
{
    LocalStore s;
    s.exec("CREATE TRIGGER refuse BEFORE INSERT ON categories BEGIN SELECT RAISE(ABORT, 'ditolak'); END");
    Json note = Json::array();
    // The copies differ in their cursor alone, and that must not make them distinct entries. The
    // trigger keeps them from applying, so they cannot leave the note that way.
    for (int i = 0; i < SyncDao::maxRejected; ++i)
        note.push_back({ { "entry", CategoryPush { WireCategory { "c1", "x", 1, true, stamp(kNow) } }.toJson() },
            { "kind", "category" }, { "reason", "constraint" }, { "cursor", i } });
    await(s.dao.writeLocal("syncRejected", QString::fromStdString(note.dump())));
    EXPECT_EQ(await(s.sync.retryRejected()), 1);
    const Json page = Json::array({ movement("m1", "p1", 4).toJson(),
        CategoryPush { WireCategory { "c2", "y", 1, true, stamp(kNow) } }.toJson() });
    // The page brings one more refusal by the store. Had the old copies still been counted singly,
    // it would have pushed the note over the limit and the whole reply would have failed.
    await(s.sync.applySyncResponse(SyncResponse::fromJson(rawReply(page, 12)), {}));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM stock_movements WHERE id = 'm1'"), 1);
    // c1 from the old note and c2 from this page.
    EXPECT_EQ(Json::parse(await(s.dao.readLocal("syncRejected")).value().toStdString()).size(), 2u);
}

TEST(SyncDaoApply, AFullDiskRollsTheWholeReplyBack)
{
    LocalStore s;
    s.exec("UPDATE store_profile SET synced = 1");
    s.exec("INSERT INTO products (id, name, price, hlc) VALUES ('p0', 'A', 1, ?)", { stamp(kNow) });
    // Taken before the disk fills, so the reply also has an acknowledgement to carry out and not
    // just rows to insert.
    const auto pushed = await(s.sync.dirtyPushItems());
    await(s.db.run([](Connection& c) {
        const qint64 pages = c.selectOne("PRAGMA page_count")->value(0).toInteger();
        c.selectOne(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    }));
    std::vector<PushItem> entries;
    // The long ids, repeated in the names, make each row over 400 characters. 400 of them come to
    // more than 160000, far more than the free space in existing pages could take.
    for (int i = 0; i < 400; ++i)
        entries.push_back(product(QString("p%1-").arg(i) + QString(200, 'x'), stamp(kNow)));
    // A full disk is no fault of an entry: it has to surface as a database error and must not put
    // entries aside one by one.
    EXPECT_THROW(await(s.sync.applySyncResponse(reply(entries), pushed)), SqliteException);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM products"), 1);
    // The acknowledgement of p0 is undone with the inserts, so the row is pushed again next time.
    // That it is sent twice does no harm; a mark without the rest of the reply would.
    EXPECT_EQ(s.count("SELECT synced FROM products"), 0);
    EXPECT_FALSE(await(s.dao.readLocal("cursor")));
}

} // namespace
} // namespace varnoq
