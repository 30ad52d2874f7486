/*
 * Tests what follows a recorded sale: the receipt that prints by itself, the print button, and the
 * figures shown to the cashier. The fixture keeps the shop database and a second database with the
 * printer settings in one temporary folder, sells through a real CheckoutFlow, and builds the
 * success controller from that flow's last sale and payment. Writes to either database and the
 * printing itself reach the controller through the event loop, so the tests wait for a condition
 * or call settleView before they count prints.
 */
#include "CheckoutStore.h"
#include "CupsTestServer.h"
#include "FakePrintSpooler.h"
#include "LoopbackPrinter.h"
#include "StandIns.h"

#include "core/MoneyFormat.h"
#include "core/printing/CupsPrintSpooler.h"
#include "core/printing/ReceiptPrinting.h"
#include "data/db/schema/SystemDatabase.h"
#include "features/checkout/CheckoutFlow.h"
#include "features/checkout/CheckoutSuccessController.h"
#include "features/checkout/DiscountSheetController.h"
#include "features/checkout/PaymentController.h"
#include "features/history/SaleReceiptPrinting.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

namespace varnoq::testing {

namespace {

using namespace std::chrono_literals;

// Draws a pattern and encodes it as PNG in memory, so receipts carry a logo without an image file.
// Each call draws the same picture, which lets a test load the receipt a second time and compare
// its bytes with what was printed.
QByteArray logoPng()
{
    QImage image(120, 40, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    // Every second column from x = 10 to x = 108 is black over rows 8 to 31, so a lost or shifted
    // column would show in the raster bytes.
    for (int y = 8; y < 32; ++y)
        for (int x = 10; x < 110; x += 2)
            image.setPixelColor(x, y, Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Counts the documents opened on the spooler it wraps.
class CountingSpooler : public PrintSpooler
{
public:
    explicit CountingSpooler(PrintSpooler& inner) : _inner(inner) {}
    std::optional<QStringList> printerNames() override { return _inner.printerNames(); }
    std::unique_ptr<OpenPrinter> open(const QString& name) override
    {
        // Counted before the call is passed on, so an open that fails counts too: the number is of
        // attempts, not of finished prints.
        ++opened;
        return _inner.open(name);
    }
    int opened = 0;

private:
    // Held by reference, so the wrapped spooler has to outlive this one; the test declares it
    // first.
    PrintSpooler& _inner;
};

// Adds the success step to the store fixture: two products, a settings database, a fake spooler
// and the sources a receipt is made from. A test that needs another spooler replaces
// sources.spooler before it builds a view.
class CheckoutSuccessTest : public CheckoutStore
{
protected:
    // The base class is built first, so _dir, _dao and _clock are ready for the initialisers. The
    // flow takes the address of trigger, which is declared before it and therefore outlives it.
    CheckoutSuccessTest()
        : system(SystemDatabase(Database::open(_dir.filePath(QStringLiteral("system.db"))))),
          strings(lookupAppLocalizations(QStringLiteral("id"))), flow(_dao, &trigger, _clock)
    {
        tea = addProduct(QStringLiteral("p1"), QStringLiteral("Teh manis"), 5000);
        rice = addProduct(QStringLiteral("p2"), QStringLiteral("Nasi goreng"), 37500);
        fake.installed = QStringList{QStringLiteral("POS-80")};
        sources.dao = _dao;
        sources.system = system;
        sources.spooler = &fake;
        // The logo comes as a future that is already finished, so it adds no waiting of its own to
        // a print.
        sources.logoBytes = [] { return QtFuture::makeReadyFuture(std::optional<QByteArray>(logoPng())); };
    }
    // Waits for the settings connection to close here, because the base class removes the
    // temporary folder with its database file only after this destructor.
    ~CheckoutSuccessTest() override { system.database().connection()->close().waitForFinished(); }

    void choosePrinter(const QString& name) { awaitUi(system.writePrinter(name, name)); }

    // Sells the cart through the flow and gives the success controller.
    std::unique_ptr<CheckoutSuccessController> sell(const Payment& payment)
    {
        // The flow is moved to its payment stage before checkout, the same order the payment
        // screen follows.
        flow.startPayment();
        awaitUi(flow.checkout(payment, std::nullopt, QStringLiteral("Pemilik")));
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
        // gives a value.
        EXPECT_EQ(flow.stage(), CartStage::success);
        return successView();
    }
    std::unique_ptr<CheckoutSuccessController> successView()
    {
        // The right to print automatically is claimed from the flow and not held in the view. Two
        // views of one sale therefore ask the same flow, and the second one must not print again.
        // The lambdas capture the fixture, so a view must not outlive the test.
        auto view = std::make_unique<CheckoutSuccessController>(*flow.lastSale(), *flow.lastPayment(),
                                                                [this] { return flow.claimAutoPrint(); }, sources,
                                                                strings);
        view->onDone = [this] { flow.dismissSuccess(); };
        return view;
    }
    // Waits until the view has seen the printer, auto-print and pending
    // values that both stores hold now, has started any print they call for
    // (on the next turn of the event loop) and that print has ended.
    bool settleView(CheckoutSuccessController& view)
    {
        // Two rounds, because work started by the first round's queued calls and timer may go back
        // to a database; the second round waits for that as well. A single pass could report a
        // settled view just before its print begins.
        for (int round = 0; round < 2; ++round) {
            awaitUi(system.database().connection()->settled());
            awaitUi(_db.connection()->settled());
            awaitQueued();
            auto fired = std::make_shared<bool>(false);
            // A zero timer fires on a later turn of the event loop, after the queued calls awaited
            // above, which is when a print the view has called for gets started.
            QTimer::singleShot(0, QCoreApplication::instance(), [fired] { *fired = true; });
            if (!QTest::qWaitFor([&] { return *fired; }, 30000))
                return false;
        }
        // With every start behind it, a view that is not printing has finished. False means the
        // time ran out, so callers assert the result.
        return QTest::qWaitFor([&] { return !view.printing(); }, 30000);
    }
    static QStringList labels(const CheckoutSuccessController& view)
    {
        // Flattens each row to "label=value" in display order, so one list comparison checks
        // wording, amounts, order and the absence of extra rows.
        QStringList result;
        for (const auto& row : view.rows())
            result << row.toMap()["label"].toString() + "=" + row.toMap()["value"].toString();
        return result;
    }

    SystemDao system;
    std::shared_ptr<const AppLocalizations> strings;
    CountingTrigger trigger;
    CheckoutFlow flow;
    FakePrintSpooler fake;
    ReceiptSources sources{_dao, system};
    std::optional<StockedProduct> tea;
    std::optional<StockedProduct> rice;
};

} // namespace

// Two products, a 10 % discount, cash "Uang pas", automatic printing to a
// CUPS raw queue whose device is a network printer on the loopback.
TEST_F(CheckoutSuccessTest, ACashSalePrintsOnceToACupsQueueAndAgainOnDemand)
{
    CupsTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    CupsPrintSpooler cups(server.host(), server.port());
    CountingSpooler spooler(cups);
    // Set before the view is built, so its prints go through the counter to the CUPS queue instead
    // of the fake.
    sources.spooler = &spooler;
    auto first = std::make_unique<LoopbackPrinter>();
    ASSERT_TRUE(server.addRawQueue(QStringLiteral("Kasir_POS80"),
                                   QStringLiteral("socket://127.0.0.1:%1").arg(first->port())))
        << server.error().toStdString();
    choosePrinter(QStringLiteral("Kasir_POS80"));
    setProfile(QStringLiteral("retail"), 0, true);

    flow.add(*tea);
    flow.add(*rice);
    flow.startPayment();
    AnsweringGate gate;
    PaymentController pay(&gate, strings);
    // The discount goes through the real controllers: the cart is 5000 + 37500 = 42500, ten
    // percent is 4250, and 38250 is left to pay.
    pay.setSubtotal(flow.total());
    DiscountSheetController sheet(pay.discount(), pay.subtotal(), strings);
    sheet.choosePercent(10);
    pay.applyDiscount(sheet.applied());
    ASSERT_EQ(pay.discount(), 4250);
    pay.pickAmount(pay.quickAmounts().first()); // "Uang pas"
    QFuture<std::optional<SaleView>> recorded;
    // The future is kept outside the callback so the test can wait for the recorded sale after
    // confirm has returned.
    pay.onComplete = [&](const Payment& p) { recorded = flow.checkout(p, std::nullopt, QStringLiteral("Pemilik")); };
    pay.confirm();
    ASSERT_TRUE(awaitUi(recorded));
    ASSERT_EQ(flow.stage(), CartStage::success);
    EXPECT_EQ(flow.lastSale()->sale().total, 38250);

    auto view = successView();
    view->show();
    ASSERT_TRUE(settleView(*view));
    EXPECT_EQ(spooler.opened, 1);
    const auto receipt = awaitUi(loadSaleReceipt(sources, *flow.lastSale()));
    ASSERT_TRUE(receipt && receipt->logo());
    // The expected bytes are built from the same sale, text and logo raster that the view prints
    // from, so the comparison covers the whole path through the queue to the device.
    const QByteArray expected = escPosBytes(receipt->text(*strings), receipt->logo()->rasterBytes);
    const auto job = first->waitForJob(60s);
    ASSERT_TRUE(job) << server.logTail().toStdString();
    // Compared as hex so that a mismatch in binary printer data stays readable in the test output.
    EXPECT_EQ(job->toHex(), expected.toHex());
    std::printf("[ receipt ]\n%s\n", receipt->text(*strings).toUtf8().constData());

    // Shown again, or a new view of the same sale: nothing more prints.
    view->hide();
    view->show();
    auto again = successView();
    again->show();
    ASSERT_TRUE(settleView(*again));
    EXPECT_EQ(spooler.opened, 1);

    // "Cetak struk" prints again (the queue now leads to a fresh printer).
    LoopbackPrinter second;
    ASSERT_TRUE(server.addRawQueue(QStringLiteral("Kasir_POS80"),
                                   QStringLiteral("socket://127.0.0.1:%1").arg(second.port())));
    EXPECT_EQ(again->printLabel(), QStringLiteral("Cetak struk"));
    // The open is awaited before settleView, because the print may not have started when print()
    // returns, and a view that has not begun looks the same as one that has finished.
    again->print();
    (void)QTest::qWaitFor([&] { return spooler.opened == 2; }, 30000);
    ASSERT_TRUE(settleView(*again));
    const auto reprint = second.waitForJob(60s);
    ASSERT_TRUE(reprint) << server.logTail().toStdString();
    EXPECT_EQ(*reprint, expected);
}

// Automatic printing is switched off in the settings before the sale, so showing the view leaves
// the fake empty and the later count of one comes from the button alone.
TEST_F(CheckoutSuccessTest, AutoPrintOffPrintsOnlyOnDemand)
{
    setProfile(QStringLiteral("retail"), 0, true);
    choosePrinter(QStringLiteral("POS-80"));
    awaitUi(system.writeMeta(QStringLiteral("autoPrint"), QStringLiteral("0")));
    flow.add(*tea);
    auto view = sell(Payment{0, "cash", 5000});
    view->show();
    ASSERT_TRUE(settleView(*view));
    EXPECT_TRUE(fake.printed.isEmpty());
    view->print();
    (void)QTest::qWaitFor([&] { return fake.printed.size() == 1; }, 30000);
    ASSERT_TRUE(settleView(*view));
    EXPECT_EQ(fake.printed.size(), 1);
}

// The sale's automatic print stays open while no printer is known, so storing one later triggers
// it. Once that print is made, another change of the printer must not print the receipt again.
TEST_F(CheckoutSuccessTest, WithoutAPrinterTheButtonOpensTheChooserAndAChoicePrintsOnce)
{
    setProfile(QStringLiteral("retail"), 0, true);
    flow.add(*tea);
    auto view = sell(Payment{0, "cash", 5000});
    QSignalSpy chooser(view.get(), &CheckoutSuccessController::printerSheetRequested);
    view->show();
    ASSERT_TRUE(settleView(*view));
    EXPECT_EQ(view->printLabel(), QStringLiteral("Atur printer"));
    view->print();
    (void)QTest::qWaitFor([&] { return chooser.count() == 1; }, 30000);
    EXPECT_EQ(chooser.count(), 1);
    EXPECT_TRUE(fake.printed.isEmpty());

    choosePrinter(QStringLiteral("POS-80")); // what the chooser stores
    (void)QTest::qWaitFor([&] { return fake.printed.size() == 1; }, 30000);
    ASSERT_TRUE(settleView(*view));
    EXPECT_EQ(fake.printed.size(), 1);
    // Changes the stored name alone. The view sees a new printer value, but the count must stay at
    // one.
    awaitUi(system.writeMeta(QStringLiteral("printerName"), QStringLiteral("POS-80 baru")));
    ASSERT_TRUE(settleView(*view));
    EXPECT_EQ(fake.printed.size(), 1);
}

// "Gone" is not among the fake's installed printers, so the automatic print fails. One message
// must come out, and the button must be ready for another try with its usual label.
TEST_F(CheckoutSuccessTest, PrinterFailuresBecomeOneMessageAndTheButtonComesBack)
{
    setProfile(QStringLiteral("retail"), 0, true);
    choosePrinter(QStringLiteral("Gone"));
    flow.add(*tea);
    auto view = sell(Payment{0, "cash", 5000});
    QSignalSpy messages(view.get(), &CheckoutSuccessController::message);
    view->show();
    (void)QTest::qWaitFor([&] { return messages.count() == 1; }, 30000);
    ASSERT_TRUE(settleView(*view));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(),
              QStringLiteral("Tidak bisa membuka printer. Pastikan printer menyala dan terpasang."));
    EXPECT_FALSE(view->printing());
    EXPECT_EQ(view->printLabel(), QStringLiteral("Cetak struk"));
}

// The cart is 37500 + 5000 = 42500 and 50000 is paid, so 7500 goes back as change.
TEST_F(CheckoutSuccessTest, CashFiguresShowTheChange)
{
    setProfile(QStringLiteral("retail"), 0, true);
    flow.add(*rice);
    flow.add(*tea);
    auto view = sell(Payment{0, "cash", 50000});
    EXPECT_EQ(view->amountCaption(), QStringLiteral("Kembalian"));
    EXPECT_EQ(view->amountText(), money(7500));
    EXPECT_EQ(view->queueLabel(), QString());
    EXPECT_EQ(labels(*view), (QStringList{"Subtotal=" + money(42500), "Total=" + money(42500),
                                          "Dibayar=" + money(50000), "Metode=Tunai", "Kasir=Pemilik"}));
    view->show();
    (void)QTest::qWaitFor([&] { return view->footerText().contains(QStringLiteral("menunggu")); }, 30000);
    EXPECT_EQ(view->footerText(), QStringLiteral("Tersimpan di perangkat ini · menunggu sinkronisasi"));
    // Marks the sale as synced behind the view's back. The footer has to follow the table by
    // itself, while the amounts stay as they were.
    _db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE sales SET synced = 1")); }).waitForFinished();
    (void)QTest::qWaitFor([&] { return !view->footerText().contains(QStringLiteral("menunggu")); }, 30000);
    EXPECT_EQ(view->footerText(), QStringLiteral("Tersimpan di perangkat ini"));
    EXPECT_EQ(view->amountText(), money(7500));

    view->done();
    EXPECT_EQ(flow.stage(), CartStage::cart);
}

// 1100 basis points are 11 %, added on top: 100000 + 11000 = 111000. Without cash there is no
// change, so the large amount is the total and the rows leave out both the total and the sum paid.
TEST_F(CheckoutSuccessTest, FoodAndBeverageSaleWithAddedTaxAndQueueNumber)
{
    setProfile(QStringLiteral("fnb"), 1100, false);
    const auto coffee = addProduct(QStringLiteral("p3"), QStringLiteral("Kopi"), 100000);
    flow.add(coffee);
    flow.setOrderType(OrderType::takeaway);
    flow.setNote(QStringLiteral("Gula sedikit"));
    auto view = sell(Payment{0, "non_cash", 111000});
    EXPECT_FALSE(view->queueLabel().isEmpty());
    EXPECT_EQ(view->amountCaption(), QStringLiteral("Total"));
    EXPECT_EQ(view->amountText(), money(111000));
    EXPECT_EQ(labels(*view), (QStringList{"Subtotal=" + money(100000), "PPN 11%=" + money(11000),
                                          "Metode=Non-tunai", "Kasir=Pemilik", "Tipe pesanan=Bungkus"}));
    EXPECT_EQ(view->note(), QStringLiteral("Gula sedikit"));
}

// Tax inside the price is worked out from the discounted amount: 90000 × 1100 / 11100 = 8918.9,
// shown as 8919. The total stays 90000, since the tax is already in it.
TEST_F(CheckoutSuccessTest, IncludedTaxAndDiscountRows)
{
    setProfile(QStringLiteral("retail"), 1100, true);
    const auto coffee = addProduct(QStringLiteral("p3"), QStringLiteral("Kopi"), 100000);
    flow.add(coffee);
    auto view = sell(Payment{10000, "cash", 90000});
    EXPECT_EQ(labels(*view),
              (QStringList{"Subtotal=" + money(100000), QStringLiteral("Diskon=- ") + money(10000),
                           "Total=" + money(90000), "Dibayar=" + money(90000),
                           "PPN 11% (termasuk)=" + money(8919), "Metode=Tunai", "Kasir=Pemilik"}));
}

} // namespace varnoq::testing
