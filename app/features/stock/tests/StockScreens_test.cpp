/*
 * Plays whole working sessions on the receiving and counting screens with simulated clicks and
 * keys, each screen once in a wide 1280x720 window and once in a narrow 400x800 one. A test makes
 * a controller on the fixture's store, shows its screen, builds a draft and then saves or discards
 * it. Results are read from the controller, the stock in the store and item properties, while
 * screenshots record the looks on the way. Saving and the history load take time, so the tests
 * wait for a condition before they read on.
 */
#include "ScreenDriver.h"
#include "StockFixture.h"

#include <QQmlContext>
#include <QQuickItem>

namespace varnoq::testing {
namespace {

// The first visible item whose `text` is the given one (snack-bar actions).
QQuickItem* itemWithText(QQuickItem* item, const QString& text)
{
    // The class check leaves out a label inside the button, which can carry the same text;
    // isVisible() is also false when a parent is hidden, so a hidden dialog's button is passed
    // over.
    if (item->isVisible() && item->property("text").toString() == text && item->inherits("QQuickAbstractButton"))
        return item;
    // Depth first in child order, so with two equal texts the earlier branch wins; no match gives
    // null, which clickItem() turns into a failure.
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = itemWithText(child, text))
            return found;
    return nullptr;
}

void clickItem(QmlScene& scene, QQuickItem* item)
{
    // Stops on null before the item is used; the failure is recorded, but only this helper
    // returns, not the calling test.
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    ASSERT_TRUE(scene.waitForStill());
}

// A wedge scanner: the code's keys quickly one after another, then Enter.
void scanBurst(QmlScene& scene, const QString& code)
{
    for (const QChar c : code)
        QTest::keyClick(scene.window(), c.toLatin1());
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(scene.waitForStill());
}

class StockScreensTest : public StockFixture
{
protected:
    void SetUp() override
    {
        // The stocks differ in kind: 4, below zero, 1 on an inactive product, and 0. The sums
        // expected in the tests start from these values.
        product(QStringLiteral("kopi"), QStringLiteral("Kopi Bubuk Robusta"), 15000, QStringLiteral("8991001"), true,
                4, true, 11000);
        product(QStringLiteral("gula"), QStringLiteral("Gula Pasir 1kg"), 18000, QStringLiteral("8991002"), true, -2);
        product(QStringLiteral("lama"), QStringLiteral("Teh Celup Lama"), 9000, QStringLiteral("8991003"), true, 1,
                false);
        product(QStringLiteral("susu"), QStringLiteral("Susu Kental Manis"), 12000, QStringLiteral("8991004"), true, 0);
    }

    // The page in an offscreen window, its `closed()` noted in `wasClosed`.
    template <class Page>
    std::unique_ptr<QmlScene> show(Page& page, const char* screen, QSize size)
    {
        // The scene only refers to `page`, so the tests declare the page first, which lets the
        // scene go before it.
        auto scene = std::make_unique<QmlScene>();
        scene->engine().rootContext()->setContextProperty(QStringLiteral("stockPage"), &page);
        const QString body = QStringLiteral("import \"qrc:/varnoq/features/stock/qml\"\n"
                                            "Item { id: host; objectName: \"host\"; property bool wasClosed: false\n"
                                            "  %1 { anchors.fill: parent; page: stockPage; onClosed: host.wasClosed = true } }")
                                 .arg(QString::fromLatin1(screen));
        if (!scene->load(body, size)) {
            ADD_FAILURE() << scene->errors().toStdString();
            return nullptr;
        }
        if (!scene->waitForStill())
            ADD_FAILURE() << "the page never stood still";
        return scene;
    }
    // `onClosed` sets the flag and nothing resets it, so it tells whether the page has asked to
    // close at any time so far.
    bool wasClosed(QmlScene& scene) { return scene.find(QStringLiteral("host"))->property("wasClosed").toBool(); }
};

TEST_F(StockScreensTest, ReceivingADeliveryByKeyboardMouseAndScanner)
{
    // `this->` is needed: the new variable `page` is already in scope in its own initializer and
    // hides the fixture's method.
    auto page = this->page<IncomingController>();
    auto scene = show(*page, "IncomingScreen", QSize(1280, 720));
    ASSERT_TRUE(scene);
    screenshot(*scene, "incoming-empty-1280x720");

    // Enter on a barcode in the search field adds the product and empties the field.
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockSearch")));
    typeText(*scene, QStringLiteral("8991001"));
    pressKey(*scene, Qt::Key_Return);
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("kopi")), 1);
    EXPECT_EQ(itemNamed(*scene, QStringLiteral("stockSearch"))->property("text").toString(), QString());

    // A search narrows the list; a tap on a tile adds one unit.
    typeText(*scene, QStringLiteral("gula"));
    EXPECT_EQ(page->productModel()->rowCount(), 1);
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockProduct_gula")));
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("gula")), 1);
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockClearSearch")));
    EXPECT_EQ(page->productModel()->rowCount(), 4);

    // A wedge scanner while no field has the focus: the archived product joins.
    scene->root()->forceActiveFocus();
    scanBurst(*scene, QStringLiteral("8991003"));
    scanBurst(*scene, QStringLiteral("8991003"));
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("lama")), 2);

    // Typing a quantity.
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("incomingQuantity_kopi")));
    // Selects the old quantity so that typing replaces it; the `x` is not taken into the number,
    // which leaves 12.
    QTest::keyClick(scene->window(), Qt::Key_A, Qt::ControlModifier);
    typeText(*scene, QStringLiteral("12x"));
    pressKey(*scene, Qt::Key_Return);
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("kopi")), 12);

    // The price sheet: a new selling price for sugar.
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("incomingPrice_gula")));
    ASSERT_TRUE(scene->waitForStill());
    screenshot(*scene, "incoming-price-sheet-1280x720");
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("priceField")));
    QTest::keyClick(scene->window(), Qt::Key_A, Qt::ControlModifier);
    typeText(*scene, QStringLiteral("19500"));
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("priceSave")));
    ASSERT_TRUE(scene->waitForStill());
    EXPECT_EQ(page->draft().priceOf(QStringLiteral("gula"))->price(), 19500);
    EXPECT_TRUE(itemNamed(*scene, QStringLiteral("incomingPriceReset_gula"))->isVisible());
    screenshot(*scene, "incoming-draft-1280x720");

    // Back with a draft asks first; "Batal" keeps the page.
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockBack")));
    ASSERT_TRUE(scene->waitForStill());
    screenshot(*scene, "incoming-discard-1280x720");
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("discardCancel")));
    ASSERT_TRUE(scene->waitForStill());
    EXPECT_FALSE(wasClosed(*scene));

    // Saving through the gate, then "Lihat riwayat" and a receipt's detail.
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("incomingSupplier")));
    typeText(*scene, QStringLiteral("CV Sumber"));
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockSave")));
    ASSERT_TRUE(settleUntil([&] { return page->draft().isEmpty() && !page->saving(); }));
    // Equality with a one-item list also shows that the gate was asked just once.
    EXPECT_EQ(gate->asked, QList<CashierPermission>{CashierPermission::stock});
    // The 4 from SetUp plus the 12 typed above give 16.
    EXPECT_EQ(stock(QStringLiteral("kopi")), 16);
    ASSERT_TRUE(scene->waitForStill());
    // The button is searched for from the window's content item, not from the page's root, so it
    // is found wherever in the window the snack bar is shown.
    clickItem(*scene, itemWithText(scene->window()->contentItem(), QStringLiteral("Lihat riwayat")));
    EXPECT_EQ(page->tab(), int(StockPageController::historyTab));
    ASSERT_TRUE(settleUntil([&] { return page->historyModel()->rowCount() == 2; }));
    ASSERT_TRUE(scene->waitForStill());
    // One save yields two history rows here, and the receipt to open is the second, at index 1;
    // its key also forms the item's name.
    const QString id = page->historyModel()->row(1).value("key").toString();
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockEntry_") + id));
    EXPECT_EQ(page->selectedId(), id);
    ASSERT_TRUE(scene->waitForStill());
    screenshot(*scene, "incoming-history-detail-1280x720");

    // Back with an empty draft closes at once.
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockBack")));
    EXPECT_TRUE(wasClosed(*scene));
}

TEST_F(StockScreensTest, ReceivingOnAPhoneUsesTheSlidingPanel)
{
    // The layout is told to the controller apart from the window size, so `false` and the 400 px
    // width have to go together.
    auto page = this->page<IncomingController>(false);
    auto scene = show(*page, "IncomingScreen", QSize(400, 800));
    ASSERT_TRUE(scene);
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockProduct_kopi")));
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockProduct_lama")));
    ASSERT_TRUE(scene->waitForStill());
    screenshot(*scene, "incoming-draft-400x800");
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockPanelHeader")));
    ASSERT_TRUE(scene->waitForStill());
    EXPECT_TRUE(page->panelOpen());
    screenshot(*scene, "incoming-panel-400x800");
    pressKey(*scene, Qt::Key_Escape);
    EXPECT_FALSE(page->panelOpen()) << "the first back collapses the panel";
    // With the panel down and two products in the draft, back now leads to the discard question.
    pressKey(*scene, Qt::Key_Escape);
    ASSERT_TRUE(scene->waitForStill());
    screenshot(*scene, "incoming-discard-400x800");
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("discardConfirm")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wasClosed(*scene); }, 30000));
}

TEST_F(StockScreensTest, CountingStockByKeyboardMouseAndScanner)
{
    auto page = this->page<OpnameController>();
    auto scene = show(*page, "OpnameScreen", QSize(1280, 720));
    ASSERT_TRUE(scene);
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockProduct_gula")));
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockProduct_kopi")));
    EXPECT_EQ(page->draft().countOf(QStringLiteral("gula")), 0) << "negative stock joins at 0";
    scene->root()->forceActiveFocus();
    scanBurst(*scene, QStringLiteral("8991004"));
    EXPECT_TRUE(page->draft().contains(QStringLiteral("susu")));

    ASSERT_TRUE(clickOn(*scene, QStringLiteral("opnameCount_kopi")));
    QTest::keyClick(scene->window(), Qt::Key_A, Qt::ControlModifier);
    typeText(*scene, QStringLiteral("7"));
    // Leaving the field with Tab takes over the number, where the receiving test uses Enter.
    pressKey(*scene, Qt::Key_Tab);
    EXPECT_EQ(page->draft().countOf(QStringLiteral("kopi")), 7);
    // Three products joined: kopi goes from 4 to 7 and gula from -2 to 0, while susu stays at 0,
    // hence two changes.
    EXPECT_EQ(page->draftSummary(), QStringLiteral("3 dihitung · 2 berubah"));
    ASSERT_TRUE(scene->waitForStill());
    screenshot(*scene, "opname-draft-1280x720");

    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockBack")));
    ASSERT_TRUE(scene->waitForStill());
    screenshot(*scene, "opname-discard-1280x720");
    // Escape in the question counts as a refusal, so the page stays open and the draft is still
    // there to save.
    pressKey(*scene, Qt::Key_Escape);
    ASSERT_TRUE(scene->waitForStill());
    EXPECT_FALSE(wasClosed(*scene));

    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockSave")));
    ASSERT_TRUE(settleUntil([&] { return page->draft().isEmpty() && !page->saving(); }));
    // Counting sets the stock to the counted number, in contrast to receiving, which adds to it: 4
    // becomes 7, not 11.
    EXPECT_EQ(stock(QStringLiteral("kopi")), 7);
    EXPECT_EQ(stock(QStringLiteral("gula")), 0);
    ASSERT_TRUE(scene->waitForStill());
    clickItem(*scene, itemWithText(scene->window()->contentItem(), QStringLiteral("Lihat riwayat")));
    ASSERT_TRUE(settleUntil([&] { return page->historyModel()->rowCount() == 2; }));
    ASSERT_TRUE(scene->waitForStill());
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockEntry_") + page->historyModel()->row(1).value("key").toString()));
    ASSERT_TRUE(scene->waitForStill());
    screenshot(*scene, "opname-history-detail-1280x720");
}

TEST_F(StockScreensTest, CountingOnAPhone)
{
    auto page = this->page<OpnameController>(false);
    auto scene = show(*page, "OpnameScreen", QSize(400, 800));
    ASSERT_TRUE(scene);
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockProduct_gula")));
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockProduct_susu")));
    ASSERT_TRUE(scene->waitForStill());
    screenshot(*scene, "opname-count-400x800");
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockPanelHeader")));
    ASSERT_TRUE(scene->waitForStill());
    screenshot(*scene, "opname-panel-400x800");
    // No number is typed here; gula's count of 0 against a stock of -2 is the change that is
    // saved.
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockSave")));
    ASSERT_TRUE(settleUntil([&] { return page->draft().isEmpty() && !page->saving(); }));
    page->setTab(StockPageController::historyTab);
    ASSERT_TRUE(settleUntil([&] { return page->historyModel()->rowCount() == 2; }));
    ASSERT_TRUE(scene->waitForStill());
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockEntry_") + page->historyModel()->row(1).value("key").toString()));
    ASSERT_TRUE(scene->waitForStill());
    // In the narrow layout a tapped entry opens without becoming the selected one, unlike the wide
    // page, where selectedId() takes its key.
    EXPECT_EQ(page->selectedId(), QString());
    screenshot(*scene, "opname-history-sheet-400x800");
}

} // namespace
} // namespace varnoq::testing
