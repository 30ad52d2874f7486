/*
 * Drives the payment screen as a cashier would, with clicks, key presses and a look at the
 * rendered picture, and checks the controller behind it. Each test loads the real QML view with a
 * controller of its own and then waits for items or values, since input, animations and the gate
 * take effect over several frames. Several tests repeat the run for each screen size and save
 * pictures. The define has to stand before the ZXing header, because it makes the decoded text a
 * UTF-8 std::string, which decodeQr returns.
 */
#define ZX_USE_UTF8
#include "CheckoutStore.h"
#include "ScreenDriver.h"
#include "StandIns.h"

#include "core/Tax.h"
#include "core/qris/QrisCode.h"
#include "features/checkout/PaymentController.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QQmlContext>
#include <QSignalSpy>

#include <ZXing/ReadBarcode.h>

namespace varnoq::testing {

namespace {

// The controller is found under the name "pay", which PaymentScene has to set before it loads this
// text.
const char* kPaymentScene = "import \"qrc:/varnoq/features/checkout/qml\"\n"
                            "Rectangle { color: Theme.colors.surface\n"
                            "  PaymentView { anchors.fill: parent; controller: pay } }";

// Loads the view over a fully prepared controller. Members are destroyed in reverse order, so the
// scene goes first and its bindings do not reach a controller that is already gone. Tests assert
// loaded before anything else, as a failed load leaves no items to click.
struct PaymentScene {
    PaymentScene(qint64 subtotal, QSize size, qint64 rateBp = 0, bool inclusive = true)
        : pay(&gate, lookupAppLocalizations(QStringLiteral("id")))
    {
        pay.setSubtotal(subtotal);
        pay.setTaxRateBp(rateBp);
        pay.setTaxInclusive(inclusive);
        scene.engine().rootContext()->setContextProperty(QStringLiteral("pay"), &pay);
        loaded = scene.load(QString::fromLatin1(kPaymentScene), size);
        if (loaded)
            waitForStill(scene);
    }
    AnsweringGate gate;
    PaymentController pay;
    QmlScene scene;
    bool loaded = false;
};

// Reads a QR code out of a picture, or gives nullopt when none can be read.
std::optional<std::string> decodeQr(const QImage& image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The view points into the pixels of gray, which must live until the read is done. The row
    // length in bytes is passed along because QImage pads rows to four bytes: a picture 101 pixels
    // wide has rows of 104.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    const auto result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return std::nullopt;
    return result.text();
}

} // namespace

// Checks that the screen's own keypad and the keyboard end in the same controller, and that a
// payment is completed once for one Return.
TEST(PaymentViewTest, TypedCashAndEnterCompleteOnceAndNotWhileBusy)
{
    PaymentScene s(50000, QSize(400, 800));
    ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
    QSignalSpy completed(&s.pay, &PaymentController::completed);
    ASSERT_TRUE(clickOn(s.scene, "key_5"));
    ASSERT_TRUE(clickOn(s.scene, "key_0"));
    ASSERT_TRUE(clickOn(s.scene, "key_000"));
    EXPECT_EQ(s.pay.tendered(), QStringLiteral("50000"));
    pressKey(s.scene, Qt::Key_Return);
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.at(0).at(1).toString(), QStringLiteral("cash"));
    EXPECT_EQ(completed.at(0).at(2).toLongLong(), 50000);

    s.pay.setBusy(true);
    // Gives the view a frame to take up the busy state before the input that has to be ignored.
    waitForFrame(s.scene);
    pressKey(s.scene, Qt::Key_Return);
    EXPECT_TRUE(clickOn(s.scene, "payButton"));
    // The result of the click is left open here; what counts is that the typed amount below stays
    // the same.
    clickOn(s.scene, "key_1");
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(s.pay.tendered(), QStringLiteral("50000"));

    // Typed keys reach the view without a click on it.
    s.pay.setBusy(false);
    // Backspace makes 5000 of 50000, and the 9 then makes 50009.
    pressKey(s.scene, Qt::Key_Backspace);
    pressKey(s.scene, Qt::Key_9);
    EXPECT_EQ(s.pay.tendered(), QStringLiteral("50009"));
}

// The first chip stands for the amount due with tax, 23500 + 2585 = 26085, and not for the
// subtotal.
TEST(PaymentViewTest, ExactCashChipAndScreenshots)
{
    for (const QSize size : screenSizes()) {
        PaymentScene s(23500, size, 1100, false);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        QSignalSpy completed(&s.pay, &PaymentController::completed);
        ASSERT_TRUE(clickOn(s.scene, "quickAmount0")); // "Uang pas"
        EXPECT_EQ(s.pay.paidValue(), s.pay.total());
        screenshot(s.scene, "payment-cash-quick-" + sizeTag(size));
        ASSERT_TRUE(clickOn(s.scene, "payButton"));
        ASSERT_EQ(completed.count(), 1);
        EXPECT_EQ(completed.at(0).at(2).toLongLong(), 26085);
    }
}

// Reads the code back from the rendered picture, so an item that is too small, cut off or drawn
// with another amount fails even when the payload in the controller is right.
TEST(PaymentViewTest, TheQrisCodeOnScreenCarriesTheAmountDue)
{
    for (const QSize size : screenSizes()) {
        PaymentScene s(42500, size, 1100, false);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        s.pay.setShop(QStringLiteral("IDR"), sampleQris());
        s.pay.setMethod(QStringLiteral("non_cash"));
        waitForShown(s.scene, "qrisCode");
        const QString path = screenshot(s.scene, "payment-qris-" + sizeTag(size));
        QQuickItem* code = itemNamed(s.scene, "qrisCode");
        ASSERT_TRUE(code && code->isVisible());
        // The item's own coordinates are turned into those of the window, which the grabbed
        // picture is cut by.
        const QRectF box = code->mapRectToScene(QRectF(0, 0, code->width(), code->height()));
        const QImage shot = s.scene.grab();
        // Eight more pixels on each side keep some of the light margin that a QR reader needs to
        // find the code.
        const auto text = decodeQr(shot.copy(box.toRect().adjusted(-8, -8, 8, 8)));
        ASSERT_TRUE(text) << path.toStdString();
        // The amount is worked out apart from the controller: 42500 plus 11 % of 4675 is 47175.
        EXPECT_EQ(QString::fromStdString(*text), QrisCode::parse(sampleQris())->withAmount(dueFor(42500, 1100, false)));
    }
}

TEST(PaymentViewTest, NonCashWithoutAUsableCodeShowsTheNote)
{
    for (const QSize size : screenSizes()) {
        PaymentScene s(42500, size);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        s.pay.setShop(QStringLiteral("USD"), sampleQris());
        // Where the tap lands decides which method it picks, so the next line sets the method
        // outright and the test does not depend on it.
        ASSERT_TRUE(clickOn(s.scene, "methodToggle")); // a tap on the toggle's centre
        s.pay.setMethod(QStringLiteral("non_cash"));
        waitForShown(s.scene, "nonCashTitle");
        EXPECT_TRUE(itemNamed(s.scene, "nonCashTitle")->isVisible());
        EXPECT_FALSE(itemNamed(s.scene, "qrisCode")->isVisible());
        screenshot(s.scene, "payment-noncash-note-" + sizeTag(size));
    }
}

// Follows a discount from the chip to the payment: 15 % of 12345 is 1851.75, cut down to 1851.
TEST(PaymentViewTest, FifteenPercentChipThenApply)
{
    PaymentScene s(12345, QSize(1280, 720));
    ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
    ASSERT_TRUE(clickOn(s.scene, "discountButton"));
    waitForShown(s.scene, "percent15");
    ASSERT_TRUE(clickOn(s.scene, "percent15"));
    screenshot(s.scene, "discount-sheet-15-1280x720");
    ASSERT_TRUE(clickOn(s.scene, "applyDiscount"));
    // The sheet hands its amount over some time after the click, so the value is awaited first and
    // then checked, which reports the actual number if it never came.
    waitFor([&] { return s.pay.discount() == 1851; });
    waitForStill(s.scene);
    EXPECT_EQ(s.pay.discount(), 1851);
    EXPECT_EQ(s.gate.asked.size(), 1);
    screenshot(s.scene, "payment-with-discount-1280x720");

    // A refused gate opens nothing.
    s.gate.answer = false;
    ASSERT_TRUE(clickOn(s.scene, "discountButton"));
    // The gate has answered and the window has come to rest.
    waitFor([&] { return s.gate.asked.size() == 2; });
    waitForStill(s.scene);
    // Checked after the window has come to rest, so a sheet opened by mistake would have had time
    // to appear.
    EXPECT_EQ(itemNamed(s.scene, "applyDiscount"), nullptr);
}

// 20000 is more than the subtotal of 12345, so the sheet shows its warning and locks the apply
// button. Closing it with Escape must leave the discount at zero.
TEST(PaymentViewTest, TheDiscountSheetRefusesTooMuch)
{
    for (const QSize size : screenSizes()) {
        PaymentScene s(12345, size);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        ASSERT_TRUE(clickOn(s.scene, "discountButton"));
        waitForShown(s.scene, "discountField");
        ASSERT_TRUE(clickOn(s.scene, "discountField"));
        typeText(s.scene, QStringLiteral("20000"));
        waitForShown(s.scene, "discountTooBig");
        ASSERT_NE(itemNamed(s.scene, "discountTooBig"), nullptr);
        EXPECT_TRUE(itemNamed(s.scene, "discountTooBig")->isVisible());
        EXPECT_FALSE(itemNamed(s.scene, "applyDiscount")->isEnabled());
        screenshot(s.scene, "discount-sheet-too-much-" + sizeTag(size));
        pressKey(s.scene, Qt::Key_Escape);
        // A closed sheet may be removed or just hidden, and either one counts as closed.
        waitFor([&] { return !itemNamed(s.scene, "applyDiscount") || !itemNamed(s.scene, "applyDiscount")->isVisible(); });
        waitForStill(s.scene);
        EXPECT_EQ(s.pay.discount(), 0);
    }
}

// A key the field refuses leaves the field bound to the controller: a chip
// chosen afterwards still shows its amount in the field.
TEST(PaymentViewTest, ARefusedKeyLeavesTheDiscountFieldFollowingTheController)
{
    for (const QSize size : screenSizes()) {
        // Names the screen size in each failure, since the same checks run for several sizes.
        SCOPED_TRACE(sizeTag(size).toStdString());
        PaymentScene s(12345, size);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        ASSERT_TRUE(clickOn(s.scene, "discountButton"));
        // The sheet may still be opening, so the click is tried again until it lands.
        ASSERT_TRUE(QTest::qWaitFor([&] { return clickOn(s.scene, "discountField"); }, 30000));
        typeText(s.scene, QStringLiteral("1a"));
        // Waits until both keys have been handled and the letter refused. Choosing the chip
        // earlier could let a late key change the amount it has just set.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return itemNamed(s.scene, "discountField")->property("text").toString() == QStringLiteral("1"); }, 30000));
        ASSERT_TRUE(clickOn(s.scene, "percent15"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return itemNamed(s.scene, "discountField")->property("text").toString() == QStringLiteral("1851"); },
            30000))
            << itemNamed(s.scene, "discountField")->property("text").toString().toStdString();
        // Return inside the sheet applies the amount, so the field and the controller are shown to
        // hold the same 1851.
        pressKey(s.scene, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.pay.discount() == 1851; }, 30000));
    }
}

} // namespace varnoq::testing
