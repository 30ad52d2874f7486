/*
 * Drives the scan route in a real QML window with key and mouse clicks and checks what the page
 * gets back. RouteScene loads a small page whose functions open the route, and the route's reply
 * lands in the page's `answer` property, which the tests wait on and compare. Each test creates
 * its CountingSounds first, so sounds go to a recorder for the whole test. Where a session is
 * used, its controller is built before the scene that refers to it. The two session tests run once
 * per window size, with new objects each time.
 */
#include "QmlScene.h"
#include "ScannerStandIns.h"
#include "features/checkout/tests/SceneWaits.h"

#include <QDir>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace varnoq::testing {

namespace {

// A screen with a button that opens the route; what the route answered
// lands in `answer`.
const char* kScene = "import \"qrc:/varnoq/features/scanner/qml/Scanner.js\" as Scanner\n"
                     "Rectangle { id: page; color: Theme.colors.surface\n"
                     "  property var answer: 'open'\n"
                     "  function openSession() { Scanner.openScanRoute(page, session).then(r => page.answer = r); }\n"
                     "  function openSingle() { Scanner.scanBarcode(page).then(r => page.answer = r); }\n"
                     "  function miss(code) { Scanner.showScanMiss(page, code); } }";

// Knows two codes; any other code gives no name, which is how the tests bring about the
// unknown-code path.
BarcodeScanController::Lookup catalogue()
{
    return [](const QString& code) -> std::optional<QString> {
        if (code == QLatin1String("8991001"))
            return QStringLiteral("Indomie Goreng Spesial Jumbo Pedas");
        if (code == QLatin1String("8991002"))
            return QStringLiteral("Aqua 600 ml");
        return std::nullopt;
    };
}

// Holds the window, the page and the `shell` object for one run. `shell` is declared before
// `scene`, so it is destroyed after it and the QML never refers to a dead object.
struct RouteScene {
    RouteScene(QSize size, BarcodeScanController* session)
    {
        // Both context properties are set before the page loads, so that everything evaluated
        // while loading can already see them. `session` may be null for the pages that scan a
        // single code.
        scene.engine().rootContext()->setContextProperty(QStringLiteral("shell"), &shell);
        scene.engine().rootContext()->setContextProperty(QStringLiteral("session"), session);
        loaded = scene.load(QString::fromLatin1(kScene), size);
        if (loaded)
            waitForStill(scene);
    }
    // Calls a function of the page; the route's answer starts again at 'open'.
    void call(const char* method, const QVariant& arg = {})
    {
        // Without this reset a second call on the same scene would still hold the earlier reply,
        // and answered() would return at once.
        scene.root()->setProperty("answer", QStringLiteral("open"));
        // An invalid variant stands for "no argument": invokeMethod has to be given as many
        // arguments as the QML function declares.
        if (arg.isValid())
            QMetaObject::invokeMethod(scene.root(), method, Q_ARG(QVariant, arg));
        else
            QMetaObject::invokeMethod(scene.root(), method);
        waitForStill(scene);
    }
    void type(const QString& text)
    {
        // keyClick takes a plain char, so the text must stay within Latin-1.
        for (const QChar c : text)
            QTest::keyClick(scene.window(), c.toLatin1());
        waitForFrame(scene);
    }
    void enter()
    {
        QTest::keyClick(scene.window(), Qt::Key_Return);
        waitForStill(scene);
    }
    bool click(const QString& name)
    {
        // A missing or hidden item gives false, so a test can assert on the click itself.
        // Otherwise the item's centre is mapped to window coordinates, where the mouse event is
        // sent.
        auto* item = qobject_cast<QQuickItem*>(scene.find(name));
        if (!item || !item->isVisible())
            return false;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return waitForStill(scene);
    }
    // Call this only while the route is open, since the field is used without a null check.
    QString fieldText() { return scene.find(QStringLiteral("codeField"))->property("text").toString(); }
    QVariant answer() { return scene.root()->property("answer"); }
    // Waits until the route has answered (the page's answer left 'open').
    bool answered()
    {
        // A list or a null reply passes by its type, a text reply such as "4711" by differing from
        // "open".
        return waitFor([&] {
            const QVariant a = answer();
            return a.typeId() != QMetaType::QString || a.toString() != QLatin1String("open");
        });
    }
    void shot(const QString& name, QSize size)
    {
        // mkpath also succeeds when the folder is already there. The file name carries the size,
        // for example scanner_cart_empty_1280x720.png, so the runs for two sizes do not overwrite
        // each other.
        QDir().mkpath(QStringLiteral(VARNOQ_SCREENSHOT_DIR));
        scene.grab().save(QStringLiteral(VARNOQ_SCREENSHOT_DIR "/%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
    }

    ScannerShell shell;
    QmlScene scene;
    bool loaded = false;
};

// One wide and one tall window.
const QList<QSize> kSizes{QSize(1280, 720), QSize(400, 800)};

} // namespace

TEST(BarcodeScanScreenTest, ACodeTypedThreeTimesIsOneRowOfThreeAndSelesaiAnswersAll)
{
    CountingSounds sounds;
    for (const QSize size : kSizes) {
        // Declared before the scene and therefore destroyed after it, because the page's context
        // keeps a raw pointer to it.
        BarcodeScanController session(lookupAppLocalizations(QStringLiteral("id")), catalogue(), ScanSessionMode::cart);
        RouteScene s(size, &session);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        s.call("openSession");
        s.shot(QStringLiteral("scanner_cart_empty"), size);
        for (int i = 0; i < 3; ++i) {
            s.type(QStringLiteral("8991001"));
            s.enter();
            EXPECT_EQ(s.fieldText(), QString()) << "an accepted code empties the field";
        }
        s.type(QStringLiteral("8991002"));
        s.enter();
        // Four accepted scans make two rows: the repeated code raises the count of its row to 3
        // instead of adding rows.
        ASSERT_EQ(session.rows().size(), 2);
        EXPECT_EQ(session.rows().at(0).toMap().value("count").toInt(), 3);
        ASSERT_TRUE(s.scene.find(QStringLiteral("sessionRow_0")));
        s.shot(QStringLiteral("scanner_cart_banner"), size);

        // "Kurangi satu" on the first row.
        auto* row = qobject_cast<QQuickItem*>(s.scene.find(QStringLiteral("sessionRow_0")));
        QQuickItem* minus = nullptr;
        // The search starts at the row, because with two rows a search by name over the whole
        // scene could find the button of the other one.
        for (QQuickItem* child : row->findChildren<QQuickItem*>()) {
            if (child->objectName() == QLatin1String("removeOne"))
                minus = child;
        }
        ASSERT_TRUE(minus);
        const QPointF centre = minus->mapToScene(QPointF(minus->width() / 2, minus->height() / 2));
        QTest::mouseClick(s.scene.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // The click reaches the session through the event loop, so the count is awaited before it
        // is checked: 3 scans less 1 leave 2.
        waitFor([&] { return session.codes().count(QStringLiteral("8991001")) == 2; });
        waitForStill(s.scene);
        EXPECT_EQ(session.codes().count(QStringLiteral("8991001")), 2);

        // An unknown code stays selected in the field for the next scan.
        s.type(QStringLiteral("0000"));
        s.enter();
        EXPECT_EQ(s.fieldText(), QStringLiteral("0000"));
        EXPECT_EQ(s.scene.find(QStringLiteral("codeField"))->property("selectedText").toString(),
                  QStringLiteral("0000"));
        // Typing over the selection replaces it. Were the old text not selected, the field would
        // read "00008991002". No Enter follows, so this code is not added to the session.
        s.type(QStringLiteral("8991002"));
        EXPECT_EQ(s.fieldText(), QStringLiteral("8991002"));

        ASSERT_TRUE(s.click(QStringLiteral("finishSession")));
        s.answered();
        // The reply and the disappearance of the route are awaited separately, as the last
        // expectation is about the field being gone.
        waitFor([&] { return !s.scene.find(QStringLiteral("codeField")); });
        // Two of the first code are left after the removal and one of the second. Neither the
        // unknown "0000" nor the text typed without Enter is in the list.
        EXPECT_EQ(s.answer().toStringList(), (QStringList{"8991001", "8991001", "8991002"}));
        EXPECT_FALSE(s.scene.find(QStringLiteral("codeField"))) << "the route has gone";
    }
}

TEST(BarcodeScanScreenTest, CountModeAndTheUnknownCodeStripLookRight)
{
    CountingSounds sounds;
    for (const QSize size : kSizes) {
        // The last callback replies at once with no value, so nothing in this test waits for
        // outside data.
        BarcodeScanController count(lookupAppLocalizations(QStringLiteral("id")), catalogue(), ScanSessionMode::count,
                                    [](const QString&) { return QtFuture::makeReadyFuture(std::optional<QString>()); });
        RouteScene s(size, &count);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        s.call("openSession");
        s.type(QStringLiteral("8991002"));
        s.enter();
        s.type(QStringLiteral("8991002"));
        s.enter();
        // In count mode a repeated code is listed once, whereas the cart session above lists it
        // once per scan.
        EXPECT_EQ(count.codes(), QStringList{"8991002"});
        s.shot(QStringLiteral("scanner_count_chosen"), size);
        s.type(QStringLiteral("12345678901234"));
        s.enter();
        auto* strip = qobject_cast<QQuickItem*>(s.scene.find(QStringLiteral("unknownStrip")));
        ASSERT_TRUE(strip);
        // Finding the strip is not enough, since an item can exist in the scene while hidden.
        EXPECT_TRUE(strip->isVisible());
        s.shot(QStringLiteral("scanner_unknown_strip"), size);
        // Escape closes a session with its list, as "Selesai" does.
        QTest::keyClick(s.scene.window(), Qt::Key_Escape);
        s.answered();
        // The unknown 14-digit code is left out of the reply.
        EXPECT_EQ(s.answer().toStringList(), QStringList{"8991002"});
    }
}

TEST(BarcodeScanScreenTest, ScanBarcodeAnswersTheTypedCodeOrNothingWhenClosed)
{
    CountingSounds sounds;
    // No session is needed here: scanBarcode is given only the page.
    RouteScene s(QSize(400, 800), nullptr);
    ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
    s.call("openSingle");
    s.shot(QStringLiteral("scanner_single"), QSize(400, 800));
    // The blanks around the code check that it is trimmed before it is handed back.
    s.type(QStringLiteral(" 4711 "));
    s.enter();
    s.answered();
    EXPECT_EQ(s.answer().toString(), QStringLiteral("4711"));

    s.call("openSingle");
    ASSERT_TRUE(s.click(QStringLiteral("scanClose")));
    s.answered();
    // "Nothing" may arrive as an invalid or as a null variant, and both are accepted.
    EXPECT_FALSE(s.answer().isValid() && !s.answer().isNull()) << s.answer().toString().toStdString();
}

TEST(BarcodeScanScreenTest, ShowScanMissAlertsAndShowsTheErrorSnackBar)
{
    CountingSounds sounds;
    RouteScene s(QSize(1280, 720), nullptr);
    ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
    s.call("miss", QStringLiteral("ABC"));
    // Looks for the message by its text on all objects below the window's content. An object
    // without a `message` property yields an empty text and so does not match.
    const auto shown = [&] {
        for (QObject* o : s.scene.window()->contentItem()->findChildren<QObject*>()) {
            if (o->property("message").toString() == QStringLiteral("Barcode \"ABC\" tidak ditemukan."))
                return true;
        }
        return false;
    };
    // Waits for the sound and the message together, as neither order is assumed. The expectations
    // below then tell which of them is lacking.
    waitFor([&] { return !sounds.played.isEmpty() && shown(); });
    // Comparing the whole list also rules out a click or a second alert.
    EXPECT_EQ(sounds.played, QStringList{"alert"});
    EXPECT_TRUE(shown());
}

} // namespace varnoq::testing
