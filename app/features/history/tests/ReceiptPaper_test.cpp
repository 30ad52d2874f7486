/*
 * Tests how a stored sale becomes the receipt paper on screen and the bytes sent to a printer. The
 * fixture records sales in a real store and hands the paper controller a logo source that each
 * test can swap. Rendering is asynchronous, so the tests wait for text, logo or released counts
 * before checking, and some hold a logo back on purpose to force an order of events. The last
 * tests drive the receipt view against a fake spooler and show a receipt that belongs to the
 * caller.
 */
#include "FakePrintSpooler.h"
#include "HistoryStore.h"

#include "core/printing/ReceiptPrinting.h"
#include "core/receipt/ReceiptLogoRaster.h"
#include "core/receipt/ReceiptText.h"
#include "features/history/ReceiptPaperController.h"
#include "features/history/ReceiptPaperMetrics.h"
#include "features/history/ReceiptViewController.h"
#include "features/history/SaleReceiptPrinting.h"

#include <QBuffer>
#include <QPromise>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace varnoq::testing {

namespace {

// Encodes a one-colour picture in memory, so no image file is needed and the chosen width can be
// told apart from the raster's width.
QByteArray pngOf(int width, int height, QColor colour = Qt::black)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class ReceiptPaperTest : public HistoryStore
{
protected:
    // The logo lambda reads storedLogo when it is called, so a test can change the logo after the
    // controller is built. Tests also override single entries of the returned copy.
    ReceiptPaperController::Services services()
    {
        ReceiptPaperController::Services s{_dao, _strings};
        s.storedLogoBytes = [this] { return QtFuture::makeReadyFuture(storedLogo); };
        s.raster = [](const QByteArray& bytes, int dots) { return receiptLogoRaster(bytes, dots); };
        return s;
    }
    // Dereferences the result unchecked: the id must be that of a stored sale.
    SaleView saleOf(const QString& id) { return *awaitUi(_dao.saleView(id)); }
    static void waitText(ReceiptPaperController& paper)
    {
        (void)QTest::qWaitFor([&] { return paper.hasText(); }, 30000);
    }

    // Unset means the store has no logo, which is not the same as set but empty bytes.
    std::optional<QByteArray> storedLogo;
};

} // namespace

TEST(ReceiptPaperMetricsTest, ScaleLimitsAndTheWorkedExample)
{
    // At full size 48 columns of 7.2 px print 345.6 px wide on 384 px paper. Wider space does not
    // enlarge it, and a width of 0 counts as full size. Narrower space scales everything alike,
    // down to half: 192 / 384 = 0.5 gives print 172.8, margin 7.68 and font 6, and a width of 100
    // gives the same. For 32 columns the full paper is 278.4 px and the floor 139.2 px.
    const struct {
        int columns;
        double width;
        double paper, print, margin, font;
    } cases[] = {
        {48, 384, 384, 345.6, 15.36, 12},
        {48, 1000, 384, 345.6, 15.36, 12},
        {48, 0, 384, 345.6, 15.36, 12},
        {48, 100, 192, 172.8, 7.68, 6},      // under 192 px the scale stays 0.3
        {48, 192, 192, 172.8, 7.68, 6},
        {32, 278.4, 278.4, 230.4, 19.2, 12},
        {32, 139.2, 139.2, 115.2, 9.6, 6},
        {32, 50, 139.2, 115.2, 9.6, 6},
    };
    for (const auto& c : cases) {
        const auto m = receiptPaperMetrics(c.columns, c.width, 7.2);
        EXPECT_NEAR(m.paperWidth, c.paper, 1e-9) << c.columns << " " << c.width;
        EXPECT_NEAR(m.printWidth, c.print, 1e-9) << c.columns << " " << c.width;
        EXPECT_NEAR(m.margin, c.margin, 1e-9) << c.columns << " " << c.width;
        EXPECT_NEAR(m.fontSize, c.font, 1e-9) << c.columns << " " << c.width;
    }
    // A column width of 0 must still give the full font size of 12.
    EXPECT_EQ(receiptPaperMetrics(48, 500, 0).fontSize, 12);
    // The kit's receipt font is there and fixed-pitch.
    EXPECT_GT(receiptColumnWidth(), 5.0);
    EXPECT_LT(receiptColumnWidth(), 9.0);
}

TEST_F(ReceiptPaperTest, RendersTheStoredReceiptAndLogoOrNoLogoForEmptyBytes)
{
    const SaleView sale = saleOf(sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 30), Qt::UTC), 15000));
    storedLogo = pngOf(60, 30);
    ReceiptPaperController paper(services());
    paper.render({sale, 48});
    waitText(paper);
    // The expected text is built afresh from the stored rows, so the test follows the receipt's
    // wording instead of repeating it.
    const auto items = awaitUi(_dao.saleItems(sale.sale().id));
    const auto profile = awaitUi(_dao.profileOnce());
    EXPECT_EQ(paper.text(), buildReceiptText(48, QList<SaleItemRow>(items.begin(), items.end()), *_strings, *profile,
                                             sale.sale(), false));
    ASSERT_TRUE(paper.hasLogo());
    // 48 columns are rastered 576 dots wide, 12 dots a column, whatever the source picture's
    // width; here it was 60.
    EXPECT_EQ(paper.logoImage()->width(), 576);
    EXPECT_TRUE(paper.ownsLogo());

    // An empty byte list: no logo, even with one stored; the old preview is released.
    ReceiptPaperController::RenderInput none{sale, 32};
    // Set but empty bytes override the stored logo. The first render left logoBytes out and so got
    // the stored one.
    none.logoBytes = QByteArray("");
    paper.render(none);
    (void)QTest::qWaitFor([&] { return !paper.hasLogo() && paper.released() > 0; }, 30000);
    // Lets queued work run, so that a second, mistaken release would show up in the count below.
    awaitQueued();
    EXPECT_FALSE(paper.hasLogo());
    EXPECT_EQ(paper.released(), 1);

    // The same input renders nothing again; a new footer does.
    const int generation = paper.generation();
    paper.render(none);
    // The generation is compared right after render returns, so a repeated input has to be
    // recognised inside the call itself.
    EXPECT_EQ(paper.generation(), generation);
    none.footer = QStringLiteral("Sampai jumpa");
    // The spy is attached before render, or a change signalled during the call would be missed.
    QSignalSpy shown(&paper, &ReceiptPaperController::changed);
    paper.render(none);
    EXPECT_EQ(paper.generation(), generation + 1);
    // The render finishes before the store closes under it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() >= 2; }, 30000));
}

TEST_F(ReceiptPaperTest, OnlyTheNewestRenderIsShownAndStaleLogosAreReleased)
{
    const SaleView sale = saleOf(sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 30), Qt::UTC), 15000));
    auto slow = std::make_shared<QPromise<std::optional<QByteArray>>>();
    // The first logo request gets this promise, which stays open until the test fills it. That
    // holds the first render back while the second one overtakes it.
    slow->start();
    int asked = 0;
    auto s = services();
    // The counter is captured by reference and the promise by value, so the promise lives as long
    // as the services that hand out its future.
    s.storedLogoBytes = [&, slow] {
        ++asked;
        if (asked == 1)
            return slow->future();
        return QtFuture::makeReadyFuture(std::optional<QByteArray>(pngOf(20, 20, Qt::white)));
    };
    ReceiptPaperController paper(s);
    paper.render({sale, 48});
    // The slow future goes to whichever request comes first. Without this wait the newer render
    // could ask first and be the one held back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, 30000));
    paper.render({sale, 32}); // newer
    waitText(paper);
    (void)QTest::qWaitFor([&] { return paper.hasLogo(); }, 30000);
    awaitQueued();
    EXPECT_EQ(paper.columns(), 32);
    ASSERT_TRUE(paper.hasLogo());
    // 32 columns × 12 dots = 384, so this is the second render's logo; the first would be 576
    // wide.
    EXPECT_EQ(paper.logoImage()->width(), 384);
    // The first render finishes late: its logo is dropped.
    slow->addResult(std::optional<QByteArray>(pngOf(60, 30)));
    // Completing the promise lets the overtaken render go on. It rasters a logo nobody will show,
    // which must be counted as released while the shown one stays.
    slow->finish();
    (void)QTest::qWaitFor([&] { return paper.released() == 1; }, 30000);
    EXPECT_EQ(paper.released(), 1);
    EXPECT_EQ(paper.logoImage()->width(), 384);

    // A logo that never comes: the common sentence after the wait.
    auto never = std::make_shared<QPromise<std::optional<QByteArray>>>();
    // The shared pointer keeps the promise alive. Destroying an unfinished promise would cancel
    // its future, and the test would no longer be about a logo that is merely late.
    never->start();
    auto s2 = services();
    s2.storedLogoBytes = [never] { return never->future(); };
    // Shortens the wait to 100 ms so the timeout is reached quickly.
    s2.bytesTimeoutMs = 100;
    ReceiptPaperController late(s2);
    late.render({sale, 32});
    waitText(late);
    EXPECT_EQ(late.text(), "Terjadi kesalahan. Coba lagi.");
}

TEST_F(ReceiptPaperTest, AStoreWithoutProfileShowsTheCommonSentenceInsteadOfWaiting)
{
    const SaleView sale = saleOf(sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 30), Qt::UTC), 15000));
    // Waits for the delete, so the row is gone before the controller reads the profile.
    _db.run([](Connection& c) { c.execute("DELETE FROM store_profile"); }).waitForFinished();
    ReceiptPaperController paper(services());
    paper.render({sale, 32});
    waitText(paper);
    EXPECT_EQ(paper.text(), "Terjadi kesalahan. Coba lagi.");

    // The receipt view says the same instead of "Store profile is missing".
    ReceiptViewController view(ReceiptSources{_dao, _system}, _strings, sale, std::nullopt);
    (void)QTest::qWaitFor([&] { return !view.message().isEmpty(); }, 30000);
    EXPECT_EQ(view.message(), "Terjadi kesalahan. Coba lagi.");
    EXPECT_FALSE(view.ready());
}

TEST_F(ReceiptPaperTest, ReprintGoesOutOnceAndPrinterFailuresShowTheirText)
{
    const SaleView sale = saleOf(sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 30), Qt::UTC), 15000));
    FakePrintSpooler spooler;
    spooler.installed = QStringList{QStringLiteral("POS-58")};
    ReceiptSources sources{_dao, _system};
    sources.spooler = &spooler;
    ReceiptViewController view(sources, _strings, sale, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.ready(); }, 30000));
    // An installed printer is not enough: the view has a printer once one is stored in the system
    // database, which the test does further down.
    EXPECT_FALSE(view.hasPrinter());
    view.print();
    EXPECT_EQ(view.message(), "Belum ada printer. Atur printer dulu.");

    awaitUi(_system.writePrinter(QStringLiteral("POS-58"), QStringLiteral("POS-58")));
    // The same view picks up the newly stored printer by itself; it is not rebuilt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasPrinter(); }, 30000));
    view.print();
    // The first print is still running here, so this one must be ignored. One printed document
    // below proves it.
    view.print(); // pressed twice while printing
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.printing(); }, 30000));
    EXPECT_EQ(view.message(), "");
    ASSERT_EQ(spooler.printed.size(), 1);
    // These sources were given no logo reader, so the expected bytes are the text alone.
    EXPECT_EQ(spooler.printed[0], escPosBytes(view.receipt()->text(*_strings)));

    // A printer that went away.
    spooler.installed.clear();
    // The stored choice still names POS-58, but the spooler no longer lists it. The attempt must
    // end with the printer's own message and add no document.
    view.print();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.printing(); }, 30000));
    EXPECT_EQ(view.message(), "Tidak bisa membuka printer. Pastikan printer menyala dan terpasang.");
    EXPECT_EQ(spooler.printed.size(), 1);
}

TEST_F(ReceiptPaperTest, AdoptShowsTheCallersReceiptWithoutOwningItsLogo)
{
    // Built without services, which is enough for adopt: text and logo are handed in ready-made
    // and nothing is loaded.
    ReceiptPaperController paper;
    QImage logo(384, 40, QImage::Format_Mono);
    logo.fill(0);
    paper.adopt(QStringLiteral("STRUK"), logo, 32);
    EXPECT_EQ(paper.text(), "STRUK");
    EXPECT_TRUE(paper.hasLogo());
    EXPECT_FALSE(paper.ownsLogo());
    paper.adopt(QStringLiteral("STRUK 2"), std::nullopt, 48);
    // Replacing the first logo does not count as a release, because that picture belonged to the
    // caller.
    EXPECT_EQ(paper.released(), 0);
    EXPECT_EQ(paper.columns(), 48);
}

} // namespace varnoq::testing
