/*
 * Drives the checkout's QML with mouse clicks and key presses, then checks what it shows against
 * what the controller and the store hold. A test saves its settings and products first, then loads
 * a scene whose `shell` context property hands the QML the fixture's controller, so a test can
 * read or steer the same state the screen shows. Rows, animations and focus arrive through the
 * event loop, which is why steps wait for a condition before they act. Tests that run over several
 * sizes make a new controller and a new scene for each, on the one store.
 */
#include "CheckoutScreenFixture.h"
#include "FakePrintSpooler.h"
#include "QmlScene.h"
#include "QmlWarnings.h"
#include "ScreenDriver.h"

#include "container/Providers.h"
#include "data/db/engine/Connection.h"
#include "features/checkout/CartLineModel.h"
#include "features/checkout/CheckoutCatalogue.h"
#include "features/session/SessionAvatarFlight.h"

#include <QQmlContext>
#include <QQuickWindow>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace varnoq::testing {

using shelltest::awaitFuture;

namespace {

// The root sets no properties of its own, so whatever it needs from the application has to come
// through the `shell` context property.
const char* kScene = "import \"qrc:/varnoq/features/checkout/qml\"\nCheckoutScreen {}";

} // namespace

// The checkout as a cashier uses it: real QML in an offscreen window over a
// real store, driven by clicks at items' centres and typed keys.
class CheckoutScreenUi : public CheckoutScreenTest
{
protected:
    // `shell` is set before the load, so bindings evaluated while the QML is being created already
    // find it. From 840 wide on, the controller starts in the wide layout: 1280 is wide, 400 is
    // narrow. False means that the QML failed to load or that the scene did not come to rest.
    bool open(QSize size)
    {
        screen(size.width() >= 840);
        shellStandIn = std::make_unique<CheckoutShell>(_screen.get());
        scene.engine().rootContext()->setContextProperty(QStringLiteral("shell"), shellStandIn.get());
        const bool loaded = scene.load(QString::fromLatin1(kScene), size);
        return loaded && waitForStill(scene);
    }
    void shot(const QString& name, QSize size)
    {
        // A scene that keeps moving fails the test here, yet the picture is still taken, as EXPECT
        // does not leave the function.
        EXPECT_TRUE(waitForStill(scene));
        screenshot(scene, QStringLiteral("checkout_%1_%2").arg(name, sizeTag(size)));
    }
    // Finds hidden items too: the flight test fetches `payHeroCopy` this way while it is still
    // invisible. Null therefore means that the item does not exist, not that it is merely out of
    // sight.
    QQuickItem* item(const QString& name) { return itemNamed(scene, name); }
    // The shown item of that name (both layouts carry some of the same names).
    static QQuickItem* shown(QQuickItem* from, const QString& name)
    {
        // A hidden item ends the search of its whole subtree, since its children are not visible
        // either. Opacity plays no part: an item at opacity 0 still counts as shown, which the
        // flight test needs. Of several matches the first in depth-first order wins.
        if (!from->isVisible())
            return nullptr;
        if (from->objectName() == name)
            return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = shown(child, name))
                return found;
        }
        return nullptr;
    }
    bool clickShown(const QString& name)
    {
        QQuickItem* target = shown(scene.window()->contentItem(), name);
        if (!target)
            return false;
        // The centre is mapped into window coordinates once, with no wait for movement and no
        // check that it lies inside the window. Use clickAtRest for something that may still be
        // sliding.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return waitForFrame(scene);
    }
    QQuickItem* shownItem(const QString& name) { return shown(scene.window()->contentItem(), name); }
    // Waits until the shown item of that name is inside the window and has
    // stopped moving (a stage or panel sliding in), then clicks its centre.
    static bool clickAtRest(QQuickWindow* window, const QString& name)
    {
        // Starts as an empty rectangle, so an item with a size needs at least two polls. In a
        // window 800 high, a button 48 high seen at y 900, 820, 760 and 760 passes on the fourth
        // poll: the box has not changed and its centre, 784, is inside.
        QRectF last;
        QQuickItem* target = nullptr;
        const bool resting = QTest::qWaitFor([&] {
            target = shown(window->contentItem(), name);
            if (!target)
                return false;
            const QRectF now(target->mapToScene(QPointF(0, 0)), target->size());
            const bool still = now == last && QRectF(QPointF(0, 0), window->size()).contains(now.center());
            last = now;
            return still;
        }, 30000);
        if (!resting)
            return false;
        // Clicks the box that has just passed both checks. No frame is awaited afterwards, so the
        // caller waits for the effect of the click itself.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, last.center().toPoint());
        return true;
    }
    // Maps the top-left corner alone and takes the item's own width and height, so a scale on the
    // item or a parent does not show in the size.
    static QRectF windowRect(const QQuickItem* target)
    {
        return QRectF(target->mapToScene(QPointF(0, 0)), QSizeF(target->width(), target->height()));
    }
    // A narrow screen with one line in the cart and the panel open.
    void openNarrowCart()
    {
        const QSize size(400, 800);
        // Saved before the screen exists, so the controller starts with it. The tests that pay
        // type 30000, which covers this price of 25000.
        product(QStringLiteral("Nasi Goreng Spesial"), 25000);
        ASSERT_TRUE(open(size)) << scene.errors().toStdString();
        ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("product_Nasi Goreng Spesial")) != nullptr; }));
        ASSERT_TRUE(clickOn(scene, QStringLiteral("product_Nasi Goreng Spesial")));
        waitFor([&] { return !_screen->cartEmpty(); });
        ASSERT_TRUE(waitForShown(scene, QStringLiteral("cartPanelHeader")));
        ASSERT_TRUE(clickShown(QStringLiteral("cartPanelHeader")));
        // The result is dropped here because the ASSERT at the end checks the same state once the
        // panel has stopped moving.
        waitFor([&] { return _screen->cartOpen(); });
        EXPECT_TRUE(waitForStill(scene));
        ASSERT_TRUE(_screen->cartOpen());
    }
    qint64 quantityOf(const QString& id)
    {
        // A product that is not in the cart counts as 0, so callers can compare quantities without
        // first asking whether there is a line.
        const CartLine* line = _screen->flow().draft().line(id);
        return line ? line->quantity() : 0;
    }
    // A drag of `dy` from `at` in the target (its centre when not given).
    void drag(QQuickItem* target, int dy, std::optional<QPointF> at = std::nullopt)
    {
        // Ten moves rather than one jump, because drag handling starts only once the pointer has
        // passed a threshold and then follows it. For `dy` = -260 the moves end at -26, -52 and so
        // on to -260. Multiplying before dividing keeps the steps even in whole pixels, and the
        // release lands where the last move did.
        const QPoint from = target->mapToScene(at.value_or(QPointF(target->width() / 2, target->height() / 2))).toPoint();
        QTest::mousePress(scene.window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(scene.window(), from + QPoint(0, dy * step / 10), 12);
        QTest::mouseRelease(scene.window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, dy), 12);
        EXPECT_TRUE(waitForStill(scene));
    }

    // The sheets and dialogs open on the window.
    int openSurfaces() { return openSurfacesIn(scene.window()); }
    // The item that takes typed keys lies inside a sheet or dialog.
    bool keysInsideASurface()
    {
        // Climbs from the focused item to the root. Qt Quick Controls places a popup's content
        // inside a QQuickPopupItem, a private class, so it is recognised by its class name. With
        // no focused item the loop does not run and the answer is false.
        for (QQuickItem* at = scene.window()->activeFocusItem(); at; at = at->parentItem()) {
            if (at->inherits("QQuickPopupItem"))
                return true;
        }
        return false;
    }
    QString focusedName()
    {
        // Empty both when nothing has the focus and when the focused item has no object name.
        QQuickItem* focused = scene.window()->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }

    // Both members are destroyed before the base class lets go of `_screen`, so at the end of a
    // test the QML is torn down while its controller still lives.
    QmlScene scene;
    std::unique_ptr<CheckoutShell> shellStandIn;
};

TEST_F(CheckoutScreenUi, AWholeWideSaleByMouseAndKeyboard)
{
    const QSize size(1280, 720);
    setBusinessMode(QStringLiteral("retail"));
    // Two tracked products and one untracked. The second starts with a stock of 2, which the last
    // check compares with what the sale leaves.
    product(QStringLiteral("Kopi Susu Gula Aren"), 18000, QStringLiteral("8991001"), true, 12);
    const QString teh = product(QStringLiteral("Teh Botol Sosro 450 ml"), 5000, QStringLiteral("8991002"), true, 2);
    product(QStringLiteral("Roti Tawar Gandum"), 16500, std::nullopt, false);
    ASSERT_TRUE(open(size)) << scene.errors().toStdString();
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("product_Kopi Susu Gula Aren")) != nullptr; }));
    shot(QStringLiteral("retail_empty_cart"), size);

    ASSERT_TRUE(clickOn(scene, QStringLiteral("product_Kopi Susu Gula Aren")));
    ASSERT_EQ(_screen->flow().draft().lines().size(), 1u);

    // F2 has to bring the keys to the search field. The typed barcode followed by Return then adds
    // its product and empties the field again, ready for the next code.
    pressKey(scene, Qt::Key_F2);
    typeText(scene, QStringLiteral("8991002"));
    pressKey(scene, Qt::Key_Return);
    EXPECT_EQ(quantityOf(teh), 1);
    EXPECT_EQ(item(QStringLiteral("searchField"))->property("text").toString(), QString());
    shot(QStringLiteral("retail_list_with_cart"), size);

    ASSERT_TRUE(clickOn(scene, QStringLiteral("payButton")));
    ASSERT_EQ(_screen->stage(), CartStage::payment);
    shot(QStringLiteral("payment_dimmed"), size);
    // The cart holds 18000 + 5000 = 23000 with no tax, so 25000 is enough for Return to complete
    // the sale.
    typeText(scene, QStringLiteral("25000"));
    pressKey(scene, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return _screen->stage() == CartStage::success; }));
    shot(QStringLiteral("success"), size);
    // The counter began at zero with the fixture, so everything up to the success view has asked
    // for exactly one sync.
    EXPECT_EQ(trigger.calls, 1);
    // The same key that confirmed the payment now leaves the success view, and a new, empty cart
    // begins.
    pressKey(scene, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return _screen->stage() == CartStage::cart; }));
    EXPECT_TRUE(_screen->cartEmpty());
    // Read from the store rather than from the screen: 2 in stock less the 1 sold.
    EXPECT_EQ(awaitFuture(dao().stockOf(teh)), 1);
}

TEST_F(CheckoutScreenUi, NarrowPanelComesWithATapRisesWithADragAndBackCollapsesIt)
{
    const QSize size(400, 800);
    product(QStringLiteral("Indomie Goreng"), 3500, QStringLiteral("8996001"));
    const QString aqua = product(QStringLiteral("Aqua 600 ml"), 4000, QStringLiteral("8996002"));
    ASSERT_TRUE(open(size)) << scene.errors().toStdString();
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("product_Indomie Goreng")) != nullptr; }));
    shot(QStringLiteral("narrow_empty"), size);

    // The first line in the cart brings up the panel's header, but the panel itself stays
    // collapsed until it is dragged or clicked.
    ASSERT_TRUE(clickOn(scene, QStringLiteral("product_Indomie Goreng")));
    waitForShown(scene, QStringLiteral("cartPanelHeader"));
    QQuickItem* header = item(QStringLiteral("cartPanelHeader"));
    ASSERT_TRUE(header && header->isVisible());
    EXPECT_FALSE(_screen->cartOpen());
    shot(QStringLiteral("narrow_panel_collapsed"), size);

    // Negative is upwards: the header is pulled 260 pixels towards the top of the window.
    drag(header, -260);
    EXPECT_TRUE(_screen->cartOpen());
    // The open state is held in the container as well as in the controller, and the two must
    // agree.
    EXPECT_TRUE(app.container->read(cartPanelOpenProvider));
    shot(QStringLiteral("narrow_panel_expanded"), size);

    _screen->back();
    waitFor([&] { return !_screen->cartOpen(); });
    EXPECT_TRUE(waitForStill(scene));
    EXPECT_FALSE(_screen->cartOpen());

    // Hold the cart: the held-carts bar appears under the products.
    _screen->setCartOpen(true);
    // The hold button sits in the panel, so the panel has just been opened again to reach it.
    ASSERT_TRUE(waitForShown(scene, QStringLiteral("panelHold")));
    ASSERT_TRUE(clickOn(scene, QStringLiteral("panelHold")));
    waitFor([&] { return _screen->heldCount() == 1; });
    EXPECT_TRUE(waitForStill(scene));
    ASSERT_EQ(_screen->heldCount(), 1);
    // With the first cart on hold, this click starts another one, so that resuming has something
    // to take the place of.
    ASSERT_TRUE(clickOn(scene, QStringLiteral("product_Aqua 600 ml")));
    shot(QStringLiteral("narrow_held_bar"), size);
    ASSERT_TRUE(clickOn(scene, QStringLiteral("heldBar")));
    ASSERT_TRUE(waitForShown(scene, QStringLiteral("heldTile_0")));
    shot(QStringLiteral("held_sheet"), size);
    ASSERT_TRUE(clickOn(scene, QStringLiteral("heldTile_0")));
    waitFor([&] { return _screen->cartOpen(); });
    EXPECT_TRUE(waitForStill(scene));
    EXPECT_TRUE(_screen->cartOpen()) << "resuming opens the panel";
    // The draft is the resumed cart again, which never held the second product. A resume that
    // merged both carts would give 1 here.
    EXPECT_EQ(quantityOf(aqua), 0);
}

TEST_F(CheckoutScreenUi, NarrowChargeScreenPaysAndClosesItself)
{
    const QSize size(400, 800);
    // A failed ASSERT inside a helper returns from that helper alone. This macro makes the test
    // stop as well, instead of clicking on in a scene that was not set up.
    ASSERT_NO_FATAL_FAILURE(openNarrowCart());
    ASSERT_TRUE(clickShown(QStringLiteral("payButton")));
    waitForShown(scene, QStringLiteral("chargeScreen"));
    ASSERT_TRUE(item(QStringLiteral("chargeScreen")));
    shot(QStringLiteral("charge_screen"), size);
    // More than the 25000 due, so Return is accepted and the stage moves on to success.
    typeText(scene, QStringLiteral("30000"));
    pressKey(scene, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return _screen->stage() == CartStage::success; }));
    shot(QStringLiteral("charge_success"), size);
    pressKey(scene, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return _screen->stage() == CartStage::cart; }));
    // The stage changes before the charge screen has left. As item() also finds hidden items, null
    // shows that the screen was removed and not just hidden.
    waitFor([&] { return item(QStringLiteral("chargeScreen")) == nullptr; });
    EXPECT_FALSE(item(QStringLiteral("chargeScreen")));
}

TEST_F(CheckoutScreenUi, ThePayButtonFliesIntoTheChargeScreenAndBackOnBatal)
{
    openNarrowCart();
    QQuickItem* cartPay = shownItem(QStringLiteral("payButton"));
    ASSERT_TRUE(cartPay);
    // Kept as a plain QObject, since `flying` is read by name as a QML property.
    QObject* hero = item(QStringLiteral("payHero"));
    QQuickItem* copy = item(QStringLiteral("payHeroCopy"));
    ASSERT_TRUE(hero && copy);
    EXPECT_FALSE(copy->isVisible());
    // Taken before the click, as the later check needs the place the flight began from.
    const QRectF from = windowRect(cartPay);

    // How the copy stood when it appeared: on a busy machine the whole
    // flight may pass before the next frame is drawn.
    std::optional<bool> flyingWhenShown;
    // Only the first time the copy becomes visible is recorded, so a later change cannot overwrite
    // the answer. Reading `flying` inside the signal makes the check independent of how quickly
    // the next frame is drawn.
    const auto watch = QObject::connect(copy, &QQuickItem::visibleChanged, [&] {
        if (copy->isVisible() && !flyingWhenShown)
            flyingWhenShown = hero->property("flying").toBool();
    });
    ASSERT_TRUE(clickShown(QStringLiteral("payButton")));
    // The handler writes to locals of this test, so it is cut off once the click has been watched.
    QObject::disconnect(watch);
    ASSERT_TRUE(flyingWhenShown.has_value()) << "the copy shows with the click";
    ASSERT_TRUE(*flyingWhenShown) << "the copy takes off with the click";
    QQuickItem* chargePay = nullptr;
    // The cart and the charge screen each have a `payButton`. Searching below `chargeScreen` makes
    // sure that the second one is found, and not the cart's, which still counts as shown.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* charge = item(QStringLiteral("chargeScreen"));
        return charge && (chargePay = shown(charge, QStringLiteral("payButton"))) != nullptr;
    }));
    // Both ends keep their box and draw nothing while the copy is in the air.
    if (hero->property("flying").toBool()) {
        // Checked only if the flight is still under way; on a slow machine it may have landed by
        // now. Opacity, unlike visibility, leaves the buttons in the layout, so their boxes stay
        // valid as the ends of the flight.
        EXPECT_EQ(cartPay->opacity(), 0);
        EXPECT_EQ(chargePay->opacity(), 0);
        screenshot(scene, QStringLiteral("checkout_pay_flight_400x800"));
    }
    ASSERT_TRUE(waitFor([&] { return !hero->property("flying").toBool(); }));
    EXPECT_TRUE(waitForStill(scene));
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(chargePay->opacity(), 1);
    // The hidden copy keeps its geometry, so the spot where it landed can still be measured. One
    // pixel of difference is allowed for rounding.
    const QRectF landed = windowRect(copy);
    const QRectF target = windowRect(chargePay);
    EXPECT_NEAR(landed.x(), target.x(), 1);
    EXPECT_NEAR(landed.y(), target.y(), 1);
    EXPECT_NEAR(landed.width(), target.width(), 1);
    EXPECT_NEAR(landed.height(), target.height(), 1);
    // Without this, two buttons with the same box would pass the landing checks though nothing had
    // moved. The shift of the centre's height and the change in width are added: a button that
    // stays level but grows from 180 to 368 gives 188.
    EXPECT_GT(std::abs(target.center().y() - from.center().y()) + std::abs(target.width() - from.width()), 1)
        << "the two buttons differ, so the copy did travel";

    // "Batal": back to the cart, the copy flies back onto the summary bar.
    QSignalSpy flights(hero, SIGNAL(flyingChanged()));
    ASSERT_TRUE(clickShown(QStringLiteral("cancelPayment")));
    // The stage is back at once, while the charge screen and the copy are still on their way out.
    ASSERT_EQ(_screen->stage(), CartStage::cart);
    // `flyingChanged` comes once at take-off and once at landing, so two signals make one complete
    // flight. Waiting for `flying` to be false could succeed before the flight had begun.
    ASSERT_TRUE(waitFor([&] { return flights.count() >= 2; }));
    EXPECT_TRUE(waitForStill(scene));
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(cartPay->opacity(), 1);
    EXPECT_NEAR(windowRect(copy).y(), windowRect(cartPay).y(), 1);
    // The charge screen outlives the change of stage, so its removal is awaited separately.
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("chargeScreen")) == nullptr; }));
}

TEST_F(CheckoutScreenUi, AfterASaleThePayButtonDoesNotFlyBack)
{
    openNarrowCart();
    QObject* hero = item(QStringLiteral("payHero"));
    ASSERT_TRUE(clickShown(QStringLiteral("payButton")));
    // The flight into the charge screen has to land first, or its closing signal could be mistaken
    // for a flight back.
    ASSERT_TRUE(waitFor([&] { return !hero->property("flying").toBool(); }));
    typeText(scene, QStringLiteral("30000"));
    pressKey(scene, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return _screen->stage() == CartStage::success; }));
    // Counting starts at the success view, so whatever the spy sees belongs to the way back to the
    // cart.
    QSignalSpy flights(hero, SIGNAL(flyingChanged()));
    pressKey(scene, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("chargeScreen")) == nullptr; }));
    // Read after the charge screen has been removed. Zero means that no flight even started, as a
    // take-off alone would count 1.
    EXPECT_EQ(flights.count(), 0);
}

TEST_F(CheckoutScreenUi, WithMotionOffThePayButtonStaysPut)
{
    openNarrowCart();
    // Switched off only after the panel has opened, so the helper runs with motion as in the other
    // tests.
    scene.setSingleton("Motion", "enabled", false);
    QObject* hero = item(QStringLiteral("payHero"));
    QSignalSpy flights(hero, SIGNAL(flyingChanged()));
    ASSERT_TRUE(clickShown(QStringLiteral("payButton")));
    QQuickItem* chargePay = nullptr;
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* charge = item(QStringLiteral("chargeScreen"));
        return charge && (chargePay = shown(charge, QStringLiteral("payButton"))) != nullptr;
    }));
    // With no flight to wait for, the button must be drawn as soon as it exists; an opacity left
    // at 0 would make it invisible for good.
    EXPECT_EQ(chargePay->opacity(), 1);
    ASSERT_TRUE(clickShown(QStringLiteral("cancelPayment")));
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("chargeScreen")) == nullptr; }));
    // One spy covers both ways, into the charge screen and back out.
    EXPECT_EQ(flights.count(), 0);
    EXPECT_EQ(shownItem(QStringLiteral("payButton"))->opacity(), 1);
}

TEST_F(CheckoutScreenUi, PullingTheLineListDownAtItsTopCollapsesThePanel)
{
    openNarrowCart();
    QQuickItem* list = shownItem(QStringLiteral("cartLines"));
    ASSERT_TRUE(list);
    // The grip is 12 pixels below the list's top and moves 140 down. The list holds a single line
    // and stands at its start, so the pull cannot scroll it and goes to the panel.
    drag(list, 140, QPointF(list->width() / 3, 12));
    EXPECT_FALSE(_screen->cartOpen());
    EXPECT_FALSE(app.container->read(cartPanelOpenProvider));
    // The panel's state alone would not show a drag that stopped half-way; an offset of 0 says
    // that nothing of the pull is left over.
    EXPECT_EQ(_screen->property("panelDrag").value<QObject*>()->property("offset").toReal(), 0)
        << "the pull ends with the panel settled";

    // Pushed up past its end, the list leaves the panel where it is.
    _screen->setCartOpen(true);
    EXPECT_TRUE(waitForStill(scene));
    // Looked up again, since the item found before the collapse need not be the one shown now.
    list = shownItem(QStringLiteral("cartLines"));
    // The opposite direction, from 12 pixels above the lower edge: only a pull down at the top may
    // close the panel.
    drag(list, -80, QPointF(list->width() / 3, list->height() - 12));
    EXPECT_TRUE(_screen->cartOpen());
}

TEST_F(CheckoutScreenUi, TappingTheCashiersFaceStartsItsFlightFromWhereItIs)
{
    // For each window size: the button to click, the face inside it whose box the flight must
    // start from, and the origin the flight must name.
    struct Case {
        QSize size;
        const char* button;
        const char* face;
        SessionAvatarOrigin origin;
    };
    // 600 is below the 840 of the wide layout and still shows the chip that 1280 shows, so the
    // header changes its form at a smaller width than the rest of the screen.
    const Case cases[] = {
        {QSize(400, 800), "cashierFace", "cashierFaceAvatar", SessionAvatarOrigin::compactHeader},
        {QSize(600, 800), "cashierChip", "cashier-chip-face", SessionAvatarOrigin::tillHeader},
        {QSize(1280, 720), "cashierChip", "cashier-chip-face", SessionAvatarOrigin::tillHeader},
    };
    // Stored before any screen is made, so each controller in the loop starts with a cashier at
    // the till.
    app.writeMeta(QStringLiteral("activeOperator"),
                  QStringLiteral(R"({"staffId":"st-1","name":"Budi Santoso","at":"2026-03-02T01:05:00.000Z"})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QmlScene fresh;
        screen(false);
        CheckoutShell standIn(_screen.get());
        fresh.engine().rootContext()->setContextProperty(QStringLiteral("shell"), &standIn);
        ASSERT_TRUE(fresh.load(QString::fromLatin1(kScene), c.size)) << fresh.errors().toStdString();
        QQuickItem* face = nullptr;
        ASSERT_TRUE(waitFor([&] {
            face = shown(fresh.window()->contentItem(), QString::fromLatin1(c.face));
            return face != nullptr;
        }));
        EXPECT_TRUE(waitForStill(fresh));
        screenshot(fresh, QStringLiteral("checkout_cashier_face_%1").arg(sizeTag(c.size)));
        // The click in the previous round left this true, and without the reset the check after
        // the click would pass on that old value.
        app.container->set(sessionPageOpenProvider, false);
        // Measured before the click, because the flight has to begin exactly where the face stood.
        const QRectF faceRect = windowRect(face);

        ASSERT_TRUE(clickOn(fresh, QString::fromLatin1(c.button)));

        EXPECT_TRUE(app.container->read(sessionPageOpenProvider));
        const QVariant flight = app.container->read(sessionAvatarFlightProvider);
        // This guards the cast below, which reads the variant's raw data and is valid for this one
        // type only.
        ASSERT_EQ(flight.metaType(), QMetaType::fromType<SessionAvatarFlight>());
        const auto& f = *static_cast<const SessionAvatarFlight*>(flight.constData());
        EXPECT_EQ(f.sourceRect, faceRect);
        EXPECT_EQ(f.origin, c.origin);
        // The face left its place while its copy flies, and comes back after.
        EXPECT_TRUE(waitFor([&] { return face->opacity() == 0; }));
        // The test ends the flight itself by emptying the provider; the face must come back in
        // answer to that.
        app.container->set(sessionAvatarFlightProvider, QVariant());
        EXPECT_TRUE(waitFor([&] { return face->opacity() == 1; }));
        // The next size needs a controller of its own, and settling lets the old one's remaining
        // work run out first.
        _screen.reset();
        settleStore();
    }
}

TEST_F(CheckoutScreenUi, AWedgeBurstOutsideTextFieldsAddsALine)
{
    // Has to come before open(), as the controller is given its keyboard when it is made. The
    // application's filter sees keys sent to the window, which the fixture's own `keyboard` does
    // not.
    appKeyboard = true;
    const QSize size(400, 800);
    const QString id = product(QStringLiteral("Indomie Goreng"), 3500, QStringLiteral("8996001"));
    ASSERT_TRUE(open(size)) << scene.errors().toStdString();
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("product_Indomie Goreng")) != nullptr; }));
    // The scan clock moves only when it is told to, so the pace does not depend on the machine:
    // seven digits at 20 ms each make 140 ms however long the clicks really take.
    for (const QChar c : QStringLiteral("8996001")) {
        QTest::keyClick(scene.window(), c.toLatin1());
        scanClock.advance(std::chrono::milliseconds(20));
    }
    // Return closes the burst, and the collected digits are looked up as a barcode.
    QTest::keyClick(scene.window(), Qt::Key_Return);
    waitFor([&] { return quantityOf(id) == 1; });
    waitForFrame(scene);
    EXPECT_EQ(quantityOf(id), 1);
    // An empty field shows that the digits were taken as a scan and were not typed into the search
    // as well.
    EXPECT_EQ(item(QStringLiteral("searchField"))->property("text").toString(), QString());
}

TEST_F(CheckoutScreenUi, FoodAndBeverageGridWithBadgesSoldOutAndTheMenuList)
{
    setBusinessMode(QStringLiteral("fnb"));
    // The categories come first because the products below are saved with the ids they return.
    const QString drinks = category(QStringLiteral("Minuman"));
    const QString food = category(QStringLiteral("Makanan"));
    const QString esTeh = product(QStringLiteral("Es Teh Manis"), 5000, std::nullopt, false, 0, drinks);
    product(QStringLiteral("Kopi Tubruk"), 8000, std::nullopt, false, 0, drinks);
    product(QStringLiteral("Nasi Goreng Kampung Spesial Telur Ceplok"), 25000, std::nullopt, false, 0, food);
    // The last two arguments are `active` and `soldOut`: the product stays on the menu but cannot
    // be sold.
    product(QStringLiteral("Mie Ayam Bakso"), 20000, std::nullopt, false, 0, food, true, true);
    product(QStringLiteral("Kerupuk"), 2000);
    for (const QSize size : screenSizes()) {
        // The old controller goes before screen() is called, which would otherwise hand back the
        // same one with a new width.
        _screen.reset();
        shellStandIn.reset();
        QmlScene fresh;
        // One scene per size.
        screen(size.width() >= 840);
        CheckoutShell standIn(_screen.get());
        fresh.engine().rootContext()->setContextProperty(QStringLiteral("shell"), &standIn);
        ASSERT_TRUE(fresh.load(QString::fromLatin1(kScene), size)) << fresh.errors().toStdString();
        ASSERT_TRUE(waitFor([&] { return itemNamed(fresh, QStringLiteral("menuCard_Es Teh Manis")) != nullptr; }));
        EXPECT_TRUE(waitForStill(fresh));
        // The store is shared by all sizes, so a cart kept from the round before may be restored.
        // Counting from `before` allows for that: if 2 are left over, two clicks must give 4.
        const qint64 before = quantityOf(esTeh);
        ASSERT_TRUE(clickOn(fresh, QStringLiteral("menuCard_Es Teh Manis")));
        ASSERT_TRUE(clickOn(fresh, QStringLiteral("menuCard_Es Teh Manis")));
        EXPECT_EQ(quantityOf(esTeh), before + 2);
        // A sold-out card takes no taps.
        clickOn(fresh, QStringLiteral("menuCard_Mie Ayam Bakso"));
        // Two clicks on one card raise the quantity of a single line, and the sold-out card has
        // added none, so the count stays at 1 in every round.
        EXPECT_EQ(_screen->flow().draft().lines().size(), 1u);
        EXPECT_TRUE(waitForStill(fresh));
        screenshot(fresh, QStringLiteral("checkout_fnb_grid_%1").arg(sizeTag(size)));
        _screen->setMenuList(true);
        EXPECT_TRUE(waitForStill(fresh));
        screenshot(fresh, QStringLiteral("checkout_fnb_menu_list_%1").arg(sizeTag(size)));
        // Back to cards, so that the note sheet is pictured over the grid.
        _screen->setMenuList(false);
        // Order note sheet.
        _screen->editNote();
        EXPECT_TRUE(waitForStill(fresh));
        screenshot(fresh, QStringLiteral("checkout_note_sheet_%1").arg(sizeTag(size)));
        _screen.reset();
        settleStore();
    }
}

TEST_F(CheckoutScreenUi, EmptyStoreAndLoadingStates)
{
    for (const QSize size : screenSizes()) {
        _screen.reset();
        QmlScene fresh;
        screen(size.width() >= 840);
        CheckoutShell standIn(_screen.get());
        fresh.engine().rootContext()->setContextProperty(QStringLiteral("shell"), &standIn);
        ASSERT_TRUE(fresh.load(QString::fromLatin1(kScene), size)) << fresh.errors().toStdString();
        // No product has been saved in this test, so the screen must offer the way to the
        // catalogue instead of a menu.
        ASSERT_TRUE(waitFor([&] { return itemNamed(fresh, QStringLiteral("openCatalogue")) != nullptr; }));
        EXPECT_TRUE(waitForStill(fresh));
        screenshot(fresh, QStringLiteral("checkout_empty_store_%1").arg(sizeTag(size)));
        _screen.reset();

        // The placeholders while the products load, as cards and as rows.
        QmlScene skeleton;
        // The placeholders need neither a controller nor `shell`, so they are loaded alone. The
        // two halves share the window: 640 pixels each at a width of 1280, 200 each at 400.
        ASSERT_TRUE(skeleton.load(QStringLiteral("import \"qrc:/varnoq/features/checkout/qml\"\n"
                                                 "Rectangle { color: Theme.pageBackground\n"
                                                 "  Row { anchors.fill: parent\n"
                                                 "    MenuSkeleton { width: parent.width / 2; height: parent.height; list: false }\n"
                                                 "    MenuSkeleton { width: parent.width / 2; height: parent.height; list: true } } }"),
                                  size))
            << skeleton.errors().toStdString();
        // The placeholders pulse for as long as they show: one frame, not rest.
        waitForFrame(skeleton);
        screenshot(skeleton, QStringLiteral("checkout_skeleton_%1").arg(sizeTag(size)));
    }
}

// At 1280x720 a discount row used to push the keypad's last row (000, 0,
// backspace) under the action bar, reached only by scrolling. The whole
// keypad shows at both sizes, with and without a discount.
TEST_F(CheckoutScreenUi, TheWholeKeypadShowsWithoutScrollingAfterADiscount)
{
    // The discount typed later, 2500, stays below this price, so something remains to be paid.
    product(QStringLiteral("Kopi Susu Gula Aren"), 27500);
    for (const QSize size : screenSizes()) {
        SCOPED_TRACE(sizeTag(size).toStdString());
        _screen.reset();
        shellStandIn.reset();
        QmlScene fresh;
        // Created ahead of the load, so that warnings raised while the QML is built are collected
        // too.
        QmlWarnings warnings;
        screen(size.width() >= 840);
        CheckoutShell standIn(_screen.get());
        fresh.engine().rootContext()->setContextProperty(QStringLiteral("shell"), &standIn);
        ASSERT_TRUE(fresh.load(QString::fromLatin1(kScene), size)) << fresh.errors().toStdString();
        // The fixture's shownItem() looks in its own `scene`, which this test does not load; the
        // lookups here must go to `fresh`.
        const auto shownIn = [&](const QString& name) { return shown(fresh.window()->contentItem(), name); };
        ASSERT_TRUE(clickAtRest(fresh.window(), QStringLiteral("product_Kopi Susu Gula Aren")));
        ASSERT_TRUE(waitFor([&] { return !_screen->cartEmpty(); }, 30000));
        // In the narrow layout the pay button lies in the panel, which has to be opened first. In
        // the wide one the cart is in view already.
        if (!_screen->wide()) {
            ASSERT_TRUE(clickAtRest(fresh.window(), QStringLiteral("cartPanelHeader")));
            ASSERT_TRUE(waitFor([&] { return _screen->cartOpen(); }, 30000));
        }
        ASSERT_TRUE(clickAtRest(fresh.window(), QStringLiteral("payButton")));
        ASSERT_TRUE(clickAtRest(fresh.window(), QStringLiteral("discountButton")));
        // The sheet opens over several frames. Keys typed before its field has the focus would go
        // elsewhere.
        ASSERT_TRUE(waitFor([&] { return fresh.window()->activeFocusItem()
                                         && fresh.window()->activeFocusItem()->objectName() == QLatin1String("discountField"); },
                            30000));
        typeText(fresh, QStringLiteral("2500"));
        pressKey(fresh, Qt::Key_Return);
        // Waits for the row on the screen and the amount in the model, as either could arrive
        // first. payment() is tested before use because it may be null.
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* row = shownIn(QStringLiteral("dueDiscount"));
            return row && _screen->payment() && _screen->payment()->discount() == 2500;
        }, 30000));

        // The sheet has gone and the last key sits above the action bar.
        const auto keyRect = [&](const QString& name) {
            QQuickItem* target = shownIn(name);
            return target ? QRectF(target->mapToScene(QPointF(0, 0)), target->size()) : QRectF();
        };
        // The outcome is kept instead of asserted, so the picture is taken even when the keypad
        // does not fit. There must be 16 pixels free: with the action bar's top at 640, the key
        // has to end at 624 or higher.
        const bool fits = waitFor([&] {
            const QRectF key = keyRect(QStringLiteral("key_backspace"));
            const QRectF action = keyRect(QStringLiteral("cancelPayment"));
            return shownIn(QStringLiteral("discountField")) == nullptr && !key.isNull() && !action.isNull() && key.bottom() <= action.top() - 16;
        }, 30000);
        screenshot(fresh, QStringLiteral("checkout_keypad_after_discount_%1").arg(sizeTag(size)));
        EXPECT_TRUE(fits) << "last key " << keyRect(QStringLiteral("key_backspace")).bottom() << ", action bar "
                          << keyRect(QStringLiteral("cancelPayment")).top();
        // Rules out a keypad that fits only because its keys were squeezed.
        EXPECT_GE(keyRect(QStringLiteral("key_backspace")).height(), 40);
        QQuickItem* keypad = shownIn(QStringLiteral("keypad"));
        ASSERT_TRUE(keypad);
        // Nothing scrolled to get there.
        QQuickItem* flick = keypad->parentItem()->parentItem();
        EXPECT_EQ(flick->property("contentY").toReal(), 0.0);
        EXPECT_EQ(warnings.text(), QString());
    }
}

// The first time the checkout showed, the shop's name was drawn over the
// title "Kasir" until something laid the header out again.
TEST_F(CheckoutScreenUi, TheShopNameSitsBelowTheTitleFromTheFirstFrame)
{
    // This also saves the shop's name that the test waits for in the subtitle.
    setBusinessMode(QStringLiteral("retail"));
    QmlWarnings warnings;
    ASSERT_TRUE(open(QSize(1280, 720))) << scene.errors().toStdString();
    const auto rectOf = [&](const QString& name) {
        QQuickItem* target = shownItem(name);
        return target ? QRectF(target->mapToScene(QPointF(0, 0)), target->size()) : QRectF();
    };
    // The name comes from the stored profile, so the line has to hold its text before its place
    // means anything.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* subtitle = shownItem(QStringLiteral("headerSubtitle"));
        return subtitle && subtitle->property("text").toString() == QLatin1String("Toko Maju");
    }, 30000));
    // The frame the person sees first, without anything laid out again.
    scene.grab();
    // Both boxes are read only after the frame has been drawn, when its layout is done.
    const QRectF title = rectOf(QStringLiteral("headerTitle"));
    const QRectF subtitle = rectOf(QStringLiteral("headerSubtitle"));
    screenshot(scene, QStringLiteral("checkout_header_first_frame_1280x720"));
    // Touching is allowed: with the title ending at 40, a subtitle that starts at 40 passes and
    // one at 38 fails. The numbers are printed because the picture does not give them.
    EXPECT_GE(subtitle.top(), title.bottom()) << "title " << title.top() << "-" << title.bottom() << ", subtitle "
                                              << subtitle.top() << "-" << subtitle.bottom();
    // A line squeezed flat would satisfy the check above without being readable.
    EXPECT_GE(subtitle.height(), 12);
    EXPECT_EQ(warnings.text(), QString());
}

namespace {

// What comes before the click.
enum class SheetRoad { none, line, paying, sold, held };

// One sheet opened by a click: the road to its button, the button, the
// field that must take the keys (none for a sheet without one), what is
// typed and what the field then holds.
struct SheetCase
{
    // Forms the test's name together with the width, so one sheet may be listed at two sizes.
    const char* name;
    QSize size;
    SheetRoad road;
    const char* button;
    // Null for a sheet without a text field; the test then checks only that the focus is inside
    // the sheet and leaves `expected` unread.
    const char* field;
    // Sheets without a field get a single space, the key that would press a button still holding
    // the focus.
    const char* typed;
    const char* expected;
};

// GoogleTest prints a failing parameter through this operator, which it finds because it stands in
// the same namespace as the type. Otherwise the report would show raw bytes.
std::ostream& operator<<(std::ostream& os, const SheetCase& c)
{
    return os << c.name << " " << sizeTag(c.size).toStdString();
}

} // namespace

// Joins the checkout's helpers with a SheetCase parameter and adds the walk to the state in which
// the sheet's button can be reached.
class CheckoutSheetKeys : public CheckoutScreenUi, public ::testing::WithParamInterface<SheetCase>
{
protected:
    // The roads build on each other: `line` puts one product in the cart, `paying` goes on to the
    // payment and `sold` completes it, while `held` branches off after the first line. Its ASSERTs
    // leave only this function, so the caller has to check for a fatal failure.
    void walk(SheetRoad road)
    {
        if (road == SheetRoad::none)
            return;
        // The card has this name because the test sets the food and beverage mode and saves the
        // product before it opens the screen.
        ASSERT_TRUE(clickAtRest(scene.window(), QStringLiteral("menuCard_Teh Botol")));
        ASSERT_TRUE(waitFor([&] { return !_screen->cartEmpty(); }, 30000));
        if (road == SheetRoad::held) {
            ASSERT_TRUE(clickAtRest(scene.window(), QStringLiteral("holdButton")));
            // The chip is the button the sheet is opened from, so the road ends when it shows.
            ASSERT_TRUE(waitFor([&] { return shownItem(QStringLiteral("heldChip")) != nullptr; }, 30000));
            return;
        }
        if (road == SheetRoad::line)
            return;
        if (!_screen->wide()) {
            ASSERT_TRUE(clickAtRest(scene.window(), QStringLiteral("cartPanelHeader")));
            ASSERT_TRUE(waitFor([&] { return _screen->cartOpen(); }, 30000));
        }
        ASSERT_TRUE(clickAtRest(scene.window(), QStringLiteral("payButton")));
        ASSERT_TRUE(waitFor([&] { return shownItem(QStringLiteral("discountButton")) != nullptr; }, 30000));
        if (road == SheetRoad::sold) {
            // Exactly the price of the one product, so the sale goes through with nothing to give
            // back.
            typeText(scene, QStringLiteral("5000"));
            pressKey(scene, Qt::Key_Return);
            ASSERT_TRUE(waitFor([&] { return shownItem(QStringLiteral("printButton")) != nullptr; }, 30000));
        }
    }
};

// Every sheet opened by a click takes the keyboard: typing reaches its first
// field and Escape closes it. "Item bebas" clicked with the mouse used to
// leave the focus on its button: the name stayed "Item lain-lain", the typed
// space opened a second sheet and Escape did nothing.
TEST_P(CheckoutSheetKeys, OpenedByAClickItTakesTheKeysAndEscapeClosesIt)
{
    const SheetCase& c = GetParam();
    QmlWarnings warnings;
    FakePrintSpooler spooler;
    spooler.names = QStringList{QStringLiteral("POS-80")};
    // Filled in before open(), since the controller gets its copy of `receipt` when it is made.
    receipt = ReceiptSources{dao(), app.container->read(systemDaoProvider)};
    receipt->spooler = &spooler;
    // A future that is already finished and holds no logo, so printing has nothing to load or wait
    // for.
    receipt->logoBytes = [] { return QtFuture::makeReadyFuture(std::optional<QByteArray>()); };
    setBusinessMode(QStringLiteral("fnb"));
    product(QStringLiteral("Teh Botol"), 5000);
    ASSERT_TRUE(open(c.size)) << scene.errors().toStdString();
    // Stops the test if the road could not be walked, instead of clicking a button that is not
    // there.
    ASSERT_NO_FATAL_FAILURE(walk(c.road));

    ASSERT_TRUE(clickAtRest(scene.window(), QString::fromLatin1(c.button)));
    // The focus must enter the sheet through the click alone; the test does nothing to move it
    // there.
    ASSERT_TRUE(waitFor([&] { return keysInsideASurface(); }, 30000)) << "focus on " << focusedName().toStdString();
    if (c.field) {
        ASSERT_TRUE(waitFor([&] { return focusedName() == QLatin1String(c.field); }, 30000))
            << "focus on " << focusedName().toStdString();
    }
    // Counted after the sheet has opened and before anything is typed, as the measure for both
    // checks that follow.
    const int opened = openSurfaces();
    typeText(scene, QString::fromUtf8(c.typed));
    if (c.field) {
        EXPECT_EQ(shownItem(QString::fromLatin1(c.field))->property("text").toString(), QString::fromUtf8(c.expected));
    }
    // A typed space never reaches the button behind the sheet.
    EXPECT_EQ(openSurfaces(), opened);
    // Escape has a meaning for the stage too: on the success view it returns to the cart.
    // Comparing the stage afterwards shows that the sheet kept the key to itself.
    const CartStage stage = _screen->stage();

    pressKey(scene, Qt::Key_Escape);
    // Exactly one surface fewer, and the keys are back outside: a sheet that closes but keeps the
    // focus would fail.
    EXPECT_TRUE(waitFor([&] { return openSurfaces() == opened - 1 && !keysInsideASurface(); }, 30000));
    // Escape closed the sheet, not the stage behind it.
    EXPECT_EQ(_screen->stage(), stage);
    EXPECT_EQ(warnings.text(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, CheckoutSheetKeys,
    ::testing::Values(SheetCase{"ItemBebas", QSize(1280, 720), SheetRoad::none, "customItem", "customName", "Es teh", "Es teh"},
                      SheetCase{"ItemBebas", QSize(400, 800), SheetRoad::none, "customItem", "customName", "Es teh", "Es teh"},
                      SheetCase{"Diskon", QSize(1280, 720), SheetRoad::paying, "discountButton", "discountField", "1000", "1000"},
                      SheetCase{"Diskon", QSize(400, 800), SheetRoad::paying, "discountButton", "discountField", "1000", "1000"},
                      SheetCase{"CatatanPesanan", QSize(1280, 720), SheetRoad::line, "editNote", "noteField", "tanpa es", "tanpa es"},
                      SheetCase{"KeranjangDitahan", QSize(1280, 720), SheetRoad::held, "heldChip", nullptr, " ", nullptr},
                      SheetCase{"Printer", QSize(1280, 720), SheetRoad::sold, "printButton", nullptr, " ", nullptr}),
    [](const ::testing::TestParamInfo<SheetCase>& info) {
        // GoogleTest wants unique names of letters, digits and underscores, so the width tells the
        // repeated cases apart: ItemBebas_1280 and ItemBebas_400.
        return std::string(info.param.name) + "_" + std::to_string(info.param.size.width());
    });

// Retail, tax 11 % added: a product stored at 9.000.000.000.000.000.000
// clicked on the checkout once killed the event loop from payLabel() and
// left a "cart" note that crashed every later start. The click is refused
// with the bound's sentence; a cart note that holds such a line opens with
// the amount due unreadable, and "Bayar" keeps the cart.
TEST_F(CheckoutScreenUi, AnAmountBeyondTheBoundNeitherCrashesTheClickNorTheNextStart)
{
    const QSize size(1280, 720);
    // The rate is in basis points, 1100 for 11 %, and `false` means that the tax is added to the
    // price.
    setBusinessMode(QStringLiteral("retail"), 1100, false);
    const QString id = product(QStringLiteral("Emas Batangan"), 1000);
    PosDatabase db = app.session->database();
    // Saved at an ordinary price and then raised directly in the table, past the dao's own way of
    // saving. The number fits a signed 64-bit integer, whose limit is about 9.22e18, but with 11 %
    // added it would be 9.99e18 and would not. The wait makes sure that the row is changed before
    // the screen reads it.
    db.run([id](Connection& c) {
          c.execute(QStringLiteral("UPDATE products SET price = 9000000000000000000 WHERE id = ?"), {id});
      })
        .waitForFinished();
    ASSERT_TRUE(open(size)) << scene.errors().toStdString();
    // The catalogue must hold the raised price and the card must exist; clicking earlier could
    // test the old price of 1000.
    ASSERT_TRUE(waitFor([&] {
        const auto* p = _screen->catalogue().product(id);
        return p && p->product().price == 9'000'000'000'000'000'000 && item(QStringLiteral("product_Emas Batangan"));
    }));
    ASSERT_TRUE(clickOn(scene, QStringLiteral("product_Emas Batangan")));
    // Three traces of one refusal: the cart has no line, the cashier is told once, and no cart
    // note is stored that the next start would read.
    EXPECT_TRUE(_screen->cartEmpty());
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Total keranjang terlalu besar. Paling besar Rp999.999.999.999.")});
    EXPECT_EQ(awaitFuture(dao().readLocal(QStringLiteral("cart"))), std::nullopt);
}

// The "cart" note an older version wrote with such a line opens at the next
// start: the amount due reads "Tidak terbaca" and "Bayar" keeps the cart.
TEST_F(CheckoutScreenUi, ACartNoteBeyondTheBoundOpensAtTheNextStart)
{
    const QSize size(1280, 720);
    setBusinessMode(QStringLiteral("retail"), 1100, false);
    // The product itself keeps a normal price and supplies the id; the excessive amount stands
    // only in the note.
    const QString id = product(QStringLiteral("Emas Batangan"), 1000);
    // The note an older version wrote.
    awaitFuture(dao().writeLocal(
        QStringLiteral("cart"),
        QStringLiteral(R"([{"productId":"%1","name":"Emas Batangan","price":9000000000000000000,"quantity":1}])").arg(id)));
    // The note is in the store before the controller is made, so the restore that open() waits for
    // meets it.
    ASSERT_TRUE(open(size)) << scene.errors().toStdString();
    ASSERT_TRUE(waitFor([&] { return shownItem(QStringLiteral("cartDue")) != nullptr; }));
    // The line is kept and the screen opens; only the sum that cannot be worked out is replaced by
    // words.
    EXPECT_EQ(shownItem(QStringLiteral("cartDue"))->property("text").toString(), QStringLiteral("Tidak terbaca"));
    shot(QStringLiteral("cart_beyond_bound"), size);
    ASSERT_TRUE(clickOn(scene, QStringLiteral("payButton")));
    // The click gets an answer but no payment begins, so the cart is still there for the cashier
    // to correct.
    EXPECT_EQ(_screen->stage(), CartStage::cart);
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Total keranjang terlalu besar. Paling besar Rp999.999.999.999.")});
}

} // namespace varnoq::testing
