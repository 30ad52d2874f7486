/*
 * Drives the dialogs around a sale through real QML scenes: the success view after payment, the
 * sheet for a free item and the question asked before stock goes below zero. The screen tests go
 * through the screen sizes in turn, loading a fresh scene for each, handing it a controller as a
 * context property and then sending keys and clicks; outcomes are read back from the controller,
 * the CheckoutFlow or a property of the scene's host item. The fixture's flow lives through all
 * sizes of a test, so what one pass leaves in it is what the next one starts from. Two plain tests
 * check the rules of the controllers without a scene.
 */
#include "CheckoutStore.h"
#include "FakePrintSpooler.h"
#include "ScreenDriver.h"

#include "data/db/schema/SystemDatabase.h"
#include "features/checkout/CheckoutFlow.h"
#include "features/checkout/CheckoutSuccessController.h"
#include "features/checkout/CustomItemSheetController.h"
#include "features/checkout/OversellQuestion.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QQmlContext>
#include <QSignalSpy>

namespace varnoq::testing {

namespace {

// Adds to the store fixture a system database, a flow and a print spooler that is a fake, so the
// success view can look for printers without a real one.
class CheckoutScreensTest : public CheckoutStore
{
protected:
    // The base is built first, so its _dir is there for system.db to be opened in.
    CheckoutScreensTest()
        : system(SystemDatabase(Database::open(_dir.filePath(QStringLiteral("system.db"))))),
          strings(lookupAppLocalizations(QStringLiteral("id"))), flow(_dao, &trigger, _clock)
    {
        // A printer is installed but no test picks it, which is the case where the print button
        // offers setup.
        fake.installed = QStringList{QStringLiteral("POS-80")};
        sources.spooler = &fake;
    }
    // Runs while `system` is still alive: the connection is closed and waited for before the
    // members and then the base are torn down.
    ~CheckoutScreensTest() override { system.database().connection()->close().waitForFinished(); }

    // Waits until both stores have run everything sent so far and what they
    // queued on the UI thread (live values) has run.
    void settleStores()
    {
        // One round is not enough: a callback run by awaitQueued() may send new work to either
        // store, and the second round waits for that work and for what it queues in turn.
        for (int round = 0; round < 2; ++round) {
            awaitUi(system.database().connection()->settled());
            awaitUi(_db.connection()->settled());
            awaitQueued();
        }
    }

    // Takes the cart already filled by the caller through payment and returns the controller of
    // the success view. The controller's callbacks hold `this`, so it must not outlive the
    // fixture.
    std::unique_ptr<CheckoutSuccessController> sell(const Payment& payment)
    {
        flow.startPayment();
        // Waiting here comes before lastSale() and lastPayment() are dereferenced below; they
        // describe the sale only once checkout has finished.
        awaitUi(flow.checkout(payment, std::nullopt, QStringLiteral("Ani")));
        auto view = std::make_unique<CheckoutSuccessController>(*flow.lastSale(), *flow.lastPayment(),
                                                                [this] { return flow.claimAutoPrint(); }, sources,
                                                                strings);
        // Leaving the view by key or by button ends here, and this is what puts the flow back to
        // the cart stage for the next size.
        view->onDone = [this] { flow.dismissSuccess(); };
        return view;
    }

    // The order of the members matters: `flow` takes the address of `trigger` and `sources` refers
    // to `system`, so both must be declared after what they use and are destroyed before it.
    SystemDao system;
    std::shared_ptr<const AppLocalizations> strings;
    CountingTrigger trigger;
    CheckoutFlow flow;
    FakePrintSpooler fake;
    ReceiptSources sources{_dao, system};
};

const char* kSuccessScene = "import \"qrc:/varnoq/features/checkout/qml\"\n"
                            "Rectangle { color: Theme.colors.surface\n"
                            "  CheckoutSuccessView { anchors.fill: parent; controller: success } }";

} // namespace

TEST_F(CheckoutScreensTest, SuccessOfAFoodAndBeverageCashSaleAndEnterLeaves)
{
    setProfile(QStringLiteral("fnb"), 1100, false);
    const auto rice = addProduct(QStringLiteral("p1"), QStringLiteral("Nasi goreng spesial"), 25000);
    const auto tea = addProduct(QStringLiteral("p2"), QStringLiteral("Es teh"), 5000);
    for (const QSize size : screenSizes()) {
        flow.add(rice);
        flow.add(tea);
        flow.setOrderType(OrderType::takeaway);
        flow.setNote(QStringLiteral("Tanpa sambal"));
        // Declared before the scene, so the scene goes first and its QML never holds a destroyed
        // controller.
        auto success = sell(Payment{0, "cash", 50000});
        QmlScene scene;
        // Set before load(), because the scene binds `controller: success` while it is being
        // created.
        scene.engine().rootContext()->setContextProperty(QStringLiteral("success"), success.get());
        ASSERT_TRUE(scene.load(QString::fromLatin1(kSuccessScene), size)) << scene.errors().toStdString();
        // The button text depends on what the stores answer, so it is read only after both have
        // settled.
        settleStores();
        EXPECT_TRUE(waitForStill(scene));
        // Expects the setup text although the spooler lists POS-80: an installed printer does not
        // count as a chosen one.
        EXPECT_EQ(itemNamed(scene, "printButton")->property("text").toString(), QStringLiteral("Atur printer"));
        EXPECT_FALSE(itemNamed(scene, "queueLabel")->property("text").toString().isEmpty());
        screenshot(scene, "success-cash-fnb-" + sizeTag(size));
        pressKey(scene, Qt::Key_Return);
        EXPECT_EQ(flow.stage(), CartStage::cart);
    }
}

TEST_F(CheckoutScreensTest, SuccessOfANonCashSale)
{
    setProfile(QStringLiteral("retail"), 1100, true);
    const auto soap = addProduct(QStringLiteral("p1"), QStringLiteral("Sabun mandi"), 12500);
    for (const QSize size : screenSizes()) {
        flow.add(soap);
        auto success = sell(Payment{0, "non_cash", 12500});
        QmlScene scene;
        scene.engine().rootContext()->setContextProperty(QStringLiteral("success"), success.get());
        ASSERT_TRUE(scene.load(QString::fromLatin1(kSuccessScene), size)) << scene.errors().toStdString();
        settleStores();
        EXPECT_TRUE(waitForStill(scene));
        screenshot(scene, "success-noncash-" + sizeTag(size));
        // Leaves by the button where the cash test leaves by Enter; both must end in the cart
        // stage.
        ASSERT_TRUE(clickOn(scene, "doneButton"));
        EXPECT_EQ(flow.stage(), CartStage::cart);
    }
}

TEST_F(CheckoutScreensTest, ATypedPriceAndEnterAddAFreeItem)
{
    for (const QSize size : screenSizes()) {
        CustomItemSheetController custom(strings);
        QmlScene scene;
        scene.engine().rootContext()->setContextProperty(QStringLiteral("custom"), &custom);
        // The result arrives through a promise, so the host keeps it in a property. `closed` is
        // separate because `result` starts as null and could not tell an open sheet from one
        // dismissed without a result.
        ASSERT_TRUE(scene.load(QStringLiteral(
                                   "import \"qrc:/varnoq/features/checkout/qml\"\n"
                                   "Rectangle { id: host; color: Theme.colors.surface; objectName: \"host\"\n"
                                   "  property var result: null\n"
                                   "  property bool closed: false\n"
                                   "  Component { id: sheet; CustomItemSheet {} }\n"
                                   "  Timer { running: true; interval: 10; onTriggered: Overlays.showAppSheet(host, sheet, { controller: custom })\n"
                                   "      .then(r => { host.result = r; host.closed = true; }) } }"),
                               size))
            << scene.errors().toStdString();
        ASSERT_TRUE(waitForShown(scene, "customAdd"));
        EXPECT_EQ(custom.name(), QStringLiteral("Item lain-lain"));
        // The seeded name alone is not enough to add the item; a price must be typed first.
        EXPECT_FALSE(itemNamed(scene, "customAdd")->isEnabled());
        ASSERT_TRUE(clickOn(scene, "customPrice"));
        // The letter is dropped and the digits around it stay: "15a000" becomes 15000.
        typeText(scene, QStringLiteral("15a000"));
        EXPECT_EQ(custom.priceText(), QStringLiteral("15000"));
        screenshot(scene, "custom-item-" + sizeTag(size));
        pressKey(scene, Qt::Key_Return);
        QObject* host = scene.find(QStringLiteral("host"));
        // The sheet closes some time after the key, so the test polls; the assertion after it is
        // what fails if the time runs out.
        waitFor([&] { return host->property("closed").toBool(); });
        ASSERT_TRUE(host->property("closed").toBool());
        const QVariantMap result = host->property("result").toMap();
        ASSERT_TRUE(flow.addCustom(result["name"].toString(), result["price"].toLongLong()));
    }
    // Two sizes give two lines: free items with the same name and price stay apart instead of
    // merging into one line of quantity 2.
    ASSERT_EQ(flow.draft().lines().size(), 2u);
    EXPECT_EQ(flow.draft().lines()[0].name(), QStringLiteral("Item lain-lain"));
    EXPECT_EQ(flow.draft().lines()[0].price(), 15000);
}

// A key the price field refuses leaves it bound to the controller: the
// clear button, which empties the controller's price, still empties the field.
TEST_F(CheckoutScreensTest, ARefusedKeyLeavesTheFreeItemPriceFollowingTheController)
{
    for (const QSize size : screenSizes()) {
        SCOPED_TRACE(sizeTag(size).toStdString());
        CustomItemSheetController custom(strings);
        QmlScene scene;
        scene.engine().rootContext()->setContextProperty(QStringLiteral("custom"), &custom);
        ASSERT_TRUE(scene.load(QStringLiteral(
                                   "import \"qrc:/varnoq/features/checkout/qml\"\n"
                                   "Rectangle { id: host; color: Theme.colors.surface\n"
                                   "  Component { id: sheet; CustomItemSheet {} }\n"
                                   "  Timer { running: true; interval: 10; onTriggered: Overlays.showAppSheet(host, sheet, { controller: custom }) } }"),
                               size))
            << scene.errors().toStdString();
        // The click itself is retried, since the timer opens the sheet only after the scene has
        // loaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return clickOn(scene, "customPrice"); }, 30000));
        typeText(scene, QStringLiteral("15a0"));
        // Looks the field up anew on every poll and reads what is displayed, not the controller's
        // value.
        const auto fieldText = [&] { return itemNamed(scene, "customPrice")->property("text").toString(); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return fieldText() == QStringLiteral("150"); }, 30000)) << fieldText().toStdString();
        ASSERT_TRUE(clickOn(scene, "customPriceClear"));
        EXPECT_EQ(custom.priceText(), QString());
        EXPECT_TRUE(QTest::qWaitFor([&] { return fieldText().isEmpty(); }, 30000)) << fieldText().toStdString();
        // Only the controller is touched here, so the field can show 2500 only if its binding
        // survived both the refused key and the clear button.
        custom.setPriceText(QStringLiteral("2500"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return fieldText() == QStringLiteral("2500"); }, 30000)) << fieldText().toStdString();
    }
}

TEST(CustomItemSheetTest, NameIsSeededOnceAndTrimmed)
{
    CustomItemSheetController custom(lookupAppLocalizations(QStringLiteral("id")));
    QSignalSpy submitted(&custom, &CustomItemSheetController::submitted);
    // The first seed() fills in the default name and returns true; a later one returns false and
    // keeps what was typed, spaces included.
    EXPECT_TRUE(custom.seed());
    custom.setName(QStringLiteral("  Es batu  "));
    EXPECT_FALSE(custom.seed());
    EXPECT_EQ(custom.name(), QStringLiteral("  Es batu  "));
    EXPECT_FALSE(custom.submit()); // no price
    custom.setPriceText(QStringLiteral("0"));
    EXPECT_FALSE(custom.submit());
    // Thirteen nines come out as twelve, the longest price the controller keeps.
    custom.setPriceText(QStringLiteral("9999999999999"));
    EXPECT_EQ(custom.priceText(), QStringLiteral("999999999999"));
    EXPECT_TRUE(custom.submit());
    // The two refused submits, without a price and with 0, emitted nothing. The name is trimmed
    // only in the signal, as name() still had its spaces above.
    ASSERT_EQ(submitted.count(), 1);
    EXPECT_EQ(submitted.at(0).at(0).toString(), QStringLiteral("Es batu"));
    // The price is still valid here, so it is the name of spaces alone that makes the item
    // invalid.
    custom.setName(QStringLiteral("   "));
    EXPECT_FALSE(custom.valid());
}

TEST(OversellQuestionTest, TellsWhatIsLeft)
{
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    EXPECT_EQ(OversellQuestion(0, QStringLiteral("Gula"), strings).body(),
              QStringLiteral("Gula tinggal 0. Stok akan tercatat minus."));
    EXPECT_EQ(OversellQuestion(-3, QStringLiteral("Gula"), strings).body(),
              QStringLiteral("Gula tinggal -3. Stok akan tercatat minus."));
    // The question is needed when the second number is not above the third: 2 against 2 asks, 3
    // against 2 does not. With false as the first argument it is never asked, whatever the
    // numbers, as 0 against 5 shows.
    EXPECT_TRUE(OversellQuestion::needed(true, 2, 2));
    EXPECT_TRUE(OversellQuestion::needed(true, -3, 0));
    EXPECT_FALSE(OversellQuestion::needed(true, 3, 2));
    EXPECT_FALSE(OversellQuestion::needed(false, 0, 5));
}

TEST(OversellDialogTest, EscapeAnswersNoAndTheConfirmButtonYes)
{
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    for (const QSize size : screenSizes()) {
        OversellQuestion question(0, QStringLiteral("Kopi susu gula aren"), strings);
        QmlScene scene;
        scene.engine().rootContext()->setContextProperty(QStringLiteral("question"), &question);
        // Each ask() creates a new dialog, which destroys itself once answered. The answers are
        // collected in order, so a dialog that answered twice would show up as an extra entry.
        ASSERT_TRUE(scene.load(QStringLiteral("import \"qrc:/varnoq/features/checkout/qml\"\n"
                                              "Rectangle { id: host; objectName: \"host\"; color: Theme.colors.surface\n"
                                              "  property var answers: []\n"
                                              "  function ask() { const d = dialog.createObject(host, { question: question });\n"
                                              "    d.answered.connect(a => { host.answers = host.answers.concat([a]); d.destroy() }); d.open() }\n"
                                              "  Component { id: dialog; OversellDialog {} }\n"
                                              "  Timer { running: true; interval: 10; onTriggered: host.ask() } }"),
                               size))
            << scene.errors().toStdString();
        ASSERT_TRUE(waitForShown(scene, "oversellConfirm"));
        screenshot(scene, "oversell-" + sizeTag(size));
        pressKey(scene, Qt::Key_Escape);
        QObject* host = scene.find(QStringLiteral("host"));
        waitFor([&] { return !host->property("answers").toList().isEmpty(); });
        // Lets the first dialog finish closing, so that a late second answer is caught below and
        // the next wait for oversellConfirm does not find the old button.
        waitForStill(scene);
        EXPECT_EQ(host->property("answers").toList(), QVariantList{false});
        // The timer fires once only, so the second dialog has to be asked for by hand.
        QMetaObject::invokeMethod(host, "ask");
        ASSERT_TRUE(waitForShown(scene, "oversellConfirm"));
        ASSERT_TRUE(clickOn(scene, "oversellConfirm"));
        waitFor([&] { return host->property("answers").toList().size() >= 2; });
        EXPECT_EQ(host->property("answers").toList(), (QVariantList{false, true}));
    }
}

} // namespace varnoq::testing
