/*
 * Drives the product and category calls of the DAO and then reads the stored rows back, through
 * the DAO or with plain SQL on the same database. Most tests follow one path: save, mark the table
 * as synced, make one change, then check which rows took a new clock stamp (hlc) and lost their
 * synced flag. Product saves also feed two ledgers, stock_movements and price_changes, and several
 * tests check when a save must leave them untouched. Archiving clears the active flag and keeps
 * the row, so an archived record still holds its barcode or sort order. The last test covers the
 * photo columns, which change without a new stamp and without a new push.
 */
#include "data/db/tests/StoreFixture.h"

using namespace varnoq;
using namespace varnoq::testing;

namespace {

// Wraps the asynchronous DAO calls in blocking helpers, so a test reads as a plain sequence of
// writes and checks. The ledger helpers go to the tables directly and therefore see rows whether
// or not they are synced.
class PosDaoCatalogueTest : public StoreFixture
{
protected:
    // A missing id is recorded as a failure but still gives a default row, so the caller's field
    // checks go on without reading an empty optional. EXPECT is needed here because the ASSERT
    // macros return without a value and do not compile in a function that returns one.
    ProductRow product(const QString& id)
    {
        auto row = await(_dao.productById(id));
        EXPECT_TRUE(row.has_value()) << id.toStdString();
        return row.value_or(ProductRow());
    }

    // Same fallback as product(): an unknown id fails the test and gives a default row.
    CategoryRow category(const QString& id)
    {
        auto row = await(_dao.categoryById(id));
        EXPECT_TRUE(row.has_value()) << id.toStdString();
        return row.value_or(CategoryRow());
    }

    // Sorted by rowid, so index 0 is the movement written first. The tests depend on that order
    // when they look at movements[1] after a second write.
    std::vector<StockMovementRow> movementsOf(const QString& productId)
    {
        return await(_db.run([productId](Connection& c) {
            return c.selectMapped(QStringLiteral("SELECT * FROM stock_movements WHERE product_id = ? ORDER BY rowid"),
                                  {productId}, [](const SqlRow& r) { return StockMovementsTable().map(r); });
        }));
    }

    // Oldest change first, the reverse of what watchPriceChanges delivers.
    std::vector<PriceChangeRow> priceChangesOf(const QString& productId)
    {
        return await(_db.run([productId](Connection& c) {
            return c.selectMapped(QStringLiteral("SELECT * FROM price_changes WHERE product_id = ? ORDER BY rowid"),
                                  {productId}, [](const SqlRow& r) { return PriceChangesTable().map(r); });
        }));
    }

    // The last clock value the database has handed out, or an empty text before the first one. A
    // row whose hlc equals it was the latest to be stamped; an unchanged value after a call shows
    // that the call took no stamp.
    QString lastStamp() { return await(_dao.readLocal(QStringLiteral("hlc"))).value_or(QString()); }

    // Marks the whole table as pushed, so that synced == false afterwards can only come from the
    // write under test. The table name is put into the SQL text because a name cannot be bound to
    // a question mark.
    void markSynced(const QString& table)
    {
        await(_db.run([table](Connection& c) { c.execute(QStringLiteral("UPDATE %1 SET synced = 1").arg(table)); }));
    }

    // Saves a draft and returns its id, filling in a name and a price where the test gave none. A
    // save replaces the whole product, so an update through this helper must repeat each field it
    // wants to keep: saveKopi({.id = id}) sets the name back to Kopi, the price to 5000 and clears
    // the barcode, cost and photo.
    QString saveKopi(ProductDraft draft = {})
    {
        if (draft.name.isEmpty())
            draft.name = QStringLiteral("Kopi");
        // A price of 0 counts as not given, so a free product cannot be saved through this helper.
        if (draft.price == 0)
            draft.price = 5000;
        return await(_dao.saveProduct(draft));
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Products
// ---------------------------------------------------------------------------

TEST_F(PosDaoCatalogueTest, NewProductIsStoredWithAFreshStampAndNoPriceHistory)
{
    const QString id = await(_dao.saveProduct({.name = QStringLiteral("Kopi Susu"),
                                               .barcode = QStringLiteral("8991001"),
                                               .categoryId = QStringLiteral("cat-1"),
                                               .price = 15000,
                                               .costPrice = 9000,
                                               .soldOut = true}));
    EXPECT_EQ(id.size(), 36);
    const ProductRow row = product(id);
    EXPECT_EQ(row.name, QStringLiteral("Kopi Susu"));
    EXPECT_EQ(row.barcode, QStringLiteral("8991001"));
    EXPECT_EQ(row.categoryId, QStringLiteral("cat-1"));
    EXPECT_EQ(row.price, 15000);
    EXPECT_EQ(row.costPrice, 9000);
    EXPECT_FALSE(row.tracked);
    EXPECT_TRUE(row.soldOut);
    EXPECT_TRUE(row.active);
    // Without a photo nothing waits for upload, so the flag starts out as done.
    EXPECT_TRUE(row.imageUploaded);
    EXPECT_EQ(row.hlc, lastStamp());
    EXPECT_FALSE(row.synced);
    // The first price is not a change. Untracked products get no opening movement either.
    EXPECT_TRUE(priceChangesOf(id).empty());
    EXPECT_TRUE(movementsOf(id).empty());
}

TEST_F(PosDaoCatalogueTest, GivenIdThatMatchesNoRowMakesANewProductUnderThatId)
{
    // Whether a save inserts or updates depends on the row being there, not on an id being given.
    // With no earlier row there is no old price to compare, hence no price history.
    EXPECT_EQ(saveKopi({.id = QStringLiteral("demo:kopi")}), QStringLiteral("demo:kopi"));
    EXPECT_EQ(product(QStringLiteral("demo:kopi")).name, QStringLiteral("Kopi"));
    EXPECT_TRUE(priceChangesOf(QStringLiteral("demo:kopi")).empty());
}

TEST_F(PosDaoCatalogueTest, OpeningStockOfANewProductIsWrittenOnlyWhenTrackedAndNotZero)
{
    struct Case
    {
        bool tracked;
        qint64 opening;
        // No value means that the save must not write a movement.
        std::optional<qint64> expected;
    };
    // The last case shows that the rule is "not zero" and not "above zero": an opening stock of -3
    // is written as -3. In the third case the 12 is dropped because the product is not tracked.
    const Case cases[] = {{true, 12, 12}, {true, 0, std::nullopt}, {false, 12, std::nullopt}, {true, -3, -3}};
    for (const auto& tc : cases) {
        const QString id = saveKopi({.tracked = tc.tracked, .openingStock = tc.opening});
        const auto movements = movementsOf(id);
        if (!tc.expected) {
            EXPECT_TRUE(movements.empty()) << tc.tracked << " " << tc.opening;
            continue;
        }
        // ASSERT stops the test here, since reading movements[0] of an empty list would be
        // undefined.
        ASSERT_EQ(movements.size(), 1u);
        // The id is built from the product id, so a second opening row for the same product would
        // carry the same id.
        EXPECT_EQ(movements[0].id, QStringLiteral("open:") + id);
        EXPECT_EQ(movements[0].quantity, *tc.expected);
        EXPECT_EQ(movements[0].reason, QStringLiteral("opening"));
        // The clock stands still unless a test advances it, which makes exact times comparable.
        EXPECT_EQ(movements[0].at, QStringLiteral("2024-03-15T03:00:00.000Z"));
        EXPECT_FALSE(movements[0].synced);
    }
}

TEST_F(PosDaoCatalogueTest, PriceHistoryIsWrittenOnlyWhenPriceOrCostChanges)
{
    const QString id = saveKopi({.price = 5000});
    // Same price, and no cost before or after, so this save adds no history.
    saveKopi({.id = id, .price = 5000});
    EXPECT_TRUE(priceChangesOf(id).empty());

    _clock->advance(std::chrono::minutes(5));
    // The price stays at 5000 and the cost goes from none to 3000. That alone is a change, and its
    // row records both pairs, the unchanged price as 5000 to 5000.
    saveKopi({.id = id, .price = 5000, .costPrice = 3000, .changedByName = QStringLiteral("Ani"),
              .changedByStaffId = QStringLiteral("staff-1")});
    // The cost has to be repeated: leaving it out would clear it and be a cost change of its own.
    // This way the second row comes from the price alone.
    saveKopi({.id = id, .price = 6000, .costPrice = 3000});

    const auto changes = priceChangesOf(id);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].productId, id);
    EXPECT_EQ(changes[0].priceFrom, 5000);
    EXPECT_EQ(changes[0].priceTo, 5000);
    EXPECT_EQ(changes[0].costFrom, std::nullopt);
    EXPECT_EQ(changes[0].costTo, 3000);
    EXPECT_EQ(changes[0].staffId, QStringLiteral("staff-1"));
    EXPECT_EQ(changes[0].staffName, QStringLiteral("Ani"));
    // Five minutes after the starting time of 03:00, taken from the clock at the moment of the
    // save.
    EXPECT_EQ(changes[0].at, QStringLiteral("2024-03-15T03:05:00.000Z"));
    EXPECT_FALSE(changes[0].synced);
    // The owner saves without a staff id; no name gives the empty text.
    EXPECT_EQ(changes[1].priceFrom, 5000);
    EXPECT_EQ(changes[1].priceTo, 6000);
    EXPECT_EQ(changes[1].costFrom, 3000);
    EXPECT_EQ(changes[1].staffId, std::nullopt);
    EXPECT_EQ(changes[1].staffName, QString());
}

TEST_F(PosDaoCatalogueTest, UpdateWritesEveryColumnRestampsAndRestoresAnArchivedProduct)
{
    // Fills the optional columns first, so that the later save can show that it clears them.
    const QString id = saveKopi({.barcode = QStringLiteral("111"), .categoryId = QStringLiteral("c1"),
                                 .costPrice = 3000, .imageFile = QStringLiteral("a.jpg"),
                                 .imageKey = QStringLiteral("k1")});
    await(_dao.setProductActive(id, false));
    // Comes after the archiving, which itself clears synced; otherwise the last check of this test
    // would prove nothing about the save.
    markSynced(QStringLiteral("products"));
    const QString before = product(id).hlc;

    // Barcode, category, cost and photo are left out and must end up empty, not keep their old
    // values. The same save brings the archived product back.
    saveKopi({.id = id, .name = QStringLiteral("Kopi Hitam"), .price = 5000, .soldOut = true});
    const ProductRow row = product(id);
    EXPECT_EQ(row.name, QStringLiteral("Kopi Hitam"));
    EXPECT_EQ(row.barcode, std::nullopt);
    EXPECT_EQ(row.categoryId, std::nullopt);
    EXPECT_EQ(row.costPrice, std::nullopt);
    EXPECT_EQ(row.imageFile, std::nullopt);
    EXPECT_EQ(row.imageKey, std::nullopt);
    EXPECT_TRUE(row.imageUploaded);
    EXPECT_TRUE(row.soldOut);
    EXPECT_TRUE(row.active);
    // Stamps are compared as text, so a later one has to sort after an earlier one.
    EXPECT_GT(row.hlc, before);
    EXPECT_FALSE(row.synced);
}

TEST_F(PosDaoCatalogueTest, TrackingStartsWithOpeningStockOrAnAdjustmentWhenMovementsExist)
{
    const QString fresh = saveKopi({.tracked = false});
    // The ledger of this product is still empty, so the 5 becomes its opening row under the fixed
    // id.
    saveKopi({.id = fresh, .tracked = true, .openingStock = 5});
    auto movements = movementsOf(fresh);
    ASSERT_EQ(movements.size(), 1u);
    EXPECT_EQ(movements[0].id, QStringLiteral("open:") + fresh);
    EXPECT_EQ(movements[0].reason, QStringLiteral("opening"));
    EXPECT_EQ(movements[0].quantity, 5);

    const QString received = saveKopi({.tracked = false});
    // Gives the untracked product a ledger row before tracking is turned on, which leads to the
    // other branch.
    addMovement(QStringLiteral("incoming:r1:") + received, received, 4, QStringLiteral("incoming"));
    saveKopi({.id = received, .tracked = true, .openingStock = 5});
    movements = movementsOf(received);
    ASSERT_EQ(movements.size(), 2u);
    // A generated id of 36 characters. An "open:" id would be 5 characters longer than the product
    // id, 41 here.
    EXPECT_EQ(movements[1].id.size(), 36);
    EXPECT_EQ(movements[1].reason, QStringLiteral("adjustment"));
    EXPECT_EQ(movements[1].quantity, 5);
    EXPECT_EQ(movements[1].note, std::nullopt);
    // The given stock is added to the ledger and does not replace it: 4 received plus 5 adjusted
    // is 9.
    EXPECT_EQ(ledgerStock(received), 9);

    // Already tracked: no movement whatever opening stock is passed;
    // turning tracking off keeps the ledger.
    saveKopi({.id = fresh, .tracked = true, .openingStock = 7});
    saveKopi({.id = fresh, .tracked = false, .openingStock = 7});
    EXPECT_EQ(movementsOf(fresh).size(), 1u);
}

TEST_F(PosDaoCatalogueTest, BarcodeIsStoredTrimmedAndAnotherProductsBarcodeIsRefused)
{
    // The stored form has no outer blanks, and the check for duplicates below works on that
    // trimmed form.
    const QString kopi = saveKopi({.barcode = QStringLiteral("  8991001 ")});
    EXPECT_EQ(product(kopi).barcode, QStringLiteral("8991001"));
    // Its own barcode again is fine; a blank one is stored as none.
    saveKopi({.id = kopi, .barcode = QStringLiteral("8991001")});
    const QString blank = saveKopi({.barcode = QStringLiteral("   ")});
    EXPECT_EQ(product(blank).barcode, std::nullopt);
    EXPECT_EQ(saveKopi({.barcode = QStringLiteral(" ")}).size(), 36);

    // Archiving does not free a barcode: the third refused case tries to take 777 for another
    // product.
    const QString archived = saveKopi({.barcode = QStringLiteral("777")});
    await(_dao.setProductActive(archived, false));

    // Taken after the setup and before the refused saves, to be compared with the state after
    // them.
    const auto counts = tableCounts();
    const QString stamp = lastStamp();
    struct Case
    {
        std::optional<QString> id;
        QString barcode;
    };
    // A new product with a taken barcode, the same one hidden behind blanks and a tab, and an
    // existing product that tries to take the archived one's barcode.
    const Case refused[] = {{std::nullopt, QStringLiteral("8991001")},
                            {std::nullopt, QStringLiteral(" 8991001\t")},
                            {blank, QStringLiteral("777")}};
    // Tracking and opening stock are set on purpose: if the product or its movement were written
    // before the barcode check, the table counts below would differ.
    for (const auto& tc : refused)
        EXPECT_EQ(formatErrorOf(_dao.saveProduct({.id = tc.id, .name = QStringLiteral("X"), .barcode = tc.barcode,
                                                  .price = 1000, .tracked = true, .openingStock = 3})),
                  QStringLiteral("barcode_taken"))
            << tc.barcode.toStdString();
    // Nothing written, no clock value taken.
    EXPECT_EQ(tableCounts(), counts);
    EXPECT_EQ(lastStamp(), stamp);
    EXPECT_EQ(product(blank).barcode, std::nullopt);
    // Stored barcodes are compared exactly: case counts.
    EXPECT_EQ(formatErrorOf(_dao.saveProduct({.name = QStringLiteral("Y"), .barcode = QStringLiteral("abc"), .price = 1})),
              QStringLiteral("<none>"));
    // "abc" is stored by the save above, so a comparison that ignored case would refuse this one.
    EXPECT_EQ(formatErrorOf(_dao.saveProduct({.name = QStringLiteral("Z"), .barcode = QStringLiteral("ABC"), .price = 1})),
              QStringLiteral("<none>"));
}

TEST_F(PosDaoCatalogueTest, PhotoUploadFlagFollowsThePhotoKey)
{
    const QString none = saveKopi();
    EXPECT_TRUE(product(none).imageUploaded);

    const QString id = saveKopi({.imageFile = QStringLiteral("a.jpg"), .imageKey = QStringLiteral("k1")});
    // A new key means that the photo still has to be uploaded.
    EXPECT_FALSE(product(id).imageUploaded);
    await(_dao.markImageUploaded(id));
    // The same key keeps the stored flag, a new key waits for upload again,
    // no key means nothing to upload.
    saveKopi({.id = id, .imageFile = QStringLiteral("a.jpg"), .imageKey = QStringLiteral("k1")});
    EXPECT_TRUE(product(id).imageUploaded);
    saveKopi({.id = id, .imageFile = QStringLiteral("b.jpg"), .imageKey = QStringLiteral("k2")});
    EXPECT_FALSE(product(id).imageUploaded);
    // Saving again with the same key while the upload is pending must not mark it as done. The
    // stored flag is kept, whether true as with k1 above or false as here.
    saveKopi({.id = id, .imageFile = QStringLiteral("b.jpg"), .imageKey = QStringLiteral("k2")});
    EXPECT_FALSE(product(id).imageUploaded);
    saveKopi({.id = id});
    EXPECT_TRUE(product(id).imageUploaded);
}

TEST_F(PosDaoCatalogueTest, ActiveAndSoldOutFlagsRestampOnlyTheirRow)
{
    const QString id = saveKopi({.costPrice = 3000});
    // A second product that no call below names; it shows that the updates are limited to one row.
    const QString other = saveKopi();
    markSynced(QStringLiteral("products"));
    // Read after markSynced, so the comparison at the end covers the synced flag and the stamp as
    // well.
    const ProductRow otherBefore = product(other);

    await(_dao.setProductSoldOut(id, true));
    ProductRow row = product(id);
    EXPECT_TRUE(row.soldOut);
    EXPECT_EQ(row.hlc, lastStamp());
    EXPECT_FALSE(row.synced);
    await(_dao.setProductActive(id, false));
    row = product(id);
    EXPECT_FALSE(row.active);
    // These two calls change their own column and leave the rest. A full save would have reset
    // soldOut and cleared the cost.
    EXPECT_TRUE(row.soldOut);
    EXPECT_EQ(row.costPrice, 3000);
    EXPECT_EQ(row.hlc, lastStamp());
    EXPECT_EQ(product(other), otherBefore);

    // An unknown id is no error and does not create a row.
    await(_dao.setProductActive(QStringLiteral("missing"), false));
    EXPECT_EQ(await(_dao.productById(QStringLiteral("missing"))), std::nullopt);
}

// ---------------------------------------------------------------------------
// Categories
// ---------------------------------------------------------------------------

TEST_F(PosDaoCatalogueTest, CategoriesGoToTheEndAndKeepTheirOrderWhenRestored)
{
    const QString minuman = await(_dao.saveCategory(std::nullopt, QStringLiteral("Minuman")));
    const QString makanan = await(_dao.saveCategory(std::nullopt, QStringLiteral("Makanan")));
    // A new category goes 10 above the highest order in the table: 10 for the first, then 20.
    EXPECT_EQ(category(minuman).sortOrder, 10);
    EXPECT_EQ(category(makanan).sortOrder, 20);
    EXPECT_TRUE(category(minuman).active);
    EXPECT_FALSE(category(minuman).synced);

    await(_dao.archiveCategory(makanan));
    EXPECT_FALSE(category(makanan).active);
    // Archived categories count for the next order.
    EXPECT_EQ(category(await(_dao.saveCategory(std::nullopt, QStringLiteral("Snack")))).sortOrder, 30);

    markSynced(QStringLiteral("categories"));
    // Saving under an existing id renames and restores the category in one step. It keeps its
    // order of 20 and does not move behind Snack at 30.
    EXPECT_EQ(await(_dao.saveCategory(makanan, QStringLiteral("Makanan Berat"))), makanan);
    const CategoryRow restored = category(makanan);
    EXPECT_EQ(restored.name, QStringLiteral("Makanan Berat"));
    EXPECT_EQ(restored.sortOrder, 20);
    EXPECT_TRUE(restored.active);
    EXPECT_FALSE(restored.synced);
    EXPECT_EQ(restored.hlc, lastStamp());

    // A fixed id that does not exist yet is a new category.
    EXPECT_EQ(await(_dao.saveCategory(QStringLiteral("demo:cat"), QStringLiteral("Demo"))), QStringLiteral("demo:cat"));
    EXPECT_EQ(category(QStringLiteral("demo:cat")).sortOrder, 40);
}

TEST_F(PosDaoCatalogueTest, ArchivingACategoryLeavesItsProductsAlone)
{
    const QString cat = await(_dao.saveCategory(std::nullopt, QStringLiteral("Minuman")));
    const QString id = saveKopi({.categoryId = cat});
    const ProductRow before = product(id);
    await(_dao.archiveCategory(cat));
    // Compares the whole row: the product keeps its link to the archived category, and also its
    // stamp, so nothing has to be pushed for it.
    EXPECT_EQ(product(id), before);
}

TEST_F(PosDaoCatalogueTest, ReorderRestampsOnlyTheRowsThatMove)
{
    const QString a = await(_dao.saveCategory(std::nullopt, QStringLiteral("A")));
    const QString b = await(_dao.saveCategory(std::nullopt, QStringLiteral("B")));
    const QString c = await(_dao.saveCategory(std::nullopt, QStringLiteral("C")));
    const QString d = await(_dao.saveCategory(std::nullopt, QStringLiteral("D")));
    markSynced(QStringLiteral("categories"));
    // d is left out of both full lists below and stays at 40.
    const CategoryRow dBefore = category(d);

    // The place in the list sets the order, in steps of 10: c goes from 30 to 10, a from 10 to 20
    // and b from 20 to 30.
    await(_dao.reorderCategories({c, a, b}));
    EXPECT_EQ(category(c).sortOrder, 10);
    EXPECT_EQ(category(a).sortOrder, 20);
    EXPECT_EQ(category(b).sortOrder, 30);
    EXPECT_EQ(category(d), dBefore);
    EXPECT_FALSE(category(c).synced);

    // Moving c back between a and b: only the rows whose order changes.
    markSynced(QStringLiteral("categories"));
    // b is at 30 and third in the next list too, so it must come through with its stamp and synced
    // flag unchanged.
    const CategoryRow bBefore = category(b);
    await(_dao.reorderCategories({a, c, b}));
    EXPECT_EQ(category(a).sortOrder, 10);
    EXPECT_EQ(category(c).sortOrder, 20);
    EXPECT_EQ(category(b), bBefore);
    EXPECT_FALSE(category(a).synced);
    // Rows moved by one call get separate stamps, not a shared one.
    EXPECT_NE(category(a).hlc, category(c).hlc);

    // An unknown id is skipped but keeps its position.
    await(_dao.reorderCategories({QStringLiteral("gone"), b}));
    // "gone" takes up the first place, worth 10, so b gets 20 and not 10.
    EXPECT_EQ(category(b).sortOrder, 20);
}

TEST_F(PosDaoCatalogueTest, WatchCategoriesListsArchivedOnesByOrderThenName)
{
    auto live = _dao.watchCategories();
    // Waits for the first, empty result, so that a later match must come from the live query
    // noticing a change.
    ASSERT_TRUE(waitForValue(*live, [](const auto& v) { return v.empty(); }));
    const QString teh = await(_dao.saveCategory(std::nullopt, QStringLiteral("Teh")));
    const QString kopi = await(_dao.saveCategory(std::nullopt, QStringLiteral("Kopi")));
    const QString air = await(_dao.saveCategory(std::nullopt, QStringLiteral("Air")));
    // Puts Air on the same order as Teh, 10, so that the name decides between them. Kopi stays at
    // 20 and comes last.
    await(_db.run([&](Connection& c) {
        c.execute(QStringLiteral("UPDATE categories SET sort_order = 10 WHERE id = ?"), {air});
    }));
    await(_dao.archiveCategory(kopi));
    // Turns the rows into names with a star behind archived ones, so one list comparison checks
    // order and state together.
    const auto names = [](const std::vector<CategoryRow>& rows) {
        QStringList out;
        for (const auto& row : rows)
            out << row.name + (row.active ? QString() : QStringLiteral("*"));
        return out;
    };
    // Waits for the final list because results from between the writes may arrive first. On a
    // timeout the message shows the last list received.
    ASSERT_TRUE(waitForValue(*live, [&](const auto& v) {
        return names(v) == QStringList({QStringLiteral("Air"), QStringLiteral("Teh"), QStringLiteral("Kopi*")});
    })) << names(live->value().value_or(std::vector<CategoryRow>())).join(u',').toStdString();
    (void)teh;
}

TEST_F(PosDaoCatalogueTest, WatchPriceChangesListsTheProductsHistoryNewestFirst)
{
    const QString id = saveKopi({.price = 5000});
    const QString other = saveKopi({.price = 100});
    auto live = _dao.watchPriceChanges(id);
    ASSERT_TRUE(waitForValue(*live, [](const auto& v) { return v.empty(); }));
    saveKopi({.id = id, .price = 6000});
    // Sets the two changes an hour apart, so that "newest first" does not depend on how equal
    // times are sorted.
    _clock->advance(std::chrono::hours(1));
    saveKopi({.id = id, .price = 7000});
    // A change of the other product; if it leaked in, the size would be 3.
    saveKopi({.id = other, .price = 200});
    ASSERT_TRUE(waitForValue(*live, [](const auto& v) {
        return v.size() == 2 && v[0].priceTo == 7000 && v[1].priceTo == 6000;
    }));
}

// ---------------------------------------------------------------------------
// Photo references
// ---------------------------------------------------------------------------

TEST_F(PosDaoCatalogueTest, PhotoReferencesAreLocalBookkeeping)
{
    // Four products for the four cases: no photo, a key without a file, a key with a file, and an
    // archived product with a key but no file.
    const QString noPhoto = saveKopi();
    const QString remote = saveKopi({.imageKey = QStringLiteral("k-remote")});
    const QString local = saveKopi({.imageFile = QStringLiteral("l.jpg"), .imageKey = QStringLiteral("k-local")});
    const QString archivedRemote = saveKopi({.active = false, .imageKey = QStringLiteral("k-old")});
    // Photos known from another till have nothing to upload here.
    await(_db.run([](Connection& c) {
        // The comparison gives 1 for a product without a local file and 0 for one with it, so only
        // the product with l.jpg is left waiting for upload. Setting synced lets the checks below
        // show that the photo calls do not clear it.
        c.execute(QStringLiteral("UPDATE products SET synced = 1, image_uploaded = image_file IS NULL"));
    }));

    // Sorts the ids, because the order of these two queries is not under test.
    const auto ids = [](const std::vector<ProductRow>& rows) {
        QStringList out;
        for (const auto& row : rows)
            out << row.id;
        out.sort();
        return out;
    };
    QStringList missing{remote, archivedRemote};
    missing.sort();
    // An archived product still needs its photo, while one without a key has nothing to fetch.
    EXPECT_EQ(ids(await(_dao.productsMissingImage())), missing);
    // A key without a local file is downloaded, not uploaded.
    EXPECT_EQ(ids(await(_dao.productsPendingImageUpload())), QStringList{local});

    const ProductRow before = product(remote);
    await(_dao.setProductImageFile(remote, QStringLiteral("r.jpg")));
    await(_dao.markImageUploaded(local));
    const ProductRow after = product(remote);
    EXPECT_EQ(after.imageFile, QStringLiteral("r.jpg"));
    // The file name is kept on this device, so storing it must not restamp the product or queue it
    // for a push.
    EXPECT_EQ(after.hlc, before.hlc);
    EXPECT_TRUE(after.synced);
    EXPECT_TRUE(product(local).imageUploaded);
    EXPECT_TRUE(product(local).synced);
    EXPECT_EQ(ids(await(_dao.productsMissingImage())), QStringList{archivedRemote});
    EXPECT_TRUE(await(_dao.productsPendingImageUpload()).empty());

    // Clearing the file leaves the row without a local photo again.
    await(_dao.setProductImageFile(remote, std::nullopt));
    EXPECT_EQ(product(remote).imageFile, std::nullopt);
    (void)noPhoto;
}
