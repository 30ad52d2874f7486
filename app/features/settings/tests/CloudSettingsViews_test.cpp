/*
 * Checks the tills page and the phone verification sheet as they are drawn, with input sent to the
 * window at each screen size. For the tills, a scene connects the page's controller to a bench
 * that plays the cloud, and the tests wait until the controller's list and the rows on screen
 * agree. One test reloads that list in the middle of layout many times over and measures the rows
 * after each round. The phone sheet talks to a local test server, and the QR code is read back
 * from the picture of the window.
 */
#define ZX_USE_UTF8
#include "ScreenDriver.h"
#include "TillsBench.h"
#include "features/auth/tests/ManualTicker.h"

#include "features/settings/PhoneVerificationSheetController.h"
#include "features/shell/ShellRoot.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

#include <ZXing/ReadBarcode.h>

namespace varnoq::testing {

namespace {

// The tills page over a real shell root, its body answering from the bench.
struct TillsScene {
    // The bench and the timers come first, so they are destroyed last, after the scene and the
    // shell that use them.
    TillsBench bench;
    ManualTimers timers;
    std::unique_ptr<ShellRoot> shell;
    QmlScene scene;
    bool loaded = false;

    explicit TillsScene(QSize size, bool signedIn = true)
    {
        // Signing in has to come before load(): loading creates the body, and its boot() runs at
        // once in the factory below.
        if (signedIn)
            bench.signInNow();
        shell = std::make_unique<ShellRoot>(*bench.app.container, timers);
        shell->setControllerFactory(QStringLiteral("TillsBody"), [this](ShellRoot&, QObject* owner) -> QObject* {
            auto* body = new TillsBodyController(bench.services(), bench.clock, owner);
            body->boot();
            return body;
        });
        scene.engine().rootContext()->setContextProperty(QStringLiteral("shell"), shell.get());
        loaded = scene.load(QStringLiteral("import \"qrc:/varnoq/features/settings/qml\"\n"
                                           "Rectangle { color: Theme.pageBackground\n"
                                           "  TillsPage { anchors.fill: parent } }"),
            size);
        EXPECT_TRUE(!loaded || waitForStill(scene.window()));
    }
};

} // namespace

TEST(TillsPageViewTest, ATillIsRenamedThroughItsMenuAndTheKeyboard)
{
    for (const QSize size : screenSizes()) {
        SCOPED_TRACE(sizeTag(size).toStdString());
        TillsScene s(size);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        // The rows appear only when the list has been answered, so the row of the other till shows
        // that the page is ready for input.
        ASSERT_TRUE(waitUntil([&] { return itemNamed(s.scene, "till-" + s.bench.otherTill) != nullptr; }));
        ASSERT_TRUE(waitForStill(s.scene.window()));
        screenshot(s.scene, "tills-list-" + sizeTag(size));

        // The menu opens under its button; the first item renames.
        ASSERT_TRUE(clickOn(s.scene, "tillMenu-" + s.bench.otherTill));
        // The menu has opened and holds the keys.
        ASSERT_TRUE(waitForStill(s.scene.window()));
        // Down puts the highlight on the first item and Return triggers it, so the menu is used
        // without the mouse.
        pressKey(s.scene, Qt::Key_Down);
        pressKey(s.scene, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            auto* dialog = s.scene.find(QStringLiteral("tillRenameDialog"));
            return dialog && dialog->property("opened").toBool();
        }));
        ASSERT_TRUE(waitForStill(s.scene.window()));
        screenshot(s.scene, "tills-rename-" + sizeTag(size));
        // Selects the old name so that the typed one replaces it and is not added to it.
        QTest::keyClick(s.scene.window(), Qt::Key_A, Qt::ControlModifier);
        typeText(s.scene, QStringLiteral("Kasir Gudang"));
        pressKey(s.scene, Qt::Key_Return);
        // Reads the names from the controller, so a closed dialog alone is not enough: the new
        // name has to be in the list.
        ASSERT_TRUE(waitUntil([&] { return s.bench.names(*s.scene.root()->findChild<TillsBodyController*>())
                                               .join(",").contains("Kasir Gudang"); }));
    }
}

namespace {

// Every till the body lists stands as a row of the page: shown, as tall as
// its content, inside the list's panel, one below the other.
QString rowFaults(TillsScene& s, TillsBodyController& page)
{
    // Collects a note for each fault and returns an empty string when all is well, which lets the
    // callers both wait on the result and print it.
    QString faults;
    // Starts just above the top of the scene, so the first row has no neighbour to overlap.
    qreal lastBottom = -1;
    for (const QVariant& till : page.tills()) {
        const QString id = till.toMap().value(QStringLiteral("id")).toString();
        QQuickItem* row = itemNamed(s.scene, "till-" + id);
        if (!row || !row->isVisible() || row->height() < 1) {
            faults += QStringLiteral("till %1 not shown; ").arg(till.toMap().value(QStringLiteral("name")).toString());
            // A row that is not shown has no place to measure, so the next one is compared with
            // the last row that was.
            continue;
        }
        // Scene coordinates are shared by the row, its ancestors and the other rows, so the places
        // can be compared directly.
        const QRectF place = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        // The panel around the list clips what does not fit in it.
        for (QQuickItem* up = row->parentItem(); up && !up->inherits("QQuickFlickable"); up = up->parentItem()) {
            // Only ancestors that clip can cut a row off. The walk stops at the scrolling area,
            // where rows outside the view are normal. Half a pixel is allowed for rounding: in a
            // panel that ends at 300, a row ending at 300.4 passes and one ending at 300.6 does
            // not.
            if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).adjusted(-0.5, -0.5, 0.5, 0.5).contains(place))
                faults += QStringLiteral("till %1 cut off; ").arg(till.toMap().value(QStringLiteral("name")).toString());
        }
        // The same half pixel again: below a row that ends at 120, a row may start at 119.5 but
        // not at 119.4.
        if (place.top() + 0.5 < lastBottom)
            faults += QStringLiteral("till %1 over the row above; ").arg(till.toMap().value(QStringLiteral("name")).toString());
        lastBottom = place.bottom();
    }
    return faults;
}

} // namespace

// The tills are listed anew on every answer of the cloud (a reload, a rename,
// a till that joined), while the page is shown and while its window changes
// size. Run under the sanitizers, a row that a layout still reads after the
// list was made anew stops the program; every row stays shown in its place.
TEST(TillsPageViewTest, TheListMadeAnewWhileShownOverAndOver)
{
    TillsScene s(QSize(1280, 720));
    ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
    auto* page = s.scene.root()->findChild<TillsBodyController*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitForShown(s.scene, "till-" + s.bench.otherTill));

    // More rounds by hand: VARNOQ_WALK_ROUNDS=400.
    const int rounds = qEnvironmentVariableIntValue("VARNOQ_WALK_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("VARNOQ_WALK_ROUNDS") : 60;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // The cloud's list changes: a till renamed, in the first rounds now and
        // then one more joins.
        const QString name = QStringLiteral("Kasir %1").arg(round);
        // The name carries the number of the round, so the wait below can tell this round's list
        // from the one before.
        awaitFuture(s.bench.api->renameTill(s.bench.storeId, s.bench.otherTill, name, s.bench.ownerToken));
        // True in rounds 0, 10, 20, 30 and 40, so five tills join and the list then stays at that
        // length.
        if (round % 10 == 0 && round < 50) {
            awaitFuture(s.bench.api->joinTill(s.bench.storeId, QStringLiteral("ref-%1").arg(round),
                QStringLiteral("Tambahan %1").arg(round), s.bench.ownerToken));
        }
        // The window changes size, and the list is asked for again the moment
        // a row takes its new width: the rows are made anew while the page
        // is being laid out.
        QQuickItem* row = itemNamed(s.scene, "till-" + s.bench.otherTill);
        ASSERT_NE(row, nullptr);
        bool asked = false;
        // Fires at most once per round, on the first change of width. The call to load() then runs
        // from inside the layout's own signal, which is the moment this test is about.
        const QMetaObject::Connection asking = QObject::connect(row->parentItem(), &QQuickItem::widthChanged, page,
            [&] {
                asked = true;
                page->load();
            },
            Qt::SingleShotConnection);
        // Alternates between the first two sizes, so the list of sizes needs at least two entries.
        const QSize size = screenSizes().at(round % 2);
        s.scene.window()->resize(size);
        s.scene.root()->setSize(QSizeF(size));
        ASSERT_TRUE(waitForFrame(s.scene));
        // If the width never changed, the connection is still waiting. It has to go now, because
        // its lambda refers to a variable of this round.
        QObject::disconnect(asking);
        // Every round reloads the list, even one in which the row kept its width.
        if (!asked)
            page->load();
        // Both conditions are needed: the name shows that the new list has arrived, and the flag
        // that no load is still running.
        ASSERT_TRUE(waitFor([&] { return !page->loading() && s.bench.names(*page).join(",").contains(name); }));
        ASSERT_TRUE(waitForFrame(s.scene));
        // Polled, since the new rows may need more than one frame to reach their places.
        ASSERT_TRUE(waitFor([&] { return rowFaults(s, *page).isEmpty(); })) << rowFaults(s, *page).toStdString();
    }
    for (const QSize size : screenSizes()) {
        s.scene.window()->resize(size);
        s.scene.root()->setSize(QSizeF(size));
        ASSERT_TRUE(waitForStill(s.scene.window()));
        // Compared as text rather than as a flag, so a failure prints which tills are at fault.
        EXPECT_EQ(rowFaults(s, *page).toStdString(), std::string()) << sizeTag(size).toStdString();
        screenshot(s.scene, "tills-list-many-" + sizeTag(size));
    }
}

TEST(TillsPageViewTest, WithoutAnOwnerTheSignInCardShowsAndEscapeLeaves)
{
    for (const QSize size : screenSizes()) {
        TillsScene s(size, false);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        ASSERT_TRUE(waitUntil([&] { return itemNamed(s.scene, "tillsAuthCard")->isVisible(); }));
        ASSERT_TRUE(waitForStill(s.scene.window()));
        screenshot(s.scene, "tills-signin-" + sizeTag(size));
        // The spy has to be in place before the key is pressed, or the signal would be missed.
        QSignalSpy closed(s.scene.find(QStringLiteral("tillsPage")), SIGNAL(closed()));
        // Key events go to the item with the focus, so the page takes it first.
        itemNamed(s.scene, "tillsPage")->forceActiveFocus();
        pressKey(s.scene, Qt::Key_Escape);
        EXPECT_EQ(closed.size(), 1);
    }
}

namespace {

std::optional<std::string> decodeQr(const QImage& image)
{
    // One byte of brightness per pixel is the layout the reader is told to expect. The view only
    // points into this image, so the image has to live until the reading is done.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The row length is passed on because QImage pads its rows to four bytes: a picture 101 pixels
    // wide has rows of 104 bytes.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
        int(gray.bytesPerLine()));
    const auto result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return std::nullopt;
    // This is a UTF-8 std::string because ZX_USE_UTF8 is defined ahead of the ZXing header.
    return result.text();
}

// The timer does not repeat, so the sheet is opened once, shortly after the host item has been
// created. Both "phone" and the sheet's controller are the same context property, which has to be
// set before loading.
const char* kPhoneScene = "import \"qrc:/varnoq/features/settings/qml\"\n"
                          "Rectangle { id: host; color: Theme.pageBackground\n"
                          "  Component { id: sheet; PhoneVerificationSheet {} }\n"
                          "  Timer { running: true; interval: 10; onTriggered: Overlays.showAppSheet(host, sheet, { controller: phone }) } }";

} // namespace

TEST(PhoneVerificationViewTest, EachBodyIsDrawnAndTheDemoButtonVerifies)
{
    struct Case {
        const char* name;
        bool inbound;
        QString phone;
    };
    // The flag chooses what the server offers. In the "error" case the owner is created without a
    // phone number, although the sheet is still given one.
    for (const Case& c : {Case{"inbound", true, "+6281234567890"}, Case{"demo", false, "+6281234567890"},
             Case{"error", true, QString()}}) {
        for (const QSize size : screenSizes()) {
            SCOPED_TRACE(std::string(c.name) + " " + sizeTag(size).toStdString());
            ContainerUnderTest app;
            ManualTimers timers;
            ShellRoot shell(*app.container, timers);
            CloudTestServer server;
            server.setPhoneInbound(c.inbound);
            server.start();
            SessionApi api(std::make_unique<ApiClient>(server.baseUrl()));
            InMemoryTokenStore tokens;
            // The token is stored before the sheet's controller exists, so its first request can
            // already find it.
            awaitFuture(tokens.writeOwnerToken(server.createOwner("pemilik@warung.id", "rahasia123", c.phone)));
            ManualTickers tickers;
            // The lambdas hand out references to the locals above. The controller is declared
            // after them and is therefore destroyed first.
            PhoneVerificationSheetController phone(
                {[&]() -> SessionApi& { return api; }, [&]() -> TokenStore& { return tokens; }, [] {}, tickers.factory()},
                QStringLiteral("+6281234567890"));
            QmlScene scene;
            scene.engine().rootContext()->setContextProperty(QStringLiteral("shell"), &shell);
            scene.engine().rootContext()->setContextProperty(QStringLiteral("phone"), &phone);
            ASSERT_TRUE(scene.load(QString::fromLatin1(kPhoneScene), size)) << scene.errors().toStdString();
            // The cases end differently, some with a result and one with an error, so either of
            // them ends the wait.
            ASSERT_TRUE(waitUntil([&] { return phone.hasResult() || !phone.error().isEmpty(); }));
            ASSERT_TRUE(waitUntil([&] { return !phone.busy(); }));
            ASSERT_TRUE(waitForStill(scene.window()));
            screenshot(scene, QStringLiteral("phone-%1-").arg(QLatin1String(c.name)) + sizeTag(size));
            if (std::string(c.name) == "inbound") {
                // The QR code on screen opens the prepared WhatsApp message.
                auto* qr = itemNamed(scene, "phoneQr");
                ASSERT_NE(qr, nullptr);
                // Takes 16 pixels more on each side, because a QR reader needs the light margin
                // around the code. A code 200 pixels wide gives a cut of 232.
                const QRectF area = qr->mapRectToScene(QRectF(-16, -16, qr->width() + 32, qr->height() + 32));
                // Scene coordinates are used as pixel positions in the picture, which holds at a
                // device pixel ratio of 1.
                const QImage shot = scene.grab().copy(area.toRect());
                // A code that cannot be read counts as an empty string, so the failure prints it
                // beside the expected link.
                EXPECT_EQ(decodeQr(shot).value_or(""), phone.waLink().toStdString());
            }
            if (std::string(c.name) == "demo") {
                QSignalSpy closed(&phone, &SheetController::closeRequested);
                ASSERT_TRUE(clickOn(scene, "phoneDemoConfirm"));
                // The sheet asks to be closed by itself after the demo button, and only once.
                ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
            }
            // Called at the end of every case, while the server, the tokens and the tickers the
            // controller uses still exist.
            phone.dismissed();
        }
    }
}

} // namespace varnoq::testing
