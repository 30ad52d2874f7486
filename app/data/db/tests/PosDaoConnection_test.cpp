/*
 * Checks what attaching this device to a cloud store does to the local data, and what the two
 * pending counts take in. The tests mostly insert rows with plain SQL, which lets them choose
 * synced and hlc, then call adoptConnection and count what is left. With bootstrap on and no sale
 * in the database, records that were not pushed are dropped together with the stock rows hanging
 * on them; with bootstrap off, or after a sale, they stay. Rows that remain are marked as unsynced
 * again with their stamps unchanged, and the sync position starts over.
 */
#include "data/db/tests/SalesFixture.h"

using namespace varnoq;
using namespace varnoq::testing;

namespace {

// A fixed stamp that differs from PosDao::placeholderHlc. Rows carrying it show whether a call
// changed the stamp, and a profile carrying it does not count as a placeholder.
const QString kStamp = QStringLiteral("0000000000005-00000-abcdef01");

class PosDaoConnectionTest : public SalesFixture
{
protected:
    // The SQL and its values are captured by copy, so the job on the database does not hold
    // references to the caller's temporaries.
    void exec(const QString& sql, const SqlParams& params = {})
    {
        await(_db.run([=](Connection& c) { c.execute(sql, params); }));
    }

    std::optional<QString> meta(const QString& key) { return await(_dao.readMeta(key)); }
    // The condition is pasted into the statement as SQL text; the default of 1 is true for each
    // row and counts the whole table.
    qint64 count(const QString& table, const QString& where = QStringLiteral("1"))
    {
        return scalar(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE %2").arg(table, where));
    }
    // Adds up the unsynced rows of twelve tables. Count lines (opname_lines) are included here,
    // whereas pendingPushCount leaves them out, so the two numbers can differ.
    qint64 unsyncedRows()
    {
        qint64 n = 0;
        for (const char* table : {"store_profile", "categories", "products", "staff", "owner_locks", "sales",
                                  "sale_voids", "incoming_receipts", "opname_sessions", "opname_lines",
                                  "stock_movements", "price_changes"})
            n += count(QLatin1String(table), QStringLiteral("synced = 0"));
        return n;
    }

    // One row of each editable kind, pushed (synced) or not.
    void addCatalogue(bool synced, const QString& suffix)
    {
        // The suffix keeps the ids apart, so a test can add a pushed and an unpushed set side by
        // side: p-new and p-old, for example.
        exec(QStringLiteral("INSERT INTO products (id, name, price, hlc, synced) VALUES (?, ?, 1000, ?, ?)"),
             {QStringLiteral("p-") + suffix, QStringLiteral("Produk ") + suffix, kStamp, synced});
        exec(QStringLiteral("INSERT INTO categories (id, name, hlc, synced) VALUES (?, 'Kategori', ?, ?)"),
             {QStringLiteral("c-") + suffix, kStamp, synced});
        exec(QStringLiteral("INSERT INTO staff (id, name, hlc, synced) VALUES (?, 'Ani', ?, ?)"),
             {QStringLiteral("st-") + suffix, kStamp, synced});
    }

    // The tests vary the bootstrap flag and the store name; the other values are fixed and turn up
    // again in the meta checks.
    void adopt(bool bootstrap, const QString& storeName = QStringLiteral("Toko Maju"))
    {
        await(_dao.adoptConnection(bootstrap, QStringLiteral("fnb"), QStringLiteral("ep-7"), QStringLiteral("store-1"),
                                   storeName, QStringLiteral("Kasir 2"), Usage(2, 3)));
    }

    std::optional<StoreProfileRow> profile() { return await(_dao.profileOnce()); }
};

TEST_F(PosDaoConnectionTest, JoiningWithoutSalesDropsUnpushedRecordsAndWaitsForTheFirstPull)
{
    await(_dao.ensureLocalIdentity());
    // The "new" set was not pushed and must go; the "old" set was pushed and must stay.
    addCatalogue(false, QStringLiteral("new"));
    addCatalogue(true, QStringLiteral("old"));
    exec(QStringLiteral("INSERT INTO owner_locks (id, owner_name, pin_verifier, hlc, synced) VALUES (1, 'Ibu', 'v', ?, 0)"),
         {kStamp});
    // Leaves traces of an earlier sync, so that the reset of both values can be seen afterwards.
    await(_dao.writeLocal(QStringLiteral("cursor"), QStringLiteral("812")));
    await(_dao.writeMeta(QStringLiteral("lastSync"), QStringLiteral("2024-03-01T00:00:00.000Z")));

    adopt(true);

    EXPECT_EQ(count(QStringLiteral("products")), 1);
    EXPECT_EQ(count(QStringLiteral("products"), QStringLiteral("id = 'p-old'")), 1);
    // One category and one staff member of two are left, by the same rule as for the products. The
    // unpushed owner lock goes as well.
    EXPECT_EQ(count(QStringLiteral("categories")), 1);
    EXPECT_EQ(count(QStringLiteral("staff")), 1);
    EXPECT_EQ(count(QStringLiteral("owner_locks")), 0);
    EXPECT_EQ(unsyncedRows(), 4); // profile, and the pushed product, category and staff member, marked again
    EXPECT_EQ(count(QStringLiteral("products"), QStringLiteral("hlc = '%1'").arg(kStamp)), 1); // stamps untouched

    EXPECT_EQ(meta(QStringLiteral("storeId")), QStringLiteral("store-1"));
    EXPECT_EQ(meta(QStringLiteral("tillName")), QStringLiteral("Kasir 2"));
    EXPECT_EQ(meta(QStringLiteral("onboarded")), QStringLiteral("1"));
    EXPECT_EQ(meta(QStringLiteral("unlinked")), QStringLiteral("0"));
    EXPECT_EQ(meta(QStringLiteral("epoch")), QStringLiteral("ep-7"));
    // The two numbers of Usage(2, 3) are stored as JSON text.
    EXPECT_EQ(meta(QStringLiteral("usage")), QStringLiteral("{\"tills\":2,\"staff\":3}"));
    EXPECT_EQ(meta(QStringLiteral("bootstrapPending")), QStringLiteral("1"));
    EXPECT_EQ(meta(QStringLiteral("lastSync")), std::nullopt);
    // The cursor is set back to 0 so that the pull starts from the beginning, while lastSync is
    // removed altogether.
    EXPECT_EQ(await(_dao.readLocal(QStringLiteral("cursor"))), QStringLiteral("0"));
    EXPECT_TRUE(await(_dao.bootstrapPending()));
}

TEST_F(PosDaoConnectionTest, AStoreThatHasSoldKeepsEverything)
{
    addCatalogue(false, QStringLiteral("new"));
    // The sale is already synced, which shows that having sold at all is what counts, not having
    // unpushed sales.
    addSale({.id = QStringLiteral("s1"), .createdAt = QStringLiteral("2024-03-15T03:00:00.000Z"), .synced = true},
            {{QStringLiteral("p-new"), QStringLiteral("Produk new"), 1000, 1}});
    // Same flag as in the test before, but here the unpushed product, category and staff member
    // stay.
    adopt(true);
    EXPECT_EQ(count(QStringLiteral("products")), 1);
    EXPECT_EQ(count(QStringLiteral("categories")), 1);
    EXPECT_EQ(count(QStringLiteral("staff")), 1);
    // The sale had been pushed before and is now queued again for the new store.
    EXPECT_EQ(count(QStringLiteral("sales"), QStringLiteral("synced = 0")), 1);
}

TEST_F(PosDaoConnectionTest, CreatingACloudStoreFromLocalDataDropsNothing)
{
    addCatalogue(false, QStringLiteral("new"));
    addCatalogue(true, QStringLiteral("old"));
    // A flag left over from an earlier join; adopting without bootstrap has to remove it, not just
    // leave it unset.
    await(_dao.writeMeta(QStringLiteral("bootstrapPending"), QStringLiteral("1")));
    await(_dao.writeMeta(QStringLiteral("lastSync"), QStringLiteral("2024-03-01T00:00:00.000Z")));
    adopt(false);
    EXPECT_EQ(count(QStringLiteral("products")), 2);
    EXPECT_EQ(count(QStringLiteral("categories")), 2);
    EXPECT_EQ(count(QStringLiteral("staff")), 2);
    EXPECT_EQ(unsyncedRows(), 7); // the profile made for the store name, and six catalogue rows
    EXPECT_EQ(meta(QStringLiteral("bootstrapPending")), std::nullopt);
    EXPECT_EQ(meta(QStringLiteral("lastSync")), std::nullopt);
    EXPECT_EQ(await(_dao.readLocal(QStringLiteral("cursor"))), QStringLiteral("0"));
}

TEST_F(PosDaoConnectionTest, TheStoreNameGoesOnlyIntoAnUnnamedPlaceholderProfile)
{
    // No profile: one is made with the name and business mode.
    adopt(false, QStringLiteral("  Toko Maju  "));
    auto row = profile();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, QStringLiteral("Toko Maju"));
    EXPECT_EQ(row->businessMode, QStringLiteral("fnb"));
    EXPECT_EQ(row->currency, QStringLiteral("IDR"));
    // The new profile gets the placeholder stamp and not one from the clock, so it still counts as
    // a placeholder later on.
    EXPECT_EQ(row->hlc, QString::fromLatin1(PosDao::placeholderHlc));

    // The store name is taken only when the stored name is empty, the stamp is the placeholder and
    // the given name is not blank. Each case after the first breaks one of these: a name of
    // blanks, a name already stored, and a profile with another stamp.
    const struct
    {
        const char* storedName;
        QString stamp;
        QString adopted;
        const char* expected;
    } cases[] = {
        {"", QString::fromLatin1(PosDao::placeholderHlc), QStringLiteral("Toko Baru"), "Toko Baru"},
        {"", QString::fromLatin1(PosDao::placeholderHlc), QStringLiteral("   "), ""},
        {"Warung Ibu", QString::fromLatin1(PosDao::placeholderHlc), QStringLiteral("Toko Baru"), "Warung Ibu"},
        {"", kStamp, QStringLiteral("Toko Baru"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adopted.toStdString() + " over " + c.storedName);
        // Sets up the case on the one profile row. Business mode and synced get values that
        // adopting must change, so both checks below mean something.
        exec(QStringLiteral("UPDATE store_profile SET name = ?, hlc = ?, business_mode = 'retail', synced = 1"),
             {QString::fromUtf8(c.storedName), c.stamp});
        adopt(false, c.adopted);
        row = profile();
        EXPECT_EQ(row->name, QString::fromUtf8(c.expected));
        // The stamp stays as it was, even where the name or the business mode was replaced.
        EXPECT_EQ(row->hlc, c.stamp);
        EXPECT_EQ(row->businessMode, QStringLiteral("fnb")); // replaced in every case
        EXPECT_FALSE(row->synced);
    }
}

TEST_F(PosDaoConnectionTest, PendingCountsLeaveSaleLinesAndCountLinesOut)
{
    await(_dao.ensureProfile());
    exec(QStringLiteral("INSERT INTO categories (id, name, hlc, synced) VALUES ('c', 'Minuman', ?, 1)"), {kStamp});
    addProduct(QStringLiteral("teh"), QStringLiteral("Teh"), 5000, false);
    // One sale with three lines. If lines were counted, the total below would be 7 and not 4.
    addSale({.id = QStringLiteral("s1"), .createdAt = QStringLiteral("2024-03-15T03:00:00.000Z"), .synced = true},
            {{QStringLiteral("teh"), QStringLiteral("Teh"), 5000, 1},
             {QStringLiteral("teh"), QStringLiteral("Teh"), 5000, 2},
             {QStringLiteral("custom:x"), QStringLiteral("Es"), 1000, 1}});
    auto pending = _dao.watchPendingCount();
    ASSERT_TRUE(waitForValue(*pending, [](qint64 n) { return n == 0; }));

    // Calls the marking step by itself, so this test does not depend on the other parts of
    // adoptConnection.
    await(_db.transaction([](Connection& c) { PosDao::_markAllDirtyRows(c); }));
    EXPECT_EQ(await(_dao.pendingPushCount()), 4); // profile, category, product, sale
    // Of the four rows marked just now, the live count shows the sale alone.
    EXPECT_TRUE(waitForValue(*pending, [](qint64 n) { return n == 1; }));

    // A pushed stock count whose lines are still unmarked adds nothing.
    exec(QStringLiteral("INSERT INTO opname_sessions (id, at, synced) VALUES ('o1', '2024-03-15T04:00:00.000Z', 1)"));
    exec(QStringLiteral("INSERT INTO opname_lines (opname_id, product_id, line_no, counted, quantity, synced)"
                        " VALUES ('o1', 'teh', 0, 3, 0, 0)"));
    EXPECT_EQ(await(_dao.pendingPushCount()), 4);
    // Products and movements alone do not show in the live count.
    exec(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at) VALUES"
                        " ('m1', 'teh', 1, 'adjustment', '2024-03-15T04:00:00.000Z')"));
    // The new movement is unsynced by default and adds one: 4 + 1 = 5.
    EXPECT_EQ(await(_dao.pendingPushCount()), 5);
    EXPECT_EQ(*pending->value(), 1);
}

TEST_F(PosDaoConnectionTest, DroppedProductsTakeTheirUnpushedStockRowsAlong)
{
    // No sale is added in this test; with one, nothing would be dropped.
    addProduct(QStringLiteral("baru"), QStringLiteral("Baru"), 1000, true);  // never pushed: dropped
    exec(QStringLiteral("INSERT INTO products (id, name, price, hlc, tracked, synced) VALUES ('lama', 'Lama', 1000, ?, 1, 1)"),
         {kStamp});
    const QString at = QStringLiteral("2024-03-15T03:00:00.000Z");
    // Opening stock of both, a manual adjustment and a price change of the new one.
    exec(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at) VALUES"
                        " ('open:baru', 'baru', 5, 'opening', ?), ('open:lama', 'lama', 5, 'opening', ?),"
                        " ('adj', 'baru', -1, 'damaged', ?)"),
         {at, at, at});
    // One price change for each product: pc1 has to go with the new product, pc2 stays.
    exec(QStringLiteral("INSERT INTO price_changes (id, product_id, price_from, price_to, staff_name, at) VALUES"
                        " ('pc1', 'baru', 1000, 1200, '', ?), ('pc2', 'lama', 1000, 1200, '', ?)"),
         {at, at});
    // Goods receipt r1 only of the new product, r2 of both.
    exec(QStringLiteral("INSERT INTO incoming_receipts (id, at) VALUES ('r1', ?), ('r2', ?)"), {at, at});
    // Once the movements of the new product are gone, r1 has none left and must go too, while r2
    // still has the one for the pushed product.
    exec(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, incoming_id, at) VALUES"
                        " ('incoming:r1:baru', 'baru', 3, 'incoming', 'r1', ?),"
                        " ('incoming:r2:baru', 'baru', 3, 'incoming', 'r2', ?),"
                        " ('incoming:r2:lama', 'lama', 3, 'incoming', 'r2', ?)"),
         {at, at, at});
    // Stock count o1 only of the new product, o2 of both.
    exec(QStringLiteral("INSERT INTO opname_sessions (id, at) VALUES ('o1', ?), ('o2', ?)"), {at, at});
    // In o2 the new product was counted without a difference, so it has a line but no movement.
    // The line must be found by its product id and not by way of a movement.
    exec(QStringLiteral("INSERT INTO opname_lines (opname_id, product_id, line_no, counted, quantity) VALUES"
                        " ('o1', 'baru', 0, 9, 2), ('o2', 'baru', 0, 9, 0), ('o2', 'lama', 1, 4, -4)"));
    exec(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, opname_id, at) VALUES"
                        " ('opname:o1:baru', 'baru', 2, 'opname', 'o1', ?), ('opname:o2:lama', 'lama', -4, 'opname', 'o2', ?)"),
         {at, at});
    // Already pushed before the product was: stays as it is.
    exec(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced) VALUES"
                        " ('pushed', 'baru', 1, 'adjustment', ?, 1)"),
         {at});

    adopt(true);

    EXPECT_EQ(count(QStringLiteral("products")), 1);
    // Six movements of the new product went in; the five unpushed ones are dropped.
    EXPECT_EQ(count(QStringLiteral("stock_movements"), QStringLiteral("product_id = 'baru'")), 1); // "pushed"
    EXPECT_EQ(count(QStringLiteral("stock_movements"), QStringLiteral("product_id = 'lama'")), 3);
    EXPECT_EQ(count(QStringLiteral("price_changes")), 1);
    EXPECT_EQ(count(QStringLiteral("incoming_receipts"), QStringLiteral("id = 'r1'")), 0);
    EXPECT_EQ(count(QStringLiteral("incoming_receipts"), QStringLiteral("id = 'r2'")), 1);
    // A stock count goes when its last line goes: o1 had just the one line, while o2 keeps the
    // line of the pushed product.
    EXPECT_EQ(count(QStringLiteral("opname_sessions"), QStringLiteral("id = 'o1'")), 0);
    EXPECT_EQ(count(QStringLiteral("opname_sessions"), QStringLiteral("id = 'o2'")), 1);
    EXPECT_EQ(count(QStringLiteral("opname_lines")), 1);
    EXPECT_EQ(count(QStringLiteral("opname_lines"), QStringLiteral("product_id = 'lama'")), 1);
    // Opening 5, plus 3 received in r2, minus 4 from the count in o2 gives 4, so the ledger of the
    // kept product is complete.
    EXPECT_EQ(await(_dao.stockOf(QStringLiteral("lama"))), 4);
}

TEST_F(PosDaoConnectionTest, AFailingStepLeavesNothingOfTheCall)
{
    addCatalogue(false, QStringLiteral("new"));
    // The trigger below fires for each updated row, so the table needs a row. This one is synced,
    // which keeps it out of the dropping and leaves it for the marking step.
    exec(QStringLiteral("INSERT INTO price_changes (id, product_id, price_from, price_to, staff_name, at, synced)"
                        " VALUES ('pc', 'x', 1, 2, '', '2024-03-15T03:00:00.000Z', 1)"));
    // Stops updates of price_changes but not deletes, so the call fails at the point where it
    // marks the remaining rows.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON price_changes BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const auto before = tableCounts();
    EXPECT_ANY_THROW(adopt(true));
    // The unpushed rows must be back after the failure: the call takes effect as a whole or not at
    // all.
    EXPECT_EQ(tableCounts(), before);
    // The meta values belong to the same unit of work, so no store id may be left behind either.
    EXPECT_EQ(meta(QStringLiteral("storeId")), std::nullopt);
    EXPECT_EQ(count(QStringLiteral("products"), QStringLiteral("synced = 0")), 1);
}

} // namespace
