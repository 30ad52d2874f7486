/*
 * Exercises how SyncDao marks pushed rows, stores pulled entries and applies a bootstrap, against
 * a real in-memory database. The tests write rows with plain SQL or the fixture's helpers, call
 * SyncDao, then read the tables back with SQL instead of trusting its own view. Marking and
 * storing work on a Connection inside a transaction the test opens, while the bootstrap is awaited
 * as one operation and takes a callback for further entries. The helpers block until the database
 * is done, so statements take effect in the order written.
 */
#include "data/db/tests/StoreFixture.h"

#include "data/db/SyncDao.h"

#include <stdexcept>

using namespace varnoq;
using namespace varnoq::testing;

namespace {

// kOld and kNew stand for two versions of one row. They must differ, since the marking test relies
// on a stamp mismatch.
const QString kAt = QStringLiteral("2024-03-15T03:00:00.000Z");
const QString kOld = QStringLiteral("0000000000005-00000-abcdef01");
const QString kNew = QStringLiteral("0000000000009-00000-abcdef01");

// Shares the fixture's database between _dao, which prepares state, and _sync, which is under
// test. The base class is built first, so _db exists when _sync receives it.
class SyncDaoTest : public StoreFixture
{
protected:
    SyncDaoTest() : _sync(_db) {}

    void exec(const QString& sql, const SqlParams& params = {})
    {
        // The statement and its parameters are captured by value, and the wait rethrows a database
        // error, so a bad seeding statement fails the test at once.
        await(_db.run([=](Connection& c) { c.execute(sql, params); }));
    }
    bool synced(const QString& table, const QString& where)
    {
        // Both texts go into the SQL unescaped, so pass literals. The condition should match one
        // row; the two lines of 'o1' are counted with a separate query for that reason.
        return scalar(QStringLiteral("SELECT synced AS n FROM %1 WHERE %2").arg(table, where)) == 1;
    }
    // The static SyncDao functions take a bare Connection, so the transaction around them comes
    // from here. An exception from fn reaches the test through await.
    template <class F>
    void inTransaction(F fn)
    {
        await(_db.transaction([fn](Connection& c) { fn(c); }));
    }
    // Sorting by id gives the tests fixed positions: "open:teh" comes before "snapshot:gula",
    // which comes before "snapshot:kopi".
    std::vector<StockMovementRow> movements()
    {
        return await(_db.run([](Connection& c) {
            return c.selectMapped(QStringLiteral("SELECT * FROM stock_movements ORDER BY id"), {},
                                  [](const SqlRow& r) { return StockMovementsTable().map(r); });
        }));
    }

    SyncDao _sync;
};

TEST_F(SyncDaoTest, MarkPushedMarksEventsByIdAndEditsOnlyInTheVersionPushed)
{
    // The UPDATE that follows changes nothing without a profile row, so the row is created first.
    await(_dao.ensureProfile());
    exec(QStringLiteral("UPDATE store_profile SET hlc = ?"), {kOld});
    exec(QStringLiteral("INSERT INTO owner_locks (id, owner_name, pin_verifier, hlc) VALUES (1, 'Ibu', 'v', ?)"), {kOld});
    // Both products are pushed below with kOld. 'kept' still holds that stamp, while 'edited' has
    // moved on to kNew.
    exec(QStringLiteral("INSERT INTO products (id, name, price, hlc) VALUES ('kept', 'A', 1, ?), ('edited', 'B', 1, ?)"),
         {kOld, kNew});
    exec(QStringLiteral("INSERT INTO categories (id, name, hlc) VALUES ('c', 'K', ?)"), {kOld});
    exec(QStringLiteral("INSERT INTO staff (id, name, hlc) VALUES ('st', 'Ani', ?)"), {kNew});
    exec(QStringLiteral("INSERT INTO sales (id, created_at, total, method, paid, staff_name) VALUES"
                        " ('s1', ?, 1, 'cash', 1, ''), ('s2', ?, 1, 'cash', 1, '')"),
         {kAt, kAt});
    exec(QStringLiteral("INSERT INTO sale_voids (id, sale_id, reason, at) VALUES ('void:s1', 's1', 'x', ?)"), {kAt});
    exec(QStringLiteral("INSERT INTO price_changes (id, product_id, price_from, price_to, staff_name, at)"
                        " VALUES ('pc', 'kept', 1, 2, '', ?)"),
         {kAt});
    exec(QStringLiteral("INSERT INTO incoming_receipts (id, at) VALUES ('r1', ?)"), {kAt});
    exec(QStringLiteral("INSERT INTO opname_sessions (id, at) VALUES ('o1', ?), ('o2', ?)"), {kAt, kAt});
    // 'o1' gets two lines and 'o2' one, to show that pushing a session marks its lines too and
    // leaves another session's line alone.
    exec(QStringLiteral("INSERT INTO opname_lines (opname_id, product_id, line_no, counted, quantity) VALUES"
                        " ('o1', 'kept', 0, 1, 0), ('o1', 'edited', 1, 1, 0), ('o2', 'kept', 0, 1, 0)"));
    // The two movements differ just in their id, so marking m1 alone shows that the id decides.
    addMovement(QStringLiteral("m1"), QStringLiteral("kept"), 1);
    addMovement(QStringLiteral("m2"), QStringLiteral("kept"), 1);
    // Taken after the seeding, so that a row added or removed by the marking shows up as a
    // difference.
    const auto before = tableCounts();

    using Kind = PushedRow::Kind;
    // Editable rows are listed with the stamp that was sent, events with an id alone. Profile and
    // owner lock have one row each and need no id. The owner lock is sent as kNew while its row
    // holds kOld, so a stamp newer than the row must fail to match as well as an older one.
    const std::vector<PushedRow> pushed{
        {Kind::profile, {}, kOld},          {Kind::category, QStringLiteral("c"), kOld},
        {Kind::ownerLock, {}, kNew},        {Kind::product, QStringLiteral("kept"), kOld},
        {Kind::product, QStringLiteral("edited"), kOld}, // edited again while in flight
        {Kind::priceChange, QStringLiteral("pc")},       {Kind::staff, QStringLiteral("st"), kNew},
        {Kind::sale, QStringLiteral("s1")},              {Kind::saleVoid, QStringLiteral("void:s1")},
        {Kind::incoming, QStringLiteral("r1")},          {Kind::opname, QStringLiteral("o1")},
        {Kind::movement, QStringLiteral("m1")},
    };
    inTransaction([pushed](Connection& c) { SyncDao::_markPushed(c, pushed); });

    EXPECT_TRUE(synced(QStringLiteral("store_profile"), QStringLiteral("id = 1")));
    EXPECT_TRUE(synced(QStringLiteral("categories"), QStringLiteral("id = 'c'")));
    EXPECT_FALSE(synced(QStringLiteral("owner_locks"), QStringLiteral("id = 1"))); // other stamp
    EXPECT_TRUE(synced(QStringLiteral("products"), QStringLiteral("id = 'kept'")));
    EXPECT_FALSE(synced(QStringLiteral("products"), QStringLiteral("id = 'edited'")));
    EXPECT_TRUE(synced(QStringLiteral("staff"), QStringLiteral("id = 'st'")));
    EXPECT_TRUE(synced(QStringLiteral("price_changes"), QStringLiteral("id = 'pc'")));
    EXPECT_TRUE(synced(QStringLiteral("sales"), QStringLiteral("id = 's1'")));
    EXPECT_FALSE(synced(QStringLiteral("sales"), QStringLiteral("id = 's2'")));
    EXPECT_TRUE(synced(QStringLiteral("sale_voids"), QStringLiteral("id = 'void:s1'")));
    EXPECT_TRUE(synced(QStringLiteral("incoming_receipts"), QStringLiteral("id = 'r1'")));
    EXPECT_TRUE(synced(QStringLiteral("opname_sessions"), QStringLiteral("id = 'o1'")));
    // Both lines follow their session, although the pushed list names just the session.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM opname_lines WHERE opname_id = 'o1' AND synced = 1")), 2);
    EXPECT_FALSE(synced(QStringLiteral("opname_sessions"), QStringLiteral("id = 'o2'")));
    EXPECT_FALSE(synced(QStringLiteral("opname_lines"), QStringLiteral("opname_id = 'o2'")));
    EXPECT_TRUE(synced(QStringLiteral("stock_movements"), QStringLiteral("id = 'm1'")));
    EXPECT_FALSE(synced(QStringLiteral("stock_movements"), QStringLiteral("id = 'm2'")));
    EXPECT_EQ(tableCounts(), before);
    // Marking must leave the stamp as it is: 'edited' still carries kNew and stays due for the
    // next push.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM products WHERE hlc = ?"), {kNew}), 1);
}

TEST_F(SyncDaoTest, PulledStockEventsAreStoredOnceAsSynced)
{
    // The entry arrives with synced false and is expected back as true, so the flag is set while
    // storing and not copied from the entry.
    const StockMovementRow movement{QStringLiteral("incoming:r9:kopi"), QStringLiteral("kopi"), 4,
                                    QStringLiteral("incoming"), std::nullopt, QStringLiteral("r9"), std::nullopt,
                                    QStringLiteral("dari gudang"), kAt, false};
    const PulledOpname count{QStringLiteral("o9"), kAt, std::nullopt,
                             {{QStringLiteral("teh"), 7, -1}, {QStringLiteral("kopi"), 0, 0}}};
    // The test creates no product for kopi or teh; stock events are stored without one.
    inTransaction([=](Connection& c) {
        SyncDao::_applyEntry(c, PulledIncoming{QStringLiteral("r9"), kAt, QStringLiteral("PT Kopi"), std::nullopt});
        SyncDao::_applyEntry(c, count);
        SyncDao::_applyEntry(c, movement);
    });

    const auto receipt = await(_db.run([](Connection& c) {
        return IncomingReceiptsTable().map(*c.selectOne(QStringLiteral("SELECT * FROM incoming_receipts")));
    }));
    EXPECT_EQ(receipt, (IncomingReceiptRow{QStringLiteral("r9"), kAt, QStringLiteral("PT Kopi"), std::nullopt, true}));
    const auto lines = await(_db.run([](Connection& c) {
        return c.selectMapped(QStringLiteral("SELECT * FROM opname_lines ORDER BY line_no"), {},
                              [](const SqlRow& r) { return OpnameLinesTable().map(r); });
    }));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (OpnameLineRow{QStringLiteral("o9"), QStringLiteral("teh"), 0, 7, -1, true}));
    EXPECT_EQ(lines[1], (OpnameLineRow{QStringLiteral("o9"), QStringLiteral("kopi"), 1, 0, 0, true}));
    EXPECT_TRUE(synced(QStringLiteral("opname_sessions"), QStringLiteral("id = 'o9'")));
    EXPECT_EQ(movements(), (std::vector<StockMovementRow>{movement.withSynced(true)}));

    // The same keys again, with other values: nothing changes.
    inTransaction([=](Connection& c) {
        SyncDao::_applyEntry(c, PulledIncoming{QStringLiteral("r9"), kAt, QStringLiteral("Lain"), QStringLiteral("x")});
        SyncDao::_applyEntry(c, PulledOpname{QStringLiteral("o9"), kAt, QStringLiteral("x"), {{QStringLiteral("teh"), 1, 1}}});
        SyncDao::_applyEntry(c, movement.withQuantity(99));
    });
    // The first version wins: the supplier stays 'PT Kopi', the count of teh stays 7 instead of 1,
    // and the movement stays 4 instead of 99. A pull that is repeated can therefore not alter
    // stock.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM incoming_receipts WHERE supplier = 'PT Kopi'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT counted AS n FROM opname_lines WHERE product_id = 'teh'")), 7);
    EXPECT_EQ(movements().front().quantity, 4);
}

TEST_F(SyncDaoTest, BootstrapReplacesTheSnapshotAndEndsThePendingPull)
{
    // The old snapshot row of kopi has to give way to the new quantity. The "open:" row has
    // another id prefix and must survive.
    addMovement(QStringLiteral("snapshot:kopi"), QStringLiteral("kopi"), 10);
    addMovement(QStringLiteral("open:teh"), QStringLiteral("teh"), 3);
    await(_dao.writeMeta(QStringLiteral("bootstrapPending"), QStringLiteral("1")));
    const QString serverTime = QStringLiteral("2024-03-16T01:02:03.000Z");

    // Covers three cases: kopi replaces 10 with 7, roti with 0 gets no row, and gula keeps its
    // negative quantity of -2. The callback stores a further entry through the connection it is
    // given.
    await(_sync.applyBootstrap({{QStringLiteral("kopi"), 7}, {QStringLiteral("roti"), 0}, {QStringLiteral("gula"), -2}},
                               serverTime, [](Connection& c) {
                                   SyncDao::_applyEntry(c, PulledIncoming{QStringLiteral("r1"), kAt});
                               }));

    const auto rows = movements();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, QStringLiteral("open:teh"));
    // A snapshot row is an "opening" movement dated with the server time passed in, and it is
    // already synced, so it does not wait to be pushed.
    EXPECT_EQ(rows[1], (StockMovementRow{QStringLiteral("snapshot:gula"), QStringLiteral("gula"), -2,
                                         QStringLiteral("opening"), std::nullopt, std::nullopt, std::nullopt,
                                         std::nullopt, serverTime, true}));
    EXPECT_EQ(rows[2].id, QStringLiteral("snapshot:kopi"));
    EXPECT_EQ(rows[2].quantity, 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM incoming_receipts")), 1);
    EXPECT_FALSE(await(_dao.bootstrapPending()));
}

TEST_F(SyncDaoTest, AFailedBootstrapStoresNothing)
{
    addMovement(QStringLiteral("snapshot:kopi"), QStringLiteral("kopi"), 10);
    await(_dao.writeMeta(QStringLiteral("bootstrapPending"), QStringLiteral("1")));
    const auto before = tableCounts();
    // The callback's exception must come out of the future unchanged and undo the whole bootstrap.
    EXPECT_THROW(await(_sync.applyBootstrap({{QStringLiteral("kopi"), 7}}, kAt,
                                            [](Connection&) { throw std::runtime_error("entry refused"); })),
                 std::runtime_error);
    EXPECT_EQ(tableCounts(), before);
    // Equal row counts would not reveal a replaced snapshot, since one kopi row would stand in for
    // another. The quantity does: 10 means the old row is still there.
    EXPECT_EQ(movements().front().quantity, 10);
    // The flag stays set, so the bootstrap still counts as due after the failure.
    EXPECT_TRUE(await(_dao.bootstrapPending()));
}

} // namespace
