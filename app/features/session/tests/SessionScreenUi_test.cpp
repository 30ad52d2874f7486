// The session page and the owner sheets driven through their QML.
#include "features/auth/QmlSheetHost.h"
#include "features/session/SessionAccessGate.h"
#include "features/session/SessionScreenController.h"
#include "features/session/OwnerPinSetup.h"
#include "features/session/OwnerPinSetupController.h"
#include "features/session/tests/SessionFixture.h"
#include "features/auth/tests/UiSupport.h"
#include "features/shell/tests/AnimationWatch.h"

#include <QQmlContext>
#include <QSignalSpy>

namespace varnoq::testing {
namespace {

// Runs the page over a real controller and the fixture's store, so a click or a key goes through
// QML, the controller and the database. The scene holds only a raw pointer to the controller, so
// each test declares the controller before its QmlScene: locals are destroyed in reverse order,
// and the bindings go before the object they read.
class SessionScreenUiTest : public SessionFixture {
protected:
    void SetUp() override
    {
        // The rows are written before a controller exists, so its first load already finds them.
        // Budi and ani have a PIN and Citra has none, which gives the tests a row that must not
        // react.
        bindStore();
        setOwnerPin("Sari Wulandari", "1234");
        budi = addStaff("Budi Santoso", QStringLiteral("4321"));
        addStaff("Citra", std::nullopt);
        addStaff("ani", QStringLiteral("5555"));
        test::await(dao.saveProfile(profileNamed("Warung Makan Sederhana")));
    }
    static ProfileUpdate profileNamed(const QString& name)
    {
        ProfileUpdate p;
        p.name = name;
        return p;
    }
    // Returns only once the first load is done, so tests can read people() at once. The last
    // service, the owner setup callback, is left empty because no test using this helper taps the
    // owner row. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    std::unique_ptr<SessionScreenController> controller()
    {
        auto p = std::make_unique<SessionScreenController>(
            SessionScreenController::Services {dao, clock, tickers.factory(), {}});
        EXPECT_TRUE(waitUntil([&] { return p->loaded(); }));
        return p;
    }
    // Loads the page with motion off, so the window can come to rest before a click or a
    // screenshot. A window that never gets still is recorded as a failure, but the return value
    // tells only whether the QML loaded.
    bool load(QmlScene& s, SessionScreenController* page, QSize size)
    {
        // Must come before the load: the QML below binds `page` to this name as it is created.
        s.engine().rootContext()->setContextProperty("sessionPage", page);
        s.setSingleton("Motion", "enabled", false);
        const bool ok = s.load(R"(import "qrc:/varnoq/features/session/qml"
            Item { SessionScreen { anchors.fill: parent; page: sessionPage } })",
            size);
        EXPECT_TRUE(ok) << s.errors().toStdString();
        EXPECT_TRUE(ok && waitForStill(s.window()));
        return ok;
    }

    // The staff id of Budi; it is also the key of his row, whose object name is "person-" plus
    // that key.
    QString budi;
};

TEST_F(SessionScreenUiTest, ACashierPicksTheirNameAndTypesThePinOnTheKeyboard)
{
    for (const QSize size : {kWide, kPhone}) {
        SCOPED_TRACE(size.width());
        // Each pass starts with nobody signed in, which the "Belum ada yang memakai kasir" check
        // relies on.
        test::await(dao.endSession());
        auto page = controller();
        QmlScene s;
        ASSERT_TRUE(load(s, page.get(), size));
        const QString tag = size == kWide ? "wide" : "phone";
        EXPECT_TRUE(showsText(s, "Warung Makan Sederhana"));
        EXPECT_TRUE(showsText(s, "Belum ada yang memakai kasir"));
        screenshot(s, "session-nobody-" + tag);

        // Citra has no PIN: her row does nothing.
        clickAt(s, shown(s, "person-" + page->people().at(2).toMap().value("key").toString()));
        // The owner comes first and the staff follow in byte order, where capitals sort before
        // small letters: owner, Budi, Citra, ani. Index 2 is therefore Citra.
        EXPECT_FALSE(page->padShown());

        clickAt(s, shown(s, "person-" + budi));
        EXPECT_TRUE(waitUntil([&] { return page->padShown(); }));
        // Keys are sent only after the pad has settled.
        ASSERT_TRUE(waitForStill(s.window()));
        ASSERT_TRUE(page->padShown());
        EXPECT_TRUE(showsText(s, "Budi Santoso"));
        // Digits and Backspace from the keyboard reach the pad.
        QTest::keyClick(s.window(), Qt::Key_9);
        QTest::keyClick(s.window(), Qt::Key_9);
        QTest::keyClick(s.window(), Qt::Key_Backspace);
        // "9", then "99", then Backspace: one digit is left.
        EXPECT_EQ(page->pinText(), "9");
        // Three more nines make "9999". No confirm key follows: the fourth digit itself starts the
        // check.
        for (const auto key : {Qt::Key_9, Qt::Key_9, Qt::Key_9})
            QTest::keyClick(s.window(), key);
        // The PIN check is asynchronous, so both its end and its effect are awaited. The
        // controller is new in each pass, so the shake count starts from zero and one wrong PIN
        // makes it exactly 1.
        ASSERT_TRUE(waitUntil([&] { return !page->busy() && page->shakeCount() == 1; }));
        EXPECT_TRUE(showsText(s, "PIN kasir salah."));
        screenshot(s, "session-pin-error-" + tag);

        clickAt(s, shown(s, "sessionBack"));
        EXPECT_FALSE(page->padShown());
        clickAt(s, shown(s, "person-" + budi));
        EXPECT_TRUE(waitUntil([&] { return page->padShown(); }));
        ASSERT_TRUE(waitForStill(s.window()));
        for (const auto key : {Qt::Key_4, Qt::Key_3, Qt::Key_2, Qt::Key_1})
            QTest::keyClick(s.window(), key);
        ASSERT_TRUE(waitUntil([&] { return page->hasOperator(); }));
        // value_or turns a missing entry into an empty text, so the check fails instead of reading
        // an empty optional.
        EXPECT_EQ(meta("activeOperator").value_or("").contains("Budi Santoso"), true);
        page->back();
        EXPECT_TRUE(waitUntil([&] { return showsText(s, "Budi Santoso"); }));
        ASSERT_TRUE(waitForStill(s.window()));
        screenshot(s, "session-running-" + tag);

        clickAt(s, shown(s, "sessionEnd"));
        ASSERT_TRUE(waitUntil([&] { return !page->hasOperator(); }));
        // Ending the session must remove the renewal time as well as the operator.
        EXPECT_FALSE(meta("activeSession"));
    }
}

// The form is a box centred on the page: wide min(width − 64, 856) across,
// the phone's min(width − 32, 1080) by min(height − 24, 760).
TEST_F(SessionScreenUiTest, TheFormIsACentredBoxOfItsOwnWidth)
{
    // The 1920 window reaches the cap: min(1920 − 64, 856) is 856, so the left edge is expected at
    // (1920 − 856) / 2 = 532.
    for (const QSize size : {kWide, QSize(1920, 1080), kPhone}) {
        SCOPED_TRACE(size.width());
        auto page = controller();
        QmlScene s;
        ASSERT_TRUE(load(s, page.get(), size));
        QQuickItem* box = shown(s, "sessionBox");
        ASSERT_TRUE(box);
        const bool wide = size.width() >= 1024;
        const qreal width = wide ? std::min(size.width() - 64, 856) : std::min(size.width() - 32, 1080);
        EXPECT_DOUBLE_EQ(box->width(), width);
        if (!wide)
            EXPECT_DOUBLE_EQ(box->height(), std::min(size.height() - 24, 760));
        // The box's own x and y are relative to its parent; mapped to the scene they can be
        // compared with the window size.
        const QPointF topLeft = box->mapToScene(QPointF(0, 0));
        EXPECT_NEAR(topLeft.x(), (size.width() - box->width()) / 2, 0.5);
        EXPECT_NEAR(topLeft.y(), (size.height() - box->height()) / 2, 0.5);
        screenshot(s, QStringLiteral("session-box-%1x%2").arg(size.width()).arg(size.height()));
    }
}

// The live dot and the rail's presence dot pulse for a few seconds after
// they appear, then rest: an idle window showing them draws no frames.
TEST_F(SessionScreenUiTest, ThePulsesRestSoAnIdleWindowDrawsNothing)
{
    QmlScene s;
    // Motion is switched on here, unlike in load(), because without it there would be no pulse to
    // watch come to rest.
    s.setSingleton("Motion", "enabled", true);
    ASSERT_TRUE(s.load(R"(import "qrc:/varnoq/features/session/qml"
        Row {
            spacing: 20
            SessionLiveDot { objectName: "liveDot" }
            SessionRailIdentity { objectName: "rail"; hasOperator: true; operatorName: "Budi"; sessionLabel: "Sesi kasir" }
        })", kPhone));
    QObject* dot = s.find("liveDot");
    QObject* rail = s.find("rail");
    ASSERT_TRUE(dot && rail);
    EXPECT_TRUE(dot->property("pulsing").toBool());
    EXPECT_TRUE(rail->property("pulsing").toBool());
    // One pulse's duration times the number of pulses is the whole time an item stays active. The
    // values are read from the items, so the wait follows a change in the QML, and the longer one
    // counts because both must be at rest.
    const int longest = std::max(dot->property("pulseDuration").toInt() * dot->property("pulses").toInt(),
        rail->property("pulseDuration").toInt() * rail->property("pulses").toInt());
    ASSERT_TRUE(waitUntil([&] { return !dot->property("pulsing").toBool() && !rail->property("pulsing").toBool(); },
        longest + 30000));
    // Settled (the frame of the last step drawn): over one more pulse's
    // time nothing is drawn.
    QSignalSpy drawn(s.window(), &QQuickWindow::frameSwapped);
    // Asks for one last frame and waits for it. The counter is connected only afterwards, so this
    // frame is not counted.
    s.window()->update();
    ASSERT_TRUE(drawn.wait(30000));
    int frames = 0;
    // With the window as context object the lambda runs in the window's thread, even if the signal
    // comes from a render thread.
    QObject::connect(s.window(), &QQuickWindow::frameSwapped, s.window(), [&] { ++frames; });
    // A time that is the behaviour: a window at rest stays quiet for a whole pulse.
    QTest::qWait(std::max(dot->property("pulseDuration").toInt(), rail->property("pulseDuration").toInt()));
    EXPECT_EQ(frames, 0);

    // A new person in the rail pulses again, and rests again.
    rail->setProperty("operatorName", "Citra");
    // Read without waiting: the change of name must restart the pulse within the setProperty call.
    EXPECT_TRUE(rail->property("pulsing").toBool());
    ASSERT_TRUE(waitUntil([&] { return !rail->property("pulsing").toBool(); }, longest + 30000));
}

TEST_F(SessionScreenUiTest, TheTappedAvatarFliesIntoTheRunningSessionFace)
{
    // The missing staff id marks the owner. The session is stored first, so each new controller
    // finds a running one.
    test::await(dao.writeSession(ActiveOperator(std::nullopt, "Sari Wulandari", PosDao::isoUtc(clock->now()))));
    for (const bool motion : {false, true}) {
        SCOPED_TRACE(motion);
        auto page = controller();
        ASSERT_TRUE(waitUntil([&] { return page->hasOperator(); }));
        // Created before the flight is set, so an end that comes while the scene loads is still
        // counted.
        QSignalSpy ended(page.get(), &SessionScreenController::flightEnded);
        page->setFlight(SessionAvatarFlight::start(
            QRectF(20, 600, 30, 30), *page->activeOperator(), SessionAvatarOrigin::rail));
        QmlScene s;
        // load() is not used here: it switches motion off and waits for a still window, and by
        // then the flight would be over.
        s.engine().rootContext()->setContextProperty("sessionPage", page.get());
        s.setSingleton("Motion", "enabled", motion);
        ASSERT_TRUE(s.load(R"(import "qrc:/varnoq/features/session/qml"
            Item { SessionScreen { anchors.fill: parent; page: sessionPage } })", kWide));
        if (motion) {
            QQuickItem* copy = nullptr;
            // The copy does not exist until the flight starts, so the condition looks it up again
            // on each try. An x above 20 means it has left its starting rectangle.
            EXPECT_TRUE(waitUntil([&] { return (copy = shown(s, "flightCopy")) && copy->x() > 20; }));
            ASSERT_TRUE(copy);
            EXPECT_GT(copy->x(), 20); // on its way
            EXPECT_TRUE(page->flying());
        }
        // Holds for both passes: with motion off the flight must also report its end, exactly
        // once.
        ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }, 30000));
        EXPECT_FALSE(page->flying());
        ASSERT_TRUE(waitForStill(s.window()));
        EXPECT_FALSE(shown(s, "flightCopy"));
    }
}

TEST_F(SessionScreenUiTest, NoStaffShowsOnlyTheOwnerWithTheSetupOffer)
{
    // Removes what SetUp stored. Without staff only the owner row is left, and without a lock it
    // offers the setup.
    sql("DELETE FROM staff");
    sql("DELETE FROM owner_locks");
    for (const QSize size : {kWide, kPhone}) {
        auto page = controller();
        QmlScene s;
        ASSERT_TRUE(load(s, page.get(), size));
        EXPECT_TRUE(showsText(s, "Atur PIN pemilik"));
        if (size == kWide)
            EXPECT_TRUE(showsText(s, "1 orang"));
        screenshot(s, QStringLiteral("session-no-staff-") + (size == kWide ? "wide" : "phone"));
    }
}

TEST_F(SessionScreenUiTest, TheOwnerSheetsShowTheirStages)
{
    for (const QSize size : {kWide, kPhone}) {
        const QString tag = size == kWide ? "wide" : "phone";
        QmlScene s;
        s.setSingleton("Motion", "enabled", false);
        ASSERT_TRUE(s.load("Rectangle { color: Theme.pageBackground }", size));
        // Host and gate are declared after the scene they use, so they are destroyed before it.
        QmlSheetHost host(s.root());
        SessionAccessGate gate(host, pinServices(),
            {[] { return false; }, [] { return std::optional<ActiveOperator>(); }, [] { return CashierAccess(); }});
        // The future stays open through a wrong PIN: the same request is answered by the second
        // try below, without opening the sheet again.
        QFuture<bool> approved = gate.requireOwner();
        ASSERT_TRUE(waitUntil([&] { return shown(s, "ownerLockPad") != nullptr; }));
        ASSERT_TRUE(waitForStill(s.window()));
        for (const auto key : {Qt::Key_1, Qt::Key_1, Qt::Key_1, Qt::Key_1})
            QTest::keyClick(s.window(), key);
        ASSERT_TRUE(waitUntil([&] { return showsText(s, "PIN pemilik salah."); }));
        screenshot(s, "owner-lock-error-" + tag);
        // The PIN from SetUp. The failed "1111" must have been cleared, or these four digits would
        // not form "1234".
        for (const auto key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
            QTest::keyClick(s.window(), key);
        ASSERT_TRUE(test::waitFor(approved));
        EXPECT_TRUE(approved.result());

        // Both stages of the PIN sheet (changing mode: no sign-in first).
        QFuture<std::optional<bool>> saved = showOwnerPinSetupSheet(host, pinServices(), true, QStringLiteral("Sari"));
        ASSERT_TRUE(waitUntil([&] { return shown(s, "ownerPinPad") != nullptr; }));
        ASSERT_TRUE(waitForStill(s.window()));
        screenshot(s, "owner-pin-first-" + tag);
        for (const auto key : {Qt::Key_2, Qt::Key_4, Qt::Key_6, Qt::Key_8})
            QTest::keyClick(s.window(), key);
        ASSERT_TRUE(waitUntil([&] { return showsText(s, "Ulangi PIN pemilik"); }));
        // Differs from the first entry, 2468, only in the last digit, so a comparison of less than
        // the whole PIN would not pass.
        for (const auto key : {Qt::Key_2, Qt::Key_4, Qt::Key_6, Qt::Key_9})
            QTest::keyClick(s.window(), key);
        ASSERT_TRUE(waitUntil([&] { return showsText(s, "PIN tidak cocok. Coba lagi."); }));
        screenshot(s, "owner-pin-repeat-" + tag);
        clickAt(s, shown(s, "ownerPinLater"));
        ASSERT_TRUE(test::waitFor(saved));
        // Tests whether the optional holds a value, not the bool inside: leaving by "later" must
        // give an empty result, and a stored false would fail here.
        EXPECT_FALSE(saved.result());
        // The sheet has gone before the window does.
        ASSERT_TRUE(waitUntil([&] { return shown(s, "ownerPinPad") == nullptr; }));
        ASSERT_TRUE(waitForStill(s.window()));
    }
}

} // namespace
} // namespace varnoq::testing

namespace varnoq::testing {
namespace {

// A plain TEST, since these items take all they show from properties and need no store or
// controller.
TEST(SessionLookUiTest, AvatarsChipAndRailIdentity)
{
    QmlScene s;
    s.setSingleton("Motion", "enabled", false);
    ASSERT_TRUE(s.load(R"(import "qrc:/varnoq/features/session/qml"
        Column {
            property int taps: 0
            OperatorAvatar { objectName: "small"; name: " budi"; size: 30 }
            OperatorAvatar { objectName: "large"; name: " budi"; size: 62 }
            OperatorAvatar { objectName: "blank"; name: "  "; size: 40 }
            CashierChip { objectName: "nobodyChip"; sessionLabel: "Sesi kasir"; pickLabel: "Pilih kasir"; onTapped: parent.taps++ }
            CashierChip { objectName: "longChip"; hasOperator: true; operatorName: "Bernadette Kusumawardhani Putri"
                          sessionLabel: "Sesi kasir"; pickLabel: "Pilih kasir" }
            SessionRailIdentity { objectName: "rail"; hasOperator: false }
        })", kWide));
    // The initial is 0.42 of the avatar's size: 30 × 0.42 = 12.6 and 62 × 0.42 = 26.04.
    EXPECT_DOUBLE_EQ(s.find("small")->property("initialSize").toDouble(), 12.6);
    EXPECT_DOUBLE_EQ(s.find("large")->property("initialSize").toDouble(), 26.04);
    EXPECT_EQ(s.find("small")->property("initial").toString(), "B");
    EXPECT_EQ(s.find("blank")->property("initial").toString(), "?");
    auto* chip = itemNamed(s, "nobodyChip");
    clickAt(s, chip);
    // The handler counts on the Column, which is the root, so exactly one tap must have arrived.
    EXPECT_EQ(s.root()->property("taps").toInt(), 1);
    // A long name must not widen the chip past 150.
    EXPECT_LE(itemNamed(s, "longChip")->implicitWidth(), 150);
    EXPECT_FALSE(itemNamed(s, "rail")->isVisible()); // nobody signed in
}

} // namespace
} // namespace varnoq::testing
