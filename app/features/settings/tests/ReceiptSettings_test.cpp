// The receipt page without a window: footer autosave (hand-moved timer),
// paper width, logo slot, the sample, and the test print through a real
// CUPS raw queue.
#include "SettingsFixture.h"

#include "CupsTestServer.h"
#include "FakePrintSpooler.h"
#include "LoopbackPrinter.h"
#include "core/printing/CupsPrintSpooler.h"
#include "core/printing/ReceiptPrinting.h"
#include "core/receipt/ReceiptText.h"
#include "data/db/CartLine.h"
#include "data/db/engine/Connection.h"
#include "features/history/ReceiptPaperController.h"
#include "features/history/SaleReceiptPrinting.h"
#include "features/settings/ReceiptSettingsController.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace varnoq::settingstest {

namespace {

// Page tests on the settings fixture. Every test starts with a saved shop profile, without which
// there is no sample to show.
class ReceiptPage : public SettingsFixture {
protected:
    ReceiptPage() { saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4")); }
    // Hands out a page that has left "loading", with both databases awaited, so that a test does
    // not mix the first reads with its own changes. The check is an EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    std::unique_ptr<ReceiptSettingsController> page()
    {
        auto p = std::make_unique<ReceiptSettingsController>(services(), host);
        EXPECT_TRUE(waitUntil([&] { return p->sampleState() != QStringLiteral("loading"); }));
        awaitStore(dao());
        awaitStore(system());
        return p;
    }
    // A one-coloured PNG in memory. The size matters most, since the tests recognise a logo by its
    // proportions.
    static QByteArray png(QSize size, QColor color)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // The text the sample's paper shows once it has drawn.
    static QString paperText(ReceiptSettingsController& p)
    {
        (void)waitUntil([&] { return p.paperController()->hasText(); });
        return p.paperController()->text();
    }
    // Sells two Teh Botol for the exact cash and returns the sale's id: sell(7500) is paid with
    // 15000.
    QString sell(qint64 price)
    {
        return awaitFuture(dao().checkout(0, {CartLine(QStringLiteral("custom:1"), QStringLiteral("Teh Botol"), price, 2)},
                                          QStringLiteral("cash"), price * 2, std::nullopt, QStringLiteral("Pemilik")));
    }
};

TEST_F(ReceiptPage, AStoreWithoutSalesPreviewsTheMadeUpSale)
{
    auto p = page();
    // Must hold before the sample is dereferenced below.
    ASSERT_EQ(p->sampleState(), QStringLiteral("ready"));
    const ReceiptSample& s = *p->sample();
    EXPECT_EQ(s.sale.sale().id, QStringLiteral("contoh-0001"));
    ASSERT_EQ(s.items.size(), 3);
    EXPECT_EQ(s.items.at(0).name, QStringLiteral("Kopi Sachet"));
    EXPECT_EQ(s.items.at(0).quantity, 2);
    EXPECT_EQ(s.items.at(2).price, 10000);
    // Counts pieces, not lines: 2 + 1 + 1 from three items.
    EXPECT_EQ(s.sale.itemCount(), 4);
    EXPECT_EQ(s.sale.sale().total, 20000);
    EXPECT_EQ(s.sale.sale().staffName, QStringLiteral("Andi"));
    EXPECT_TRUE(paperText(*p).contains(QStringLiteral("Warung Sari"), Qt::CaseInsensitive));
    EXPECT_TRUE(paperText(*p).contains(QStringLiteral("Biskuit Cokelat")));

    // In a currency with two decimals the figures are tenths: 3.00, 4.00, 10.00.
    StoreProfileRow dollars = profile();
    // Works on a copy; the stored profile keeps its currency.
    dollars.currency = QStringLiteral("USD");
    // Basis points: 1100 is 11 %. As tax is not included in the prices, it is added on top.
    dollars.taxRateBp = 1100;
    dollars.taxInclusive = false;
    const ReceiptSample d = dummyReceiptSample(*strings, dollars, QStringLiteral("2026-01-01T00:00:00.000Z"));
    EXPECT_EQ(d.items.at(0).price, 300);
    EXPECT_EQ(d.items.at(2).price, 1000);
    // The lines give 2 × 300 + 400 + 1000 = 2000, and 11 % of that is 220.
    EXPECT_EQ(d.sale.sale().total, 2220);
    EXPECT_EQ(d.sale.sale().taxMinor, 220);
}

TEST_F(ReceiptPage, TheNewestSaleIsPreviewedVoidedOrNot)
{
    const QString id = sell(7500);
    // Voided before the page opens, so the page has to find a voided sale as the newest one and
    // must not fall back to the made-up sale.
    awaitFuture(dao().voidSale(id, QStringLiteral("salah input")));
    auto p = page();
    ASSERT_EQ(p->sampleState(), QStringLiteral("ready"));
    EXPECT_EQ(p->sample()->sale.sale().id, id);
    EXPECT_TRUE(p->sample()->sale.voided());
    EXPECT_TRUE(paperText(*p).contains(QStringLiteral("Teh Botol")));
}

TEST_F(ReceiptPage, TheFooterIsSavedSixHundredMillisecondsAfterTheLastKey)
{
    auto p = page();
    const QString stamp = profile().hlc;
    p->setFooter(QStringLiteral("Terima"));
    timers.advance(400);
    // Restarts the 600 ms. Without that the first text would be saved 200 ms from here.
    p->setFooter(QStringLiteral("  Terima kasih  "));
    timers.advance(599);
    awaitStore(dao());
    // 999 ms after the first key and 599 after the second: still one short.
    EXPECT_EQ(profile().footer, std::nullopt);
    timers.advance(1);
    // The spaces at both ends are cut off before storing.
    ASSERT_TRUE(waitUntil([&] { return profile().footer == QStringLiteral("Terima kasih"); }));
    EXPECT_TRUE(waitUntil([&] { return syncs == 1; }));
    // A new stamp marks the row as changed.
    EXPECT_NE(profile().hlc, stamp);
    // The paper shows the stored footer.
    ASSERT_TRUE(waitUntil([&] { return p->paperController()->text().contains(QStringLiteral("Terima kasih")); }));

    // The same text again writes nothing; spaces only store no footer.
    p->setFooter(QStringLiteral("Terima kasih "));
    timers.advance(600);
    awaitStore(dao());
    EXPECT_EQ(syncs, 1);
    p->setFooter(QStringLiteral("   "));
    timers.advance(600);
    // Blank text is stored as no value, not as an empty string. Clearing the footer is a real
    // change and asks for a sync.
    ASSERT_TRUE(waitUntil([&] { return profile().footer == std::nullopt; }));
    EXPECT_TRUE(waitUntil([&] { return syncs == 2; }));
}

// Typed and the page closed at once: the footer is not lost.
TEST_F(ReceiptPage, ClosingThePageSavesAWaitingFooter)
{
    auto p = page();
    p->setFooter(QStringLiteral("Sampai jumpa"));
    // The save is still waiting for its 600 ms, which this test never lets pass.
    EXPECT_EQ(timers.pending(), 1);
    p->close();
    EXPECT_EQ(timers.pending(), 0);
    // Destroys the page before the write is checked: the write started by close() must finish
    // without it.
    p.reset();
    ASSERT_TRUE(waitUntil([&] { return profile().footer == QStringLiteral("Sampai jumpa"); }));
    EXPECT_TRUE(waitUntil([&] { return syncs == 1; }));
}

TEST_F(ReceiptPage, AFailedFooterWriteIsReportedAndTheTextStays)
{
    auto p = page();
    QSignalSpy said(p.get(), &ReceiptSettingsController::message);
    failWritesOf(QStringLiteral("store_profile"));
    p->setFooter(QStringLiteral("Terima kasih"));
    timers.advance(600);
    // The failure is told to the user through one message.
    ASSERT_TRUE(waitUntil([&] { return said.size() == 1; }));
    // The typed text is kept, so nothing has to be typed again.
    EXPECT_EQ(p->footer(), QStringLiteral("Terima kasih"));
    allowWritesOf(QStringLiteral("store_profile"));
}

TEST_F(ReceiptPage, PaperWidthAndAutomaticPrinting)
{
    auto p = page();
    // Nothing is stored yet, so the narrow width applies.
    EXPECT_EQ(p->columns(), 32);
    awaitFuture(p->setColumnsNow(48));
    EXPECT_EQ(entry("receiptColumns"), QStringLiteral("48"));
    ASSERT_TRUE(waitUntil([&] { return p->columns() == 48; }));
    // Any other stored value reads as 58 mm.
    awaitFuture(system().writeMeta(QStringLiteral("receiptColumns"), QStringLiteral("40")));
    // The entry was written past the page, which follows the database and needs no reload.
    ASSERT_TRUE(waitUntil([&] { return p->columns() == 32; }));

    EXPECT_FALSE(p->hasPrinter());
    // On by default, whether or not a printer has been chosen.
    EXPECT_TRUE(p->autoPrint());
    awaitFuture(p->setAutoPrintNow(false));
    EXPECT_EQ(entry("autoPrint"), QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([&] { return !p->autoPrint(); }));
    // Width and automatic printing live in the system database of this device, so changing them
    // asks for no sync.
    EXPECT_EQ(syncs, 0);
}

// The sample is drawn by the history's receipt paper and follows the
// width, the footer and the logo as they are edited here or elsewhere.
TEST_F(ReceiptPage, TheSamplePaperFollowsTheSettingsBeingEdited)
{
    auto p = page();
    ReceiptPaperController& paper = *p->paperController();
    // A copy, so that the expected text is built from the same sale throughout, while the page
    // goes on updating.
    const ReceiptSample sample = *p->sample();
    // Builds the text a real receipt would have. The profile is read at each call, so the same
    // lambda follows later footer changes.
    auto printed = [&](int columns) {
        return buildReceiptText(columns, sample.items, *strings, profile(), sample.sale.sale(), sample.sale.voided());
    };
    ASSERT_TRUE(waitUntil([&] { return paper.hasText(); }));
    EXPECT_EQ(paper.columns(), 32);
    EXPECT_EQ(paper.text(), printed(32));
    EXPECT_FALSE(paper.hasLogo());

    awaitFuture(p->setColumnsNow(48));
    // Waits for width and text together: the new width alone does not mean that the lines have
    // been laid out again.
    ASSERT_TRUE(waitUntil([&] { return paper.columns() == 48 && paper.text() == printed(48); }));

    p->setFooter(QStringLiteral("Terima kasih, datang lagi"));
    timers.advance(600);
    ASSERT_TRUE(waitUntil([&] { return paper.text().contains(QStringLiteral("Terima kasih, datang lagi")); }));
    EXPECT_EQ(paper.text(), printed(48));

    // Another till's footer, brought in by sync.
    saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), std::nullopt, QStringLiteral("Buka 24 jam"));
    ASSERT_TRUE(waitUntil([&] { return paper.text().contains(QStringLiteral("Buka 24 jam")); }));

    // A shop logo saved elsewhere appears; its removal takes it away.
    const auto logos = c.container->read(logoManagerProvider);
    // Goes through the logo manager, not the page, so the paper has to notice the change by
    // itself.
    awaitFuture(logos->save(LogoSlot::shop, StoredPhoto{png(QSize(120, 120), Qt::black), QStringLiteral("png")}));
    ASSERT_TRUE(waitUntil([&] { return paper.hasLogo(); }));
    awaitFuture(logos->remove(LogoSlot::shop));
    ASSERT_TRUE(waitUntil([&] { return !paper.hasLogo(); }));
}

// Writes that the page would otherwise drop silently: each failure shows
// the generic sentence, and the toggle and switch show the stored value.
TEST_F(ReceiptPage, FailedWritesAreReportedAndTheStoredValuesShow)
{
    auto p = page();
    QSignalSpy said(p.get(), &ReceiptSettingsController::message);
    // Runs a statement on the system database. The text is captured by value because the work may
    // run after the caller has moved on.
    auto systemSql = [&](const QString& statement) {
        awaitFuture(system().database().run([statement](Connection& conn) { conn.execute(statement); }));
    };
    // In SQLite a BEFORE INSERT trigger also fires for an upsert that ends as an update, so
    // existing entries are refused too.
    systemSql(QStringLiteral("CREATE TRIGGER fail_entries BEFORE INSERT ON system_entries "
                             "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    awaitFuture(p->setColumnsNow(48));
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), strings->errorGeneric());
    EXPECT_EQ(p->columns(), 32);
    // Set up after the first failure, so that it counts the signals of the switch alone.
    QSignalSpy redrawn(p.get(), &ReceiptSettingsController::changed);
    awaitFuture(p->setAutoPrintNow(false));
    ASSERT_EQ(said.size(), 2);
    // The value did not change, yet changed must be emitted: a switch already flipped on screen
    // goes back only if its binding is read again.
    EXPECT_GE(redrawn.size(), 1);
    EXPECT_TRUE(p->autoPrint());
    // Picking the logo below writes an entry, so the trigger has to go first.
    systemSql(QStringLiteral("DROP TRIGGER fail_entries"));

    // A receipt logo that cannot be removed stays, and says so.
    pickedPath = file(QStringLiteral("struk.png"), png(QSize(300, 90), Qt::darkGray));
    awaitFuture(p->pickLogoNow());
    ASSERT_FALSE(meta(QStringLiteral("receiptLogo")).value_or(QString()).isEmpty());
    // Set after the pick, which had to succeed; from here on the removal fails.
    failWritesOf(QStringLiteral("store_profile"));
    awaitFuture(p->removeLogoNow());
    ASSERT_EQ(said.size(), 3);
    EXPECT_EQ(said.at(2).at(0).toString(), strings->errorGeneric());
    // The entry in the system database survives although the refusal came from the store: a failed
    // removal leaves both sides as they were.
    EXPECT_FALSE(meta(QStringLiteral("receiptLogo")).value_or(QString()).isEmpty());
    // There is no shop logo to fall back to, so the label offers plain removal. With one it reads
    // "Pakai logo toko".
    EXPECT_EQ(p->removeLabel(), QStringLiteral("Hapus logo"));
    // A page left busy after the failure would block the next attempt.
    EXPECT_FALSE(p->busy());
    allowWritesOf(QStringLiteral("store_profile"));
}

TEST_F(ReceiptPage, TheLogoSlotFollowsPicksAndRemoval)
{
    auto p = page();
    EXPECT_EQ(p->logoDescription(), QStringLiteral("Tercetak abu-abu di atas nama toko. Tanpa logo, struk mulai dari nama."));
    EXPECT_EQ(p->pickLabel(), QStringLiteral("Tambah logo"));
    EXPECT_TRUE(p->removeLabel().isEmpty());

    const QByteArray shop = png(QSize(200, 100), Qt::black);
    awaitFuture(c.container->read(logoManagerProvider)->save(LogoSlot::shop, StoredPhoto{shop, QStringLiteral("png")}));
    // With a shop logo present, the button offers a separate logo for receipts.
    ASSERT_TRUE(waitUntil([&] { return p->pickLabel() == QStringLiteral("Pakai logo khusus"); }));
    // The paper draws the shop logo (200 × 100) as receipts print it.
    ASSERT_TRUE(waitUntil([&] { return std::abs(p->paperController()->logoAspect() - 0.5) < 0.01; }));

    pickedPath = file(QStringLiteral("struk.png"), png(QSize(300, 90), Qt::darkGray));
    awaitFuture(p->pickLogoNow());
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(p->logoDescription(), QStringLiteral("Struk memakai logo khusus. Logo toko tetap dipakai sebagai avatar."));
    EXPECT_EQ(p->removeLabel(), QStringLiteral("Pakai logo toko"));
    // The picked logo (300 × 90) at once.
    ASSERT_TRUE(waitUntil([&] { return std::abs(p->paperController()->logoAspect() - 0.3) < 0.01; }));

    QSignalSpy said(p.get(), &ReceiptSettingsController::message);
    // Begins like a PNG but holds no image, so decoding fails. The escape ends before the P, which
    // is not a hex digit.
    pickedPath = file(QStringLiteral("rusak.png"), QByteArray("\x89PNG rusak"));
    awaitFuture(p->pickLogoNow());
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), QStringLiteral("Foto tidak bisa dibuka. Coba lagi."));
    // Lets both databases finish, so that a wrongly stored logo would have reached the paper
    // before the next check.
    awaitStore(dao());
    awaitStore(system());
    EXPECT_NEAR(p->paperController()->logoAspect(), 0.3, 0.01);

    // Removes only the receipt logo; the paper goes back to the shop logo and its 0.5.
    awaitFuture(p->removeLogoNow());
    EXPECT_EQ(p->logoDescription(),
              QStringLiteral("Struk memakai logo toko. Unggah logo khusus bila logo toko kurang jelas saat dicetak."));
    ASSERT_TRUE(waitUntil([&] { return std::abs(p->paperController()->logoAspect() - 0.5) < 0.01; }));
    // Holds for a missing entry and for an empty one.
    EXPECT_FALSE(meta(QStringLiteral("receiptLogo")).value_or(QString()).size() > 0);
    EXPECT_EQ(syncs, 1); // removal leaves the key to the next sync run
}

TEST_F(ReceiptPage, TheTestPrintReachesACupsRawQueueIntact)
{
    CupsTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    CupsPrintSpooler cups(server.host(), server.port());
    // Must be set before page() calls services(), so that the page prints through CUPS.
    spooler = &cups;
    LoopbackPrinter printer;
    ASSERT_TRUE(server.addRawQueue(QStringLiteral("Kasir_POS80"),
                                   QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())))
        << server.error().toStdString();
    // Width, footer, logo and printer are stored before the page opens. For a CUPS queue the name
    // serves as the address too.
    awaitFuture(system().writePrinter(QStringLiteral("Kasir_POS80"), QStringLiteral("Kasir_POS80")));
    awaitFuture(system().writeMeta(QStringLiteral("receiptColumns"), QStringLiteral("48")));
    saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), std::nullopt,
                QStringLiteral("Terima kasih"));
    awaitFuture(c.container->read(logoManagerProvider)
                    ->save(LogoSlot::shop, StoredPhoto{png(QSize(240, 80), Qt::black), QStringLiteral("png")}));
    auto p = page();
    ASSERT_TRUE(waitUntil([&] { return p->hasPrinter(); }));
    // A footer still waiting for its save is not printed.
    p->setFooter(QStringLiteral("Belum tersimpan"));
    QSignalSpy said(p.get(), &ReceiptSettingsController::message);
    awaitFuture(p->testPrintNow());
    // Success is silent; a message would mean that something failed.
    EXPECT_EQ(said.size(), 0);

    const ReceiptSources sources = services().receipts();
    // The logo is prepared again for 48 columns, so that the expected bytes are made apart from
    // the page's own print.
    const auto logo = awaitFuture(loadReceiptLogo(sources, 48));
    ASSERT_TRUE(logo);
    const QString text = buildReceiptText(48, p->sample()->items, *strings, profile(), p->sample()->sale.sale(), false);
    // Guards the comparison below: the expected text must itself carry the stored footer.
    EXPECT_TRUE(text.contains(QStringLiteral("Terima kasih")));
    const auto job = printer.waitForJob(60s);
    ASSERT_TRUE(job) << server.logTail().toStdString();
    // A raw queue passes the data on unfiltered, so the bytes must match exactly. Hex keeps a
    // failure readable.
    EXPECT_EQ(job->toHex(), escPosBytes(text, logo->rasterBytes).toHex());

    // A printer that is gone: the printer's error sentence.
    awaitFuture(system().writePrinter(QStringLiteral("Kasir_Hilang"), QStringLiteral("Kasir_Hilang")));
    ASSERT_TRUE(waitUntil([&] { return p->hasPrinter(); }));
    // hasPrinter() was already true for the first printer, so it is this wait that gives the new
    // entry time to reach the page.
    awaitStore(system());
    awaitFuture(p->testPrintNow());
    ASSERT_EQ(said.size(), 1);
    EXPECT_FALSE(said.at(0).at(0).toString().isEmpty());
    // The unsaved footer is still waiting for its timer; close() writes it and leaves nothing
    // pending.
    p->close();
}

TEST_F(ReceiptPage, WithoutAProfileTheSampleIsEmpty)
{
    // The fixture's constructor has saved a profile, so the row is deleted before the controller
    // is built.
    sql(QStringLiteral("DELETE FROM store_profile"));
    auto p = std::make_unique<ReceiptSettingsController>(services(), host);
    ASSERT_TRUE(waitUntil([&] { return p->sampleState() != QStringLiteral("loading"); }));
    // A state of its own: without a shop there is no made-up sale either.
    EXPECT_EQ(p->sampleState(), QStringLiteral("empty"));
    awaitFuture(p->testPrintNow()); // does nothing
}

} // namespace

} // namespace varnoq::settingstest
