#include "FakePrintSpooler.h"
#include "HistoryShellStandIn.h"
#include "HistoryStore.h"
#include "ScreenDriver.h"
#include "StandIns.h"

#include "features/history/HistoryController.h"

#include <QBuffer>
#include <QQmlContext>
#include <QQuickItem>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace varnoq::testing {

namespace {

const char* kScene = "import \"qrc:/varnoq/features/history/qml\"\n"
                     "Item { HistoryScreen { anchors.fill: parent } }";

QByteArray logoPng()
{
    // Draws a checkerboard of black and white blocks, 10 pixels wide and 8 high, inside a white
    // margin. At (10, 8) the sum is 1 + 1, which is even and black; at (20, 8) it is 2 + 1, which
    // stays white.
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 8; y < 32; ++y)
        for (int x = 10; x < 110; ++x)
            if ((x / 10 + y / 8) % 2 == 0)
                image.setPixel(x, y, qRgb(0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A spooler that runs something while a document is being printed.
class BusySpooler : public FakePrintSpooler
{
public:
    std::function<void()> whilePrinting;
    std::unique_ptr<OpenPrinter> open(const QString& printerName) override
    {
        // The callback is taken out before it runs, so it fires for one print only. A print
        // started from inside it would find it empty and not call it again.
        if (auto during = std::exchange(whilePrinting, {}))
            during();
        return FakePrintSpooler::open(printerName);
    }
};

class HistoryScreenViewTest : public HistoryStore
{
protected:
    HistoryScreenViewTest()
    {
        spooler.installed = QStringList{QStringLiteral("POS-58")};
        // The shell calls this when the screen needs its controller, so each scene gets one of its
        // own, tied to the owner passed in.
        shell.makeHistory = [this](QObject* owner) {
            auto* history = new HistoryController(*_container, _strings, {}, owner);
            // Services are built anew on each call, but the trigger, gate and spooler in them are
            // the fixture's, so counts and printed documents carry on across scenes.
            history->setDetailServices([this](QObject*) {
                HistorySaleDetailController::Services services{_dao, trigger, gate, ReceiptSources{_dao, _system},
                                                               _strings, {}};
                services.receipts.spooler = &spooler;
                // The future is already finished, so the logo needs no file and no wait.
                services.receipts.logoBytes = [] { return QtFuture::makeReadyFuture(std::optional<QByteArray>(logoPng())); };
                return services;
            });
            return history;
        };
    }

    // Opens the screen and returns once it is at rest. Clicks go to positions, so an item still
    // moving could be missed.
    std::unique_ptr<QmlScene> open(QSize size)
    {
        auto scene = std::make_unique<QmlScene>();
        // Must come before load, because the QML looks up shell while it is being created.
        scene->engine().rootContext()->setContextProperty(QStringLiteral("shell"), &shell);
        EXPECT_TRUE(scene->load(QString::fromLatin1(kScene), size)) << scene->errors().toStdString();
        settleLists();
        EXPECT_TRUE(waitForStill(*scene));
        return scene;
    }

    // Null when the shell has made no history controller. The pointer belongs to the current
    // scene's run, so it is fetched anew on each use and not kept.
    HistoryController* history() { return qobject_cast<HistoryController*>(shell.made); }

    QString sellMinutesAgo(int minutes, qint64 price, const QString& staff = "Ani", const QString& item = "Kopi susu")
    {
        // Uses the real clock, because the screen compares sales with the actual current day when
        // it labels them.
        return sellAt(QDateTime::currentDateTimeUtc().addSecs(-60 * minutes), price, 1, "cash", staff, item);
    }

    // Drags the list upwards by hand, again and again; each drag lets the
    // list come to rest before the next.
    static void dragUp(QmlScene& scene, const QString& name, int times)
    {
        QQuickItem* item = itemNamed(scene, name);
        // Both ends stay 20 pixels inside the list, so the press and the release land on it and
        // not on its neighbours.
        const QPointF top = item->mapToScene(QPointF(item->width() / 2, 20));
        const QPointF bottom = item->mapToScene(QPointF(item->width() / 2, item->height() - 20));
        for (int i = 0; i < times; ++i) {
            QTest::mousePress(scene.window(), Qt::LeftButton, Qt::NoModifier, bottom.toPoint());
            // The path is cut into ten moves, 16 ms apart, because a single jump from press to
            // release would hardly count as a drag.
            for (int step = 1; step <= 10; ++step) {
                const QPointF at = bottom + (top - bottom) * (step / 10.0);
                QTest::mouseMove(scene.window(), at.toPoint(), 16);
            }
            // The pause before the release is the gesture itself: a slow drag, no fling.
            QTest::mouseRelease(scene.window(), Qt::LeftButton, Qt::NoModifier, top.toPoint(), 300);
            EXPECT_TRUE(waitFor([&] { return !item->property("moving").toBool(); }));
        }
        EXPECT_TRUE(waitForStill(scene));
    }

    HistoryShellStandIn shell;
    std::shared_ptr<CountingTrigger> trigger = std::make_shared<CountingTrigger>();
    std::shared_ptr<AnsweringGate> gate = std::make_shared<AnsweringGate>(true);
    BusySpooler spooler;
};

} // namespace

TEST_F(HistoryScreenViewTest, SearchShortcutsAndEmptyStates)
{
    for (const QSize size : screenSizes()) {
        // The filter lives in the container and not in the scene, so a search left by an earlier
        // size would otherwise hide sales here.
        _container->set(historyFilterProvider, SalesFilter{});
        auto scene = open(size);
        EXPECT_TRUE(itemNamed(*scene, "historyEmpty")->isVisible());
        screenshot(*scene, "history-empty-" + sizeTag(size));
        // The empty scene is dropped before the sales are stored, so the list is next opened with
        // both already present.
        scene.reset();

        const QString kept = sellMinutesAgo(30, 12000, "Budi", "Teh tarik");
        sellMinutesAgo(20, 8000);
        scene = open(size);
        ASSERT_TRUE(itemNamed(*scene, "historyList")->isVisible());

        // Ctrl+F reaches the search field, typing filters, Escape leaves it.
        pressKey(*scene, Qt::Key_Tab);
        QTest::keyClick(scene->window(), Qt::Key_F, Qt::ControlModifier);
        waitFor([&] { return itemNamed(*scene, "historySearch")->hasActiveFocus(); });
        EXPECT_TRUE(itemNamed(*scene, "historySearch")->hasActiveFocus());
        typeText(*scene, "budi");
        // Typing reaches the list through the query and then a database read, so both ends are
        // awaited. Of the two sales only the one by Budi matches, and the case of the letters does
        // not matter. The wait itself reports nothing; the checks after it name what failed.
        waitFor([&] {
            return history()->query() == "budi"
                && itemNamed(*scene, "historyCount")->property("text").toString() == "1 transaksi";
        });
        settleLists();
        EXPECT_EQ(history()->query(), "budi");
        EXPECT_EQ(itemNamed(*scene, "historyCount")->property("text").toString(), "1 transaksi");

        // The letters are added to the text already there, giving "budizz", which matches no sale.
        // This must show the no-match state and not the empty one, since sales do exist.
        typeText(*scene, "zz");
        EXPECT_TRUE(waitForShown(*scene, "historyNoMatch"));
        settleLists();
        EXPECT_TRUE(itemNamed(*scene, "historyNoMatch")->isVisible());
        screenshot(*scene, "history-no-match-" + sizeTag(size));
        ASSERT_TRUE(clickOn(*scene, "historyClearFilters"));
        waitForShown(*scene, "historyList");
        settleLists();
        // Clearing has to empty the field as well as the filter, or the text would no longer agree
        // with the list.
        EXPECT_EQ(itemNamed(*scene, "historySearch")->property("text").toString(), "");
        EXPECT_TRUE(itemNamed(*scene, "historyList")->isVisible());
        (void)kept;
        scene.reset();
        // The next size begins with the empty state again, so no sale may remain. The lines are
        // deleted before the sales they refer to.
        awaitUi(_db.run([](Connection& c) { c.execute("DELETE FROM sale_items"); c.execute("DELETE FROM sales"); }));
    }
}

TEST_F(HistoryScreenViewTest, AFailingListShowsTheErrorState)
{
    // Renaming a table the list query reads makes that query fail in earnest, with no fake needed.
    // The name is put back at the end.
    awaitUi(_db.run([](Connection& c) { c.execute("ALTER TABLE sale_voids RENAME TO sale_voids_gone"); }));
    for (const QSize size : screenSizes()) {
        auto scene = open(size);
        waitForShown(*scene, "historyError");
        EXPECT_TRUE(itemNamed(*scene, "historyError")->isVisible());
        screenshot(*scene, "history-error-" + sizeTag(size));
    }
    awaitUi(_db.run([](Connection& c) { c.execute("ALTER TABLE sale_voids_gone RENAME TO sale_voids"); }));
}

TEST_F(HistoryScreenViewTest, OpeningVoidingAndReprintingASale)
{
    awaitUi(_system.writePrinter(QStringLiteral("POS-58"), QStringLiteral("POS-58")));
    const QString voided = sellMinutesAgo(90, 7000, "Budi", "Es teh");
    voidSale(voided, "Pelanggan batal");
    // Going back 26 hours always lands on an earlier calendar day, even when a day has 25 hours,
    // so the list has more than one day to show.
    sellMinutesAgo(60 * 26, 15000, "Ani", "Nasi goreng");
    for (const QSize size : screenSizes()) {
        const bool wide = size.width() >= 1024;
        // A new sale for each size, since the previous one ends up voided. It is the newest, which
        // puts it in row 0.
        const QString target = sellMinutesAgo(10, 25000, "Citra", "Kopi susu");
        auto scene = open(size);
        screenshot(*scene, "history-list-" + sizeTag(size));

        ASSERT_TRUE(clickOn(*scene, "historySale0"));
        ASSERT_TRUE(waitForShown(*scene, "saleReceiptButton"));
        // From 1024 pixels the detail opens in a pane beside the list and the sale stays selected;
        // below that it opens as a sheet over the list.
        if (wide) {
            EXPECT_EQ(history()->selectedId(), target);
            EXPECT_FALSE(itemNamed(*scene, "historyPaneEmpty")->isVisible());
            screenshot(*scene, "history-pane-" + sizeTag(size));
        } else {
            screenshot(*scene, "history-sheet-" + sizeTag(size));
        }

        // The receipt, printed twice in a row: one document.
        ASSERT_TRUE(clickOn(*scene, "saleReceiptButton"));
        waitForShown(*scene, "receiptText");
        screenshot(*scene, "history-receipt-32-" + sizeTag(size));
        // The spooler keeps the documents of earlier sizes, so the check counts from here.
        const int printedBefore = int(spooler.printed.size());
        QQuickItem* print = itemNamed(*scene, "receiptPrint");
        ASSERT_TRUE(print && print->isVisible());
        // Worked out beforehand because the callback clicks the same point in the middle of the
        // first print, with a plain mouse click that goes out even when the button is disabled.
        const QPoint centre = print->mapToScene(QPointF(print->width() / 2, print->height() / 2)).toPoint();
        // Pressed again while the first print is under way: nothing more goes out.
        spooler.whilePrinting = [&] {
            EXPECT_FALSE(print->isEnabled());
            QTest::mouseClick(scene->window(), Qt::LeftButton, Qt::NoModifier, centre);
        };
        QTest::mouseClick(scene->window(), Qt::LeftButton, Qt::NoModifier, centre);
        // The print has ended once the button takes presses again.
        waitFor([&] { return spooler.printed.size() > printedBefore && print->isEnabled(); });
        EXPECT_EQ(int(spooler.printed.size()), printedBefore + 1);
        ASSERT_TRUE(clickOn(*scene, "receiptBack"));
        // The receipt may be destroyed or merely hidden on the way back, and either counts as
        // gone. The void button underneath can be clicked only after that.
        waitFor([&] { return !itemNamed(*scene, "receiptText") || !itemNamed(*scene, "receiptText")->isVisible(); });
        ASSERT_TRUE(waitForShown(*scene, "saleVoidButton"));

        // Void: gate, reason, confirm.
        ASSERT_TRUE(clickOn(*scene, "saleVoidButton"));
        waitForShown(*scene, "voidConfirm");
        QQuickItem* confirm = itemNamed(*scene, "voidConfirm");
        ASSERT_TRUE(confirm);
        EXPECT_FALSE(confirm->isEnabled());
        // The blanks stay in the field, so the text confirmed later is "   salah input". The
        // stored reason must come back without them.
        typeText(*scene, "   ");
        EXPECT_FALSE(confirm->isEnabled());
        screenshot(*scene, "history-void-dialog-" + sizeTag(size));
        typeText(*scene, "salah input");
        EXPECT_TRUE(confirm->isEnabled());
        ASSERT_TRUE(clickOn(*scene, "voidConfirm"));
        // The dialog answers before the write is known to be finished, so the database itself is
        // polled.
        waitFor([&] { return awaitUi(_dao.saleView(target))->voided(); });
        EXPECT_TRUE(awaitUi(_dao.saleView(target))->voided());
        EXPECT_EQ(awaitUi(_dao.saleView(target))->voidReason(), "salah input");
        // In the wide layout the pane closes by clearing the selection, which arrives after the
        // void has been stored.
        if (wide)
            waitFor([&] { return history()->selectedId().isEmpty(); });
        waitFor([&] { return !itemNamed(*scene, "voidConfirm") || !itemNamed(*scene, "voidConfirm")->isVisible(); });
        settleLists();
        EXPECT_TRUE(waitForStill(*scene));
        if (wide) {
            EXPECT_EQ(history()->selectedId(), "");
        }

        // Escape clears a selection in the wide layout.
        if (wide) {
            ASSERT_TRUE(clickOn(*scene, "historySale1"));
            EXPECT_FALSE(history()->selectedId().isEmpty());
            QTest::keyClick(scene->window(), Qt::Key_Escape);
            waitFor([&] { return history()->selectedId().isEmpty(); });
            EXPECT_EQ(history()->selectedId(), "");
        }
    }
}

TEST_F(HistoryScreenViewTest, TheReceiptAtFortyEightColumnsWithALogo)
{
    // The width is stored before a scene opens, so the receipt is laid out with it from the start.
    awaitUi(_system.writeMeta(QStringLiteral("receiptColumns"), QStringLiteral("48")));
    sellMinutesAgo(10, 25000, "Citra", "Kopi susu gula aren");
    for (const QSize size : screenSizes()) {
        auto scene = open(size);
        ASSERT_TRUE(clickOn(*scene, "historySale0"));
        ASSERT_TRUE(waitForShown(*scene, "saleReceiptButton"));
        ASSERT_TRUE(clickOn(*scene, "saleReceiptButton"));
        waitForShown(*scene, "receiptText");
        EXPECT_TRUE(itemNamed(*scene, "receiptLogo")->isVisible());
        screenshot(*scene, "history-receipt-48-" + sizeTag(size));
    }
}

TEST_F(HistoryScreenViewTest, DaySheetCalendarAndScrollingToLoadMore)
{
    // One sale more than the first 100 shown, so that reaching the end of the list has something
    // further to load.
    for (int i = 0; i < 101; ++i)
        sellMinutesAgo(5 + i, 1000 + i);
    for (const QSize size : screenSizes()) {
        _container->set(historyFilterProvider, SalesFilter{});
        auto scene = open(size);
        EXPECT_EQ(history()->limit(), 100);
        // Thirty drags are meant to reach the end at every size. The limit then grows by a whole
        // step to 200, although only one more sale exists.
        dragUp(*scene, "historyList", 30);
        waitFor([&] { return history()->limit() == 200; });
        settleLists();
        EXPECT_EQ(history()->limit(), 200);

        ASSERT_TRUE(clickOn(*scene, "historyDayButton"));
        ASSERT_TRUE(waitForShown(*scene, "historyDayRow1"));
        screenshot(*scene, "history-day-sheet-" + sizeTag(size));
        ASSERT_TRUE(clickOn(*scene, "historyDayRow1")); // today
        // The label follows the choice first and the sheet slides away after it. Both are awaited,
        // or the next click could hit the closing sheet.
        waitFor([&] { return itemNamed(*scene, "historyDayLabel")->property("text").toString() == "Hari ini"; });
        waitFor([&] { return !itemNamed(*scene, "historyDayRow1") || !itemNamed(*scene, "historyDayRow1")->isVisible(); });
        EXPECT_TRUE(waitForStill(*scene));
        EXPECT_EQ(itemNamed(*scene, "historyDayLabel")->property("text").toString(), "Hari ini");
        EXPECT_TRUE(history()->day().has_value());

        ASSERT_TRUE(clickOn(*scene, "historyDayButton"));
        ASSERT_TRUE(waitForShown(*scene, "historyDayRow8"));
        ASSERT_TRUE(clickOn(*scene, "historyDayRow8")); // "Pilih tanggal"
        ASSERT_TRUE(waitForShown(*scene, "calendarBack"));
        screenshot(*scene, "history-calendar-" + sizeTag(size));
        ASSERT_TRUE(clickOn(*scene, "calendarBack"));
        ASSERT_TRUE(waitForStill(*scene));
        // The month slides in; a click that lands while it still moves picks
        // no day, and the person clicks again.
        const auto pickedTenth = [&] { return history()->day().has_value() && history()->day()->date().day() == 10; };
        // The condition is tested before each click, so once the tenth is taken the calendar is
        // not clicked again.
        waitFor([&] {
            if (!pickedTenth())
                clickOn(*scene, "calendarDay10");
            return pickedTenth();
        });
        EXPECT_TRUE(waitForStill(*scene));
        ASSERT_TRUE(history()->day().has_value());
        EXPECT_EQ(history()->day()->date().day(), 10);
        // One step back from the current month: with today in March, the day picked is 10
        // February.
        EXPECT_EQ(history()->day()->date().month(), QDate::currentDate().addMonths(-1).month());

        ASSERT_TRUE(clickOn(*scene, "historyDayButton"));
        ASSERT_TRUE(waitForShown(*scene, "historyDayRow0"));
        ASSERT_TRUE(clickOn(*scene, "historyDayRow0")); // all days
        waitFor([&] { return !history()->day().has_value(); });
        EXPECT_FALSE(history()->day().has_value());
    }
}

} // namespace varnoq::testing

namespace varnoq::testing {

namespace {

// The visible texts under an item that hold `part`.
QStringList visibleTextsWith(QQuickItem* item, const QString& part)
{
    // A hidden item ends the search for its whole branch, so texts inside closed sheets are not
    // reported. A null item gives an empty list.
    if (!item || !item->isVisible())
        return {};
    QStringList found;
    // Compares the class by name, which avoids including Qt's private header for the text item.
    if (item->inherits("QQuickText") && item->property("text").toString().contains(part))
        found << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
        found << visibleTextsWith(child, part);
    return found;
}

} // namespace

// Sales stored before the amount bound (or pulled from a faulty peer): a
// day's totals and a sale's units past 64 bits. The list stands; those
// figures alone read "Tidak terbaca".
TEST_F(HistoryScreenViewTest, SumsPast64BitsReadUnreadableAloneInTheList)
{
    // Two sales a minute apart share a day heading, so the heading has a sum of its own to
    // overflow beside those of the rows.
    for (int i = 0; i < 2; ++i) {
        const QString id = QStringLiteral("old%1").arg(i);
        insertSalePast64Bits(id, QDateTime::currentDateTimeUtc().addSecs(-60 * (10 + i)));
    }
    for (const QSize size : screenSizes()) {
        auto scene = open(size);
        ASSERT_TRUE(waitForShown(*scene, "historyList"));
        // The error item may not have been created at all, so it is tested for null before its
        // visibility is read.
        EXPECT_FALSE(itemNamed(*scene, "historyError") && itemNamed(*scene, "historyError")->isVisible());
        const QStringList unreadable = visibleTextsWith(scene->root(), QStringLiteral("Tidak terbaca"));
        // The list's contains compares whole strings, so the count of two sales must still stand
        // beside the unreadable total. The rows likewise keep their staff name and payment method,
        // once for each sale.
        EXPECT_TRUE(unreadable.contains(QStringLiteral("2 transaksi · Tidak terbaca"))) << unreadable.join('|').toStdString();
        EXPECT_EQ(unreadable.count(QStringLiteral("Ani · Tunai · Tidak terbaca")), 2) << unreadable.join('|').toStdString();
        screenshot(*scene, "history-unreadable-sums-" + sizeTag(size));
    }
}

} // namespace varnoq::testing
