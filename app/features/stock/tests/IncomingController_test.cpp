#include "StockFixture.h"

#include "features/stock/IncomingPriceSheetController.h"

#include <QSignalSpy>

namespace varnoq::testing {
namespace {

class IncomingControllerTest : public StockFixture
{
protected:
    void SetUp() override
    {
        // The four products cover the cases the tests tell apart: kopi has a cost and stock 4,
        // gula has a stock below zero, lama is archived and jasa is not tracked.
        product(QStringLiteral("kopi"), QStringLiteral("Kopi Bubuk"), 15000, QStringLiteral("8991001"), true, 4,
                true, 11000);
        product(QStringLiteral("gula"), QStringLiteral("Gula Pasir"), 18000, QStringLiteral("8991002"), true, -2);
        product(QStringLiteral("lama"), QStringLiteral("Teh Lama"), 9000, QStringLiteral("8991003"), true, 1, false);
        product(QStringLiteral("jasa"), QStringLiteral("Jasa Antar"), 5000, QStringLiteral("7770001"), false);
    }
    QStringList keys(IncomingController& page)
    {
        QStringList out;
        for (int i = 0; i < page.productModel()->rowCount(); ++i)
            out.append(page.productModel()->keyAt(i));
        return out;
    }
};

TEST_F(IncomingControllerTest, TheListShowsTrackedProductsFilteredByNameOrBarcode)
{
    auto page = this->page<IncomingController>();
    // kopi is stored first in SetUp, yet gula leads here: the list does not follow the order of
    // insertion.
    EXPECT_EQ(keys(*page), (QStringList{"gula", "kopi", "lama"})) << "untracked products stay off the list";
    // Blanks around the text and its case do not count: it is matched as "kopi" within "kopi
    // bubuk".
    page->setQuery(QStringLiteral("  KOPI "));
    EXPECT_EQ(keys(*page), QStringList{"kopi"});
    // Part of a barcode is enough for the filter; among the stored ones, 1003 occurs in 8991003
    // alone.
    page->setQuery(QStringLiteral("1003"));
    EXPECT_EQ(keys(*page), QStringList{"lama"}) << "archived products are listed";
    page->setQuery(QStringLiteral("roti"));
    EXPECT_EQ(page->productState(), QStringLiteral("nomatch"));
    EXPECT_EQ(page->noMatchText(), QStringLiteral("Tambah produk \"roti\""));
}

TEST_F(IncomingControllerTest, TheEmptyStateStandsWhenNoProductIsTracked)
{
    // Made directly and asked at once, with no wait for the database. Tracked products are already
    // stored, so the empty state comes from the timing and not from the data.
    auto page = std::make_unique<IncomingController>(services());
    EXPECT_EQ(page->productState(), QStringLiteral("empty")) << "before the list arrives";
}

TEST_F(IncomingControllerTest, EnterAddsOnlyAnExactBarcode)
{
    auto page = this->page<IncomingController>();
    QSignalSpy cleared(page.get(), &StockPageController::searchCleared);
    page->setQuery(QStringLiteral("Kopi Bubuk"));
    EXPECT_FALSE(page->submitSearch(QStringLiteral("Kopi Bubuk"))) << "names are not looked up";
    // The first six digits shared by three barcodes: the filter would match them, but submitting
    // needs the whole code. The query checked below shows that a refused submission leaves the
    // search text alone.
    EXPECT_FALSE(page->submitSearch(QStringLiteral("899100")));
    EXPECT_TRUE(page->draft().isEmpty());
    EXPECT_EQ(page->query(), QStringLiteral("Kopi Bubuk"));

    // jasa is missing from the visible list, so this lookup has to go through all products. The
    // blanks around the code are dropped.
    EXPECT_TRUE(page->submitSearch(QStringLiteral(" 7770001 "))) << "an untracked product joins by its barcode";
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("jasa")), 1);
    EXPECT_EQ(page->query(), QString());
    // Three submissions were made, and the one that added a product cleared the search.
    EXPECT_EQ(cleared.size(), 1);
}

TEST_F(IncomingControllerTest, ScannedCodesAddUnitsWithOneFeedbackAndOneMessagePerUnknownCode)
{
    auto page = this->page<IncomingController>();
    auto* bars = recordSnackBars(*page);
    // Set before scanning, so the last check can tell whether adding units switches the tab.
    page->setTab(StockPageController::historyTab);
    page->addScanned({"8991001", "8991001", "8991001", "404", "8991003", "405"});
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("kopi")), 3);
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("lama")), 1) << "archived products join by scan";
    // The four known units share one "medium" and "click", although 404 stands between them in the
    // batch. Then comes a "heavy" and "alert" pair for each of the two unknown codes.
    EXPECT_EQ(feedback->events, (QStringList{"medium", "click", "heavy", "alert", "heavy", "alert"}));
    EXPECT_EQ(*bars, (QStringList{"Barcode \"404\" tidak ditemukan.|error|", "Barcode \"405\" tidak ditemukan.|error|"}));
    EXPECT_EQ(page->tab(), int(StockPageController::historyTab)) << "scans leave the tab as it is";
}

TEST_F(IncomingControllerTest, TheCameraSessionUsesTheListAndRemembersProductsMadeForUnknownCodes)
{
    auto page = this->page<IncomingController>();
    // The barcode stored for baru lacks the trailing x of the scanned code. An exact barcode
    // lookup of 5550001x therefore cannot find it, which leaves the page's own memory of the code
    // as the way to the product.
    product(QStringLiteral("baru"), QStringLiteral("Roti Tawar"), 12000, QStringLiteral("5550001"), true);
    neighbours->wizardMakes = [](const ProductWizardStart&) { return QStringLiteral("baru"); };
    neighbours->scanResult = QStringList{"8991002", "5550001x"};
    page->scan();
    ASSERT_EQ(neighbours->scanModes, QList<StockScanMode>{StockScanMode::cart});
    // The session's lookup gives the product name for a known code, here that of an archived
    // product, and no value for an unknown one.
    EXPECT_EQ(neighbours->lookup(QStringLiteral("8991003")), QStringLiteral("Teh Lama"));
    EXPECT_FALSE(neighbours->lookup(QStringLiteral("0000")));
    // Stands in for the scanner route reporting a code without a product: the page opens the
    // wizard with that code and answers with the name of the product made.
    const auto name = awaitUi(neighbours->onUnknownCode(QStringLiteral("5550001x")));
    EXPECT_EQ(name, QStringLiteral("Roti Tawar"));
    ASSERT_EQ(neighbours->wizardStarts.size(), 1u);
    EXPECT_EQ(neighbours->wizardStarts[0].initialBarcode, QStringLiteral("5550001x"));
    EXPECT_TRUE(neighbours->wizardStarts[0].initialTracked);
    EXPECT_TRUE(neighbours->wizardStarts[0].hideOpeningStock);
    EXPECT_EQ(sync->calls, 1);
    // The quantity of 1 below shows that the code was tied to the id the wizard returned.
    page->addScanned({"5550001x"}); // a wedge scan after the session still finds it
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("baru")), 1);
}

TEST_F(IncomingControllerTest, NewProductsTakeDigitsAsBarcodeAndOtherTextAsName)
{
    struct Case {
        const char* query;
        std::optional<QString> barcode;
        std::optional<QString> name;
    };
    // Digits alone become a barcode when there are enough of them: five and seven do, three are
    // taken as a name. Surrounding blanks are dropped first, a mix of letters and digits is a
    // name, and an empty query fills in neither.
    const Case cases[] = {
        {"12345", QStringLiteral("12345"), std::nullopt},
        {" 1234567 ", QStringLiteral("1234567"), std::nullopt},
        {"123", std::nullopt, QStringLiteral("123")},
        {"Kopi 1234", std::nullopt, QStringLiteral("Kopi 1234")},
        {"", std::nullopt, std::nullopt},
    };
    // The narrow layout sends createProduct() to the neighbours' wizard, where the start values
    // are recorded.
    auto page = this->page<IncomingController>(false);
    for (const Case& c : cases) {
        // Emptied for each case, so that entry 0 belongs to the query under test.
        neighbours->wizardStarts.clear();
        page->setQuery(QString::fromLatin1(c.query));
        page->createProduct();
        ASSERT_EQ(neighbours->wizardStarts.size(), 1u) << c.query;
        EXPECT_EQ(neighbours->wizardStarts[0].initialBarcode, c.barcode) << c.query;
        EXPECT_EQ(neighbours->wizardStarts[0].initialName, c.name) << c.query;
    }
}

TEST_F(IncomingControllerTest, TheWidePaneHoldsTheWizardUntilAProductIsMadeOrTheTabChanges)
{
    // With a pane address and the wide layout the page holds the wizard itself, so wizardStarts
    // has to stay empty. The address is set before the page is made.
    neighbours->paneUrl = QStringLiteral("qrc:/wizard.qml");
    auto page = this->page<IncomingController>(true);
    page->setQuery(QStringLiteral("99887766"));
    page->createProduct();
    EXPECT_TRUE(page->wizardOpen());
    EXPECT_EQ(page->wizardBarcode(), QStringLiteral("99887766"));
    // A second request with other search text must not replace what the open wizard was started
    // with.
    page->setQuery(QStringLiteral("Roti"));
    page->createProduct();
    EXPECT_EQ(page->wizardBarcode(), QStringLiteral("99887766")) << "the open wizard keeps its start";
    EXPECT_TRUE(neighbours->wizardStarts.empty());
    wedge(QStringLiteral("8991001"));
    EXPECT_TRUE(page->draft().isEmpty()) << "the wedge scanner rests while the wizard is open";
    // Going back with the wizard open closes the wizard and keeps the page.
    EXPECT_EQ(page->backRequest(), int(StockPageController::leaveStay));
    EXPECT_FALSE(page->wizardOpen());

    page->createProduct();
    // Accepting the new product does four things at once, checked below: it closes the wizard,
    // adds one unit, clears the search text still standing at "Roti" and asks for a sync.
    page->acceptCreated(QStringLiteral("gula"));
    wedge(QStringLiteral("8991001"));
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("kopi")), 1) << "and takes scans again once it is closed";
    EXPECT_FALSE(page->wizardOpen());
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("gula")), 1);
    EXPECT_EQ(page->query(), QString());
    EXPECT_EQ(sync->calls, 1);

    page->createProduct();
    page->setTab(StockPageController::historyTab);
    EXPECT_FALSE(page->wizardOpen());
}

TEST_F(IncomingControllerTest, LeaveRules)
{
    auto page = this->page<IncomingController>(false);
    // Walks down the order of the rules: an empty draft leaves at once, an open panel is collapsed
    // first, and a draft with lines then makes the page ask.
    EXPECT_EQ(page->backRequest(), int(StockPageController::leaveNow));
    page->addProduct(QStringLiteral("kopi"));
    page->setPanelOpen(true);
    EXPECT_EQ(page->backRequest(), int(StockPageController::leaveStay));
    EXPECT_FALSE(page->panelOpen()) << "the first back only collapses the panel";
    EXPECT_EQ(page->backRequest(), int(StockPageController::leaveAsk));
}

TEST_F(IncomingControllerTest, QuantityFieldsTakeOnlyWholeNumbersOfOneToSevenDigits)
{
    auto page = this->page<IncomingController>();
    page->addProduct(QStringLiteral("kopi"));
    // One text for each way to fail: a letter, zero, nothing, either sign, eight digits, a blank
    // and a decimal point. The line starts at 1 unit, so any accepted text would show.
    for (const char* text : {"12a", "0", "", "-3", "+4", "12345678", " ", "1.5"}) {
        page->quantityEdited(QStringLiteral("kopi"), QString::fromLatin1(text));
        EXPECT_EQ(page->draft().quantityOf(QStringLiteral("kopi")), 1) << text;
    }
    // Seven nines are the largest quantity the field takes.
    page->quantityEdited(QStringLiteral("kopi"), QStringLiteral("9999999"));
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("kopi")), 9999999);
    page->quantityEdited(QStringLiteral("gula"), QStringLiteral("5"));
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("gula")), 0) << "a field edit never adds a line";
}

TEST_F(IncomingControllerTest, DraftRowsShowTheStockAfterReceivingAndThePriceLine)
{
    auto page = this->page<IncomingController>();
    page->addProduct(QStringLiteral("kopi"));
    page->setQuantity(QStringLiteral("kopi"), 6);
    // A copy of the row as it is now, so the checks after each later change fetch row 0 again. The
    // stock line adds the draft to the stored stock: 4 + 6 = 10.
    const QVariantMap row = page->draftModel()->row(0);
    EXPECT_EQ(row.value("stockText").toString(), QStringLiteral("Stok 4 → 10"));
    EXPECT_EQ(row.value("priceText").toString(), QStringLiteral("Jual Rp15.000 · Modal Rp11.000"));
    EXPECT_FALSE(row.value("priceChanged").toBool());

    auto* sheet = qobject_cast<IncomingPriceSheetController*>(page->editPrice(QStringLiteral("kopi")));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->priceText(), QStringLiteral("15000"));
    EXPECT_EQ(sheet->costText(), QStringLiteral("11000"));
    // Saving the sheet with the price and cost it opened with succeeds but records no change, so
    // no price update would be sent.
    EXPECT_TRUE(sheet->save()) << "the product's own price";
    EXPECT_FALSE(page->draftModel()->row(0).value("priceChanged").toBool());
    EXPECT_TRUE(page->priceUpdates().empty());

    // Clearing the cost is a change of its own: the row loses its cost part and is marked as new,
    // and the update carries the price of 15000 with no cost.
    sheet->setCostText(QString());
    EXPECT_TRUE(sheet->save());
    EXPECT_EQ(page->draftModel()->row(0).value("priceText").toString(), QStringLiteral("Jual Rp15.000 · baru"));
    ASSERT_EQ(page->priceUpdates().size(), 1u);
    EXPECT_EQ(page->priceUpdates()[0].price(), 15000) << "a cost change sends the unchanged price along";
    EXPECT_FALSE(page->priceUpdates()[0].cost());

    page->resetPrice(QStringLiteral("kopi"));
    EXPECT_FALSE(page->draftModel()->row(0).value("priceChanged").toBool());
    page->setCanViewProfit(false);
    EXPECT_FALSE(page->draftModel()->row(0).value("showPrice").toBool());
    sheet->close();
}

TEST_F(IncomingControllerTest, ThePriceSheetRefusesAMissingPriceAndAnUnreadableCost)
{
    IncomingPriceSheetController sheet(QStringLiteral("Kopi"), 15000, 11000, true, neighbours, strings);
    QSignalSpy accepted(&sheet, &IncomingPriceSheetController::accepted);
    // The help text shows the profit, 15000 - 11000 = 4000. With a missing or zero price, as in
    // the loop below, both help texts fall back to their plain wording.
    EXPECT_EQ(sheet.costHelp(), QStringLiteral("Laba 4000"));
    for (const char* price : {"", "0"}) {
        sheet.setPriceText(QString::fromLatin1(price));
        EXPECT_FALSE(sheet.save());
        EXPECT_EQ(sheet.errorText(), QStringLiteral("Isi harga jual lebih dari 0.")) << price;
        EXPECT_EQ(sheet.priceHelp(), QStringLiteral("Harga jual per item"));
        EXPECT_EQ(sheet.costHelp(), QStringLiteral("Harga beli per item"));
    }
    sheet.setPriceText(QStringLiteral("20000"));
    EXPECT_TRUE(sheet.errorText().isEmpty()) << "typing clears the message";
    // Twenty digits do not fit a 64-bit integer, so this text gives no number at all and gets a
    // different message from a number that is merely too large.
    sheet.setCostText(QStringLiteral("99999999999999999999"));
    EXPECT_FALSE(sheet.save()) << "a cost that does not read is not taken as no cost";
    EXPECT_EQ(sheet.costErrorText(), QStringLiteral("Harga modal tidak valid."));
    // Figures beyond the amount bound are refused with its sentence.
    sheet.setCostText(QStringLiteral("1000000000000"));
    // The cost is one above the largest amount, 999,999,999,999.
    EXPECT_FALSE(sheet.save());
    EXPECT_EQ(sheet.costErrorText(), QStringLiteral("Angka terlalu besar. Paling besar 999.999.999.999."));
    // This still fits a signed 64-bit integer, whose maximum is about 9.22 * 10^18, so it reads as
    // a number and is refused by the amount bound instead.
    sheet.setPriceText(QStringLiteral("9000000000000000000"));
    EXPECT_FALSE(sheet.save());
    EXPECT_EQ(sheet.errorText(), QStringLiteral("Angka terlalu besar. Paling besar 999.999.999.999."));
    sheet.setPriceText(QStringLiteral("20000"));
    // Zero is a real cost and makes the whole price profit, whereas blanks, tried next, mean that
    // no cost is kept.
    sheet.setCostText(QStringLiteral("0"));
    EXPECT_EQ(sheet.costHelp(), QStringLiteral("Modal 0 berarti laba 100%."));
    sheet.setCostText(QStringLiteral("  "));
    EXPECT_EQ(sheet.costHelp(), QStringLiteral("Opsional. Kosongkan bila modal tidak dilacak."));
    EXPECT_TRUE(sheet.save());
    // The spy has listened since the start, so a single signal also shows that none of the refused
    // saves sent one. The missing cost arrives as an invalid QVariant.
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(accepted[0][0].toLongLong(), 20000);
    EXPECT_FALSE(accepted[0][1].isValid());
}

TEST_F(IncomingControllerTest, SavingWritesOneReceiptClearsTheDraftAndOffersTheHistory)
{
    auto page = this->page<IncomingController>();
    auto* bars = recordSnackBars(*page);
    page->addProduct(QStringLiteral("kopi"));
    page->setQuantity(QStringLiteral("kopi"), 10);
    page->addProduct(QStringLiteral("gula"));
    auto* sheet = qobject_cast<IncomingPriceSheetController*>(page->editPrice(QStringLiteral("gula")));
    sheet->setPriceText(QStringLiteral("19000"));
    sheet->setCostText(QStringLiteral("16000"));
    ASSERT_TRUE(sheet->save());
    // A supplier of blanks has to reach the table as NULL, which the second count below checks.
    page->setSupplier(QStringLiteral("   "));
    page->setNote(QStringLiteral("Nota 12"));

    page->save();
    // Must be swallowed while the first save runs; one gate question, one receipt and one sync
    // call below prove it.
    page->save(); // a second press while saving
    ASSERT_TRUE(settleUntil([&] { return page->draft().isEmpty() && !page->saving(); }));
    ASSERT_TRUE(settleUntil([&] { return sync->calls >= 1 && !bars->isEmpty(); }));
    // Lets the queued database work finish, so a second receipt written late would be caught by
    // the counts.
    awaitUi(_db.connection()->settled());
    EXPECT_EQ(gate->asked, QList<CashierPermission>{CashierPermission::stock});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM incoming_receipts")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM incoming_receipts WHERE supplier IS NULL")), 1);
    // The stored stock grows by the received units, from 4 by 10 to 14 and, for gula, from -2 by 1
    // to -1. That makes the 2 products and 11 units of the message.
    EXPECT_EQ(stock(QStringLiteral("kopi")), 14);
    EXPECT_EQ(stock(QStringLiteral("gula")), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT price AS n FROM products WHERE id = 'gula'")), 19000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT cost_price AS n FROM products WHERE id = 'gula'")), 16000);
    EXPECT_EQ(sync->calls, 1);
    EXPECT_EQ(page->supplier(), QString());
    EXPECT_EQ(page->note(), QString());
    EXPECT_EQ(*bars, QStringList{"Barang datang tersimpan: 2 produk, 11 unit||Lihat riwayat"});
    page->showHistory();
    EXPECT_EQ(page->tab(), int(StockPageController::historyTab));
    // Two rows stand for one receipt: the heading of its day and the receipt itself.
    ASSERT_TRUE(settleUntil([&] { return page->historyModel()->rowCount() == 2; }));
    EXPECT_EQ(page->historyModel()->row(0).value("label").toString(), QStringLiteral("Hari ini"));
    EXPECT_EQ(page->historyModel()->row(1).value("summary").toString(), QStringLiteral("2 produk · 11 unit"));
    // The missing supplier leaves no gap in the line, and gula is named first although kopi was
    // added first.
    EXPECT_EQ(page->historyModel()->row(1).value("details").toString(),
              QStringLiteral("Menunggu sinkron · Nota 12 · Gula Pasir, Kopi Bubuk"));
}

TEST_F(IncomingControllerTest, ARefusedGateChangesNothing)
{
    gate->answer = false;
    auto page = this->page<IncomingController>();
    page->addProduct(QStringLiteral("kopi"));
    page->save();
    // The refusal is the marker: the gate was asked and the page no longer saves.
    ASSERT_TRUE(settleUntil([&] { return !gate->asked.isEmpty() && !page->saving(); }));
    // Without this wait the count of 0 could pass just because a write had not landed yet.
    awaitUi(_db.connection()->settled());
    EXPECT_EQ(page->draft().productCount(), 1);
    EXPECT_FALSE(page->saving());
    // A refusal is no failure, so the page shows no message and keeps the draft for the next try.
    EXPECT_EQ(page->errorText(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM incoming_receipts")), 0);
    gate->answer = true;
    page->save();
    ASSERT_TRUE(settleUntil([&] { return page->draft().isEmpty(); })) << "the refused save does not block the next";
}

TEST_F(IncomingControllerTest, AFailedWriteSaysSoAndKeepsTheDraft)
{
    auto page = this->page<IncomingController>();
    page->addProduct(QStringLiteral("kopi"));
    page->setSupplier(QStringLiteral("CV Maju"));
    // Removes the table the receipt goes to, which makes the save fail inside the database. The
    // wait ensures that it is gone before save() starts.
    _db.run([](Connection& c) { c.execute(QStringLiteral("DROP TABLE incoming_receipts")); }).waitForFinished();
    page->save();
    // Waits for both signs, since the checks below need the message set and the save ended.
    ASSERT_TRUE(settleUntil([&] { return !page->saving() && !page->errorText().isEmpty(); }));
    EXPECT_EQ(page->errorText(), QStringLiteral("Terjadi kesalahan. Coba lagi."));
    EXPECT_EQ(page->draft().productCount(), 1);
    EXPECT_EQ(page->supplier(), QStringLiteral("CV Maju"));
    page->addProduct(QStringLiteral("kopi"));
    EXPECT_EQ(page->errorText(), QString()) << "adding units clears the message";
}

TEST_F(IncomingControllerTest, HistoryGroupsByDayAndShowsDeletedProductsById)
{
    auto page = this->page<IncomingController>();
    awaitUi(_dao.recordIncoming({StockAdjustment(QStringLiteral("kopi"), 2)}, QString(), QStringLiteral("CV Maju")));
    // The second receipt is written with the clock a day back, and the clock is then put forward
    // again so that the page sees it as yesterday's. Two days with one receipt each give the four
    // rows awaited below.
    _clock->advance(std::chrono::hours(-24));
    awaitUi(_dao.recordIncoming({StockAdjustment(QStringLiteral("hilang"), 1)}, QString(), QString()));
    _clock->advance(std::chrono::hours(24));
    page->setTab(StockPageController::historyTab);
    ASSERT_TRUE(settleUntil([&] { return page->historyModel()->rowCount() == 4; }));
    const auto row = [&](int i, const char* role) { return page->historyModel()->row(i).value(role).toString(); };
    EXPECT_EQ(row(0, "label"), QStringLiteral("Hari ini"));
    EXPECT_EQ(row(1, "details"), QStringLiteral("Menunggu sinkron · CV Maju · Kopi Bubuk"));
    EXPECT_EQ(row(2, "label"), QStringLiteral("Kemarin"));
    // No product with the id hilang was stored in SetUp, so the history shows the id in place of a
    // name.
    EXPECT_EQ(row(3, "details"), QStringLiteral("Menunggu sinkron · hilang"));

    const QString id = page->historyModel()->row(1).value("key").toString();
    // In the wide layout opening a receipt selects its row and fills selectedDetail(), and
    // closeDetail() undoes the selection.
    page->openHistory(id);
    EXPECT_TRUE(page->historyModel()->row(1).value("selected").toBool());
    EXPECT_EQ(page->selectedDetail().value("supplier").toString(), QStringLiteral("CV Maju"));
    page->closeDetail();
    EXPECT_FALSE(page->historyModel()->row(1).value("selected").toBool());
    page->setWide(false);
    // In the narrow layout the details come back as the return value: one product with the 2 units
    // recorded above.
    EXPECT_EQ(page->openHistory(id).value("total").toString(), QStringLiteral("1 produk · 2 unit"));
    EXPECT_EQ(page->selectedId(), QString()) << "the phone opens a sheet and selects nothing";
}

} // namespace
} // namespace varnoq::testing
