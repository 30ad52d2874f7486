/*
 * Runs the stock count page end to end: products join a draft, counts are edited, and a save
 * writes a session, its lines and a stock movement for each changed product. The tests act through
 * the controller and then read the draft, the row models, the database and the recording fakes
 * from the fixture. Saving and list updates finish later on the event loop, so tests poll with
 * settleUntil before checking results. Snack bars have to be recorded before the action that
 * raises them.
 */
#include "StockFixture.h"

#include "data/db/CartLine.h"

namespace varnoq::testing {
namespace {

// Seeds the cases the tests rely on: positive stock (5 and 12), negative stock (-3) and one
// untracked product with no stock at all.
class OpnameControllerTest : public StockFixture
{
protected:
    void SetUp() override
    {
        product(QStringLiteral("beras"), QStringLiteral("Beras 5kg"), 70000, QStringLiteral("8992001"), true, 5);
        product(QStringLiteral("minyak"), QStringLiteral("Minyak 1L"), 18000, QStringLiteral("8992002"), true, -3);
        product(QStringLiteral("telur"), QStringLiteral("Telur"), 2000, QStringLiteral("8992003"), true, 12);
        product(QStringLiteral("jasa"), QStringLiteral("Jasa Antar"), 5000, QStringLiteral("7770001"), false);
    }
    // The line price is 70000 whatever the product, and the total is built from the same figure so
    // that both agree: quantity 2 pays 140000.
    void sell(const QString& id, qint64 quantity)
    {
        awaitUi(_dao.checkout(0, {CartLine(id, QStringLiteral("x"), 70000, quantity)}, QStringLiteral("cash"),
                              70000 * quantity, std::nullopt, QStringLiteral("Ani")));
    }
    // Filtering on the reason leaves out the seeding, which books its opening stock as
    // 'adjustment', and sales made through checkout.
    qint64 movements() { return scalar(QStringLiteral("SELECT COUNT(*) AS n FROM stock_movements WHERE reason = 'opname'")); }
};

TEST_F(OpnameControllerTest, AProductJoinsAtItsStockOrAtZeroWhenNegative)
{
    auto page = this->page<OpnameController>();
    page->addProduct(QStringLiteral("minyak"));
    page->addProduct(QStringLiteral("beras"));
    page->addProduct(QStringLiteral("beras")); // counted already: nothing
    // Three calls give two events, so the repeated add makes no feedback. Rows 0 and 1 below
    // follow the order of joining.
    EXPECT_EQ(feedback->events, (QStringList{"medium", "selection"}));
    EXPECT_EQ(page->draft().countOf(QStringLiteral("minyak")), 0);
    // The change is count minus stock, 0 - (-3) = +3, so a negative product counts as changed as
    // soon as it joins.
    EXPECT_EQ(page->draftModel()->row(0).value("resultText").toString(), QStringLiteral("Stok -3 → 0 · +3"));
    EXPECT_EQ(page->draftModel()->row(1).value("resultText").toString(), QStringLiteral("Stok 5 → 5 · 0"));
    // The counted negative tile shows where the stock goes.
    const int row = [&] {
        // Finds the tile by key because the list order is not part of this test. With -1 the stock
        // text check below fails instead of reading another product's tile.
        for (int i = 0; i < page->productModel()->rowCount(); ++i)
            if (page->productModel()->keyAt(i) == QStringLiteral("minyak"))
                return i;
        return -1;
    }();
    const QModelIndex index = page->productModel()->index(row);
    EXPECT_EQ(index.data(StockProductListModel::StockTextRole).toString(), QStringLiteral("Stok -3 → 0"));
    EXPECT_EQ(index.data(StockProductListModel::MarkerRole).toLongLong(), 0);
}

TEST_F(OpnameControllerTest, TheSummaryCountsLinesAndChangedLines)
{
    auto page = this->page<OpnameController>();
    for (const char* id : {"beras", "telur", "minyak"})
        page->addProduct(QString::fromLatin1(id));
    page->setCount(QStringLiteral("minyak"), 0);
    page->setCount(QStringLiteral("minyak"), 3 - 3); // still 0 counted against -3
    page->countEdited(QStringLiteral("beras"), QStringLiteral("5"));
    // Only minyak differs (0 against -3). Beras is 5 against 5 and telur is 12 against 12, so
    // being edited does not make a line changed.
    EXPECT_EQ(page->draftSummary(), QStringLiteral("3 dihitung · 1 berubah"));
    EXPECT_EQ(page->subtitle(), QStringLiteral("3 dihitung · 1 berubah"));
    // Empty text, letters, a negative number, eight digits and a mixed string all have to leave
    // the earlier count of 12 alone.
    for (const char* text : {"", "abc", "-1", "12345678", "7a"})
        page->countEdited(QStringLiteral("telur"), QString::fromLatin1(text));
    EXPECT_EQ(page->draft().countOf(QStringLiteral("telur")), 12);
    page->countEdited(QStringLiteral("telur"), QStringLiteral("0"));
    EXPECT_EQ(page->draft().countOf(QStringLiteral("telur")), 0) << "0 is a count";
    EXPECT_EQ(page->draftSummary(), QStringLiteral("3 dihitung · 2 berubah"));
}

TEST_F(OpnameControllerTest, SavingBooksOnlyTheChangesAndReportsThem)
{
    auto page = this->page<OpnameController>();
    auto* bars = recordSnackBars(*page);
    page->addProduct(QStringLiteral("beras"));
    page->addProduct(QStringLiteral("telur"));
    // 10 against 12 is a change of -2, while beras stays at 5. That gives two stored lines but a
    // single movement.
    page->setCount(QStringLiteral("telur"), 10);
    page->setNote(QStringLiteral("  Rak depan  "));
    page->save();
    // Waits for both conditions, so that the checks below see a finished save and not one still
    // running.
    ASSERT_TRUE(settleUntil([&] { return page->draft().isEmpty() && !page->saving(); }));
    EXPECT_EQ(gate->asked, QList<CashierPermission>{CashierPermission::stock});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM opname_lines")), 2);
    EXPECT_EQ(movements(), 1);
    EXPECT_EQ(stock(QStringLiteral("telur")), 10);
    // The middle field is empty because this is not an error; the last one is the action label.
    EXPECT_EQ(*bars, QStringList{"Opname tersimpan: 2 dihitung, 1 berubah||Lihat riwayat"});
    EXPECT_EQ(page->note(), QString());
    EXPECT_EQ(sync->calls, 1);
}

TEST_F(OpnameControllerTest, SalesWhileCountingStayInTheStock)
{
    auto page = this->page<OpnameController>();
    page->addProduct(QStringLiteral("beras"));
    page->countEdited(QStringLiteral("beras"), QStringLiteral("7")); // the shelf holds 7, the till says 5
    sell(QStringLiteral("beras"), 2);                                 // then two are sold
    // The sale is already in the database, but the page's own product list catches up later, and
    // the row text is built from current stock.
    ASSERT_TRUE(settleUntil([&] { return page->productList().byId(QStringLiteral("beras"))->stock() == 3; }));
    EXPECT_EQ(page->draftModel()->row(0).value("resultText").toString(), QStringLiteral("Stok 3 → 5 · +2"));
    page->save();
    ASSERT_TRUE(settleUntil([&] { return page->draft().isEmpty(); }));
    // The save books the +2 found when counting (7 - 5) on top of the current 3. Setting the stock
    // to 7 would bring back the two units already sold.
    EXPECT_EQ(stock(QStringLiteral("beras")), 5) << "the shelf now holds 7 - 2";
}

TEST_F(OpnameControllerTest, CountsEqualToTheStockAreSavedWithoutMovements)
{
    auto page = this->page<OpnameController>();
    auto* bars = recordSnackBars(*page);
    page->addProduct(QStringLiteral("beras"));
    // A note of nothing but spaces is stored as NULL, which the query below counts.
    page->setNote(QStringLiteral("   "));
    page->save();
    ASSERT_TRUE(settleUntil([&] { return page->draft().isEmpty(); }));
    EXPECT_EQ(movements(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM opname_sessions WHERE note IS NULL")), 1);
    EXPECT_EQ(*bars, QStringList{"Opname tersimpan: 1 dihitung, 0 berubah||Lihat riwayat"});
}

TEST_F(OpnameControllerTest, AnUntrackedProductIsRefusedAndNothingIsWritten)
{
    auto page = this->page<OpnameController>();
    page->addProduct(QStringLiteral("beras"));
    // Searching the exact barcode puts the untracked product into the draft; it is refused only on
    // saving.
    EXPECT_TRUE(page->submitSearch(QStringLiteral("7770001")));
    // Long enough to show that the note survives the refused save and is later stored without
    // being cut.
    const QString note(5000, QLatin1Char('n'));
    page->setNote(note);
    page->save();
    ASSERT_TRUE(settleUntil([&] { return !page->saving() && !page->errorText().isEmpty(); }));
    EXPECT_EQ(page->errorText(), QStringLiteral("Produk ini tidak dihitung stoknya."));
    // Beras alone would be valid, yet no session exists: one refused line stops the whole save and
    // the draft stays for another try.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM opname_sessions")), 0);
    EXPECT_EQ(page->draft().productCount(), 2);
    EXPECT_EQ(page->note(), note);
    // With the refused line gone, the same draft and note can be saved.
    page->removeLine(QStringLiteral("jasa"));
    EXPECT_FALSE(page->errorText().isEmpty()) << "removing leaves the message";
    page->save();
    ASSERT_TRUE(settleUntil([&] { return page->draft().isEmpty(); }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LENGTH(note) AS n FROM opname_sessions")), 5000);
}

TEST_F(OpnameControllerTest, AFailedWriteSaysSoAndKeepsTheCount)
{
    auto page = this->page<OpnameController>();
    page->addProduct(QStringLiteral("telur"));
    page->setCount(QStringLiteral("telur"), 3);
    // Without this table the save has to fail in the database. Waiting makes sure the drop is done
    // before save() starts.
    _db.run([](Connection& c) { c.execute(QStringLiteral("DROP TABLE opname_lines")); }).waitForFinished();
    page->save();
    ASSERT_TRUE(settleUntil([&] { return !page->saving() && !page->errorText().isEmpty(); }));
    // A database failure shows the general message, unlike the refusal of an untracked product,
    // which has its own text.
    EXPECT_EQ(page->errorText(), QStringLiteral("Terjadi kesalahan. Coba lagi."));
    EXPECT_EQ(page->draft().countOf(QStringLiteral("telur")), 3);
}

TEST_F(OpnameControllerTest, ScansAddNewProductsOnceAndReportUnknownCodes)
{
    auto page = this->page<OpnameController>();
    auto* bars = recordSnackBars(*page);
    page->addProduct(QStringLiteral("beras"));
    page->setCount(QStringLiteral("beras"), 2);
    // Drops the feedback from adding beras, so the list below holds only what the scan caused.
    feedback->events.clear();
    // One code already counted, one new, the same one again, and one unknown. The repeat must not
    // raise telur above its stock of 12.
    neighbours->scanResult = QStringList{"8992001", "8992003", "8992003", "999"};
    page->scan();
    EXPECT_EQ(neighbours->scanModes, QList<StockScanMode>{StockScanMode::count});
    EXPECT_EQ(page->draft().countOf(QStringLiteral("beras")), 2) << "a counted product keeps its count";
    EXPECT_EQ(page->draft().countOf(QStringLiteral("telur")), 12);
    EXPECT_EQ(feedback->events, (QStringList{"medium", "click", "heavy", "alert"}));
    EXPECT_EQ(*bars, QStringList{"Barcode \"999\" tidak ditemukan.|error|"});
}

TEST_F(OpnameControllerTest, AProductMadeHereJoinsAtZero)
{
    auto page = this->page<OpnameController>(false);
    // The fake wizard hands back telur, which has 12 in stock. The count of 0 below therefore
    // shows that a created product does not start from its stock.
    neighbours->wizardMakes = [](const ProductWizardStart&) { return QStringLiteral("telur"); };
    page->setQuery(QStringLiteral("Telur ayam"));
    page->createProduct();
    // The search text becomes the suggested name, and the query is emptied once the product has
    // joined.
    EXPECT_EQ(neighbours->wizardStarts.at(0).initialName, QStringLiteral("Telur ayam"));
    EXPECT_EQ(page->draft().countOf(QStringLiteral("telur")), 0);
    EXPECT_EQ(page->query(), QString());
    EXPECT_EQ(sync->calls, 1);
    EXPECT_TRUE(feedback->events.isEmpty()) << "no haptic for a created product";
}

TEST_F(OpnameControllerTest, HistoryRowsAndDetailShowTheChanges)
{
    auto page = this->page<OpnameController>();
    // Recorded straight through the DAO, bypassing the draft. Each entry holds the product, the
    // counted quantity and the change, so telur was counted at 10 with a change of -2.
    awaitUi(_dao.recordOpname({OpnameCount(QStringLiteral("beras"), 5, 0), OpnameCount(QStringLiteral("telur"), 10, -2),
                               OpnameCount(QStringLiteral("minyak"), 0, 3)},
                              QStringLiteral("Akhir bulan")));
    page->setTab(StockPageController::historyTab);
    // One session fills two rows, and the session itself is at row 1.
    ASSERT_TRUE(settleUntil([&] { return page->historyModel()->rowCount() == 2; }));
    const QVariantMap row = page->historyModel()->row(1);
    EXPECT_EQ(row.value("summary").toString(), QStringLiteral("3 produk · 2 berubah"));
    // Three products were counted but just two are named, and beras is among them although its
    // change is 0.
    EXPECT_EQ(row.value("details").toString(), QStringLiteral("Menunggu sinkron · Akhir bulan · Beras 5kg, Telur"));
    page->openHistory(row.value("key").toString());
    const QVariantMap detail = page->selectedDetail();
    EXPECT_EQ(detail.value("changed").toString(), QStringLiteral("2"));
    const QVariantList lines = detail.value("lines").toList();
    ASSERT_EQ(lines.size(), 3);
    // Lines come back in the order recorded. Zero has no sign, while a gain is written with a
    // plus.
    EXPECT_EQ(lines[0].toMap().value("value").toString(), QStringLiteral("0"));
    EXPECT_EQ(lines[1].toMap().value("value").toString(), QStringLiteral("-2"));
    EXPECT_EQ(lines[2].toMap().value("value").toString(), QStringLiteral("+3"));
    EXPECT_EQ(lines[1].toMap().value("sub").toString(), QStringLiteral("Fisik 10"));
}

} // namespace
} // namespace varnoq::testing
