// The whole application as a person meets it: start-up on a fresh device,
// the gate, the demo store, the home shell's navigation, boot failure.
#include "ShellFixture.h"

#include "data/db/PosDao.h"
#include "data/db/SystemDao.h"
#include "data/db/engine/Connection.h"
#include "data/db/schema/PosDatabase.h"
#include "data/demo/DemoSessionController.h"
#include "features/shell/CursorBlinkRest.h"
#include "features/shell/HomeShellController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::shelltest;

namespace {

QString activeStoreId(AppUnderTest& app)
{
    // An empty string stands for no active store.
    return awaitFuture(app.container().read(systemDaoProvider).activeStoreId()).value_or(QString());
}

HomeShellController* homeShell(AppUnderTest& app)
{
    // Null while the shell has no home shell, so tests assert on it before going through it.
    return qobject_cast<HomeShellController*>(app.shell().homeShell());
}

} // namespace

// Starts with nothing prepared, so the draft store, its file and the onboarding screen must all
// come from start-up itself.
TEST(AppShellTest, AFreshDeviceShowsOnboardingThroughTheGate)
{
    AppUnderTest app;
    app.start();
    ASSERT_FALSE(app.startUp->showsBootFailure());
    ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
    EXPECT_TRUE(activeStoreId(app).startsWith(QStringLiteral("local-")));
    // The file name is built from the active id: an id starting with "local-" gives a file
    // starting with "store-local-".
    EXPECT_TRUE(QFile::exists(QDir(app.folder.supportFolder()).filePath(QStringLiteral("store-") + activeStoreId(app)
                                                                        + QStringLiteral(".db"))));
    ASSERT_NE(app.find(QStringLiteral("tryDemo")), nullptr);
    app.screenshot(QStringLiteral("onboarding"));
    app.resize(QSize(400, 800));
    app.screenshot(QStringLiteral("onboarding"));
}

// Plants both the demo database and its write-ahead log, since a log left behind without its
// database would still be a leftover.
TEST(AppShellTest, ALeftoverDemoStoreIsDeletedAtStart)
{
    AppUnderTest app;
    // The files are planted before start(), so the support folder has to be made here.
    QDir().mkpath(app.folder.supportFolder());
    for (const char* name : {"varnoq_demo.sqlite", "varnoq_demo.sqlite-wal"}) {
        QFile f(QDir(app.folder.supportFolder()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    app.start();
    EXPECT_FALSE(QFile::exists(QDir(app.folder.supportFolder()).filePath(QStringLiteral("varnoq_demo.sqlite"))));
    EXPECT_FALSE(QFile::exists(QDir(app.folder.supportFolder()).filePath(QStringLiteral("varnoq_demo.sqlite-wal"))));
}

// Walks one demo session from entry to exit: rail on a wide window, bottom bar on a narrow one,
// then the exit dialog cancelled once and confirmed once. Each part relies on the state the one
// before it left.
TEST(AppShellTest, TheDemoStoreReachesTheHomeShellAndLeavesAgain)
{
    AppUnderTest app;
    app.start();
    enterDemo(app);
    EXPECT_TRUE(app.container().read(demoModeProvider));
    ASSERT_NE(homeShell(app), nullptr);
    // Demo mode: no update timer.
    for (int interval : app.timers.intervals())
        EXPECT_NE(interval, 20000);
    EXPECT_NE(app.find(QStringLiteral("shellRail")), nullptr);
    app.screenshot(QStringLiteral("home-demo"));

    // Rail: hover, then click the third row at its centre.
    QQuickItem* row = app.find(QStringLiteral("railRow2"));
    ASSERT_NE(row, nullptr);
    // Mouse events take window positions, so the row's own centre is mapped to the scene first.
    const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
    QTest::mouseMove(app.view.get(), centre.toPoint());
    // Row names and the hovered property both count from 0, so the third row is railRow2 and
    // reports 2.
    EXPECT_TRUE(waitUntil([&] { return app.find(QStringLiteral("shellRail"))->property("hovered").toInt() == 2; }));
    EXPECT_EQ(app.find(QStringLiteral("shellRail"))->property("hovered").toInt(), 2);
    ASSERT_TRUE(app.waitForStill());
    app.screenshot(QStringLiteral("home-demo-rail-hover"));
    app.click(row);
    // The click has to reach both the shared tab provider and the controller's set of visited
    // tabs; the history screen then shows that the tab's content was really made.
    EXPECT_EQ(app.container().read(activeShellTabProvider), 2);
    EXPECT_TRUE(homeShell(app)->visitedTabs().contains(2));
    EXPECT_NE(app.find(QStringLiteral("historyScreen")), nullptr);

    // Narrow: the bottom bar.
    app.resize(QSize(400, 800));
    // At a width of 400 the rail is gone from the scene, not just hidden behind the bar.
    EXPECT_EQ(app.find(QStringLiteral("shellRail")), nullptr);
    app.click(app.find(QStringLiteral("navSlot1")));
    EXPECT_EQ(app.container().read(activeShellTabProvider), 1);
    // The label follows the tab change by way of the app's timers, which are moved by hand here
    // instead of waiting in real time.
    app.timers.advance(340);
    EXPECT_TRUE(waitUntil([&] { return homeShell(app)->navBar()->property("labelled").toInt() == 1; }));
    // Repeats the awaited condition so that a timeout reports the actual slot number.
    EXPECT_EQ(homeShell(app)->navBar()->property("labelled").toInt(), 1);
    ASSERT_TRUE(app.waitForStill());
    app.screenshot(QStringLiteral("home-demo"));

    // The exit dialog: Escape changes nothing.
    app.click(app.find(QStringLiteral("demoExit")));
    ASSERT_NE(app.waitForItem(QStringLiteral("demoExitCancel")), nullptr);
    ASSERT_TRUE(app.waitForStill());
    app.screenshot(QStringLiteral("demo-exit-dialog"));
    QTest::keyClick(app.view.get(), Qt::Key_Escape);
    // The dialog leaves after the key event, so its absence is awaited before demo mode is
    // checked.
    EXPECT_TRUE(waitUntil([&] { return app.find(QStringLiteral("demoExitCancel")) == nullptr; }));
    ASSERT_TRUE(app.waitForStill());
    EXPECT_TRUE(app.container().read(demoModeProvider));
    EXPECT_EQ(app.find(QStringLiteral("demoExitCancel")), nullptr);

    // "Keluar dan hapus": back to the real store, the demo file gone.
    app.click(app.find(QStringLiteral("demoExit")));
    ASSERT_NE(app.waitForItem(QStringLiteral("demoExitConfirm")), nullptr);
    ASSERT_TRUE(app.waitForStill());
    app.click(app.find(QStringLiteral("demoExitConfirm")));
    // Onboarding shows again because the real store was never onboarded before the demo was
    // entered.
    ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
    EXPECT_FALSE(app.container().read(demoModeProvider));
    EXPECT_FALSE(QFile::exists(QDir(app.folder.supportFolder()).filePath(QStringLiteral("varnoq_demo.sqlite"))));
}

// Moves a running application from onboarding to a locked home shell purely by writing to the
// store, which shows that the gate follows the data without a restart.
TEST(AppShellTest, AnOnboardedStoreOpensTheHomeShellUnderTheSessionLayer)
{
    AppUnderTest app;
    app.start();
    ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
    // The owner has a PIN: nobody signed in locks the till.
    awaitFuture(app.container().read(daoProvider).saveOwnerLock(QStringLiteral("Sari"), QStringLiteral("pbkdf2$1$00$00")));
    awaitFuture(app.container().read(daoProvider).writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
    ASSERT_TRUE(app.waitForGate(QStringLiteral("home")));
    ASSERT_TRUE(waitUntil([&] { return app.find(QStringLiteral("sessionScreen")) != nullptr; }));
    // The session screen and the controller's lock state are awaited separately, since one
    // appearing does not prove the other has settled.
    EXPECT_TRUE(waitUntil([&] { return homeShell(app)->tillLocked(); }));
    ASSERT_TRUE(app.waitForStill());
    EXPECT_TRUE(homeShell(app)->tillLocked());
    // The scheduler runs outside demo mode.
    app.screenshot(QStringLiteral("home-locked"));
    app.resize(QSize(400, 800));
    app.screenshot(QStringLiteral("home-locked"));
}

// A device whose active store's file is damaged: its header overwritten,
// or the file emptied to zero bytes (SQLite would take that for a new
// database, and the till would start over as a new one).
TEST(AppShellTest, AnUnreadableStoreFileShowsTheBootFailureWithItsActions)
{
    // Each case builds its own application and folder, so the first damaged store cannot influence
    // the second. The trace label names the failing case.
    for (const auto& [label, bytes] : {std::pair{"header", QByteArray(4096, 'x')}, std::pair{"empty", QByteArray()}}) {
        SCOPED_TRACE(label);
        AppUnderTest app;
        QString storeId;
        {
            // Registers a store before the application exists, then closes the database so that
            // start-up opens it anew.
            const SystemDatabase system = SystemDatabase::open();
            storeId = awaitFuture(SystemDao(system).createDraftStore()).id;
            awaitFuture(system.connection()->close());
        }
        const QString storeFile = QDir(app.folder.supportFolder()).filePath(QStringLiteral("store-%1.db").arg(storeId));
        {
            // Opening for writing truncates, so the file ends up holding exactly the case's bytes:
            // 4096 of them, or none. The scope closes it before start-up reads it.
            QFile f(storeFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        app.start();
        ASSERT_TRUE(app.startUp->showsBootFailure());
        ASSERT_NE(app.waitForItem(QStringLiteral("bootTitle")), nullptr);
        ASSERT_TRUE(app.waitForStill());
        ASSERT_NE(app.find(QStringLiteral("bootExport")), nullptr);
        ASSERT_NE(app.find(QStringLiteral("bootStartOver")), nullptr);
        EXPECT_EQ(app.find(QStringLiteral("bootTitle"))->property("text").toString(),
                  QStringLiteral("Data toko tidak bisa dibuka"));
        // The file is kept as it was.
        QFile kept(storeFile);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Reads the whole file back: a start-up that repaired, recreated or initialised it would
        // change these bytes, most visibly in the empty case.
        EXPECT_EQ(kept.readAll(), bytes);
        // The store file is unreadable but the system database is not, so the cause of the failure
        // is recorded there and can be read back.
        const SystemDao dao(SystemDatabase::open());
        const QString lastError = awaitFuture(dao.readMeta(QStringLiteral("lastError"))).value_or(QString());
        // Expects a timestamp with three or six fraction digits, then the word boot between
        // spaces, then any text.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})? boot "))
                        .match(lastError)
                        .hasMatch())
            << lastError.toStdString();
        // Both cases show the same screen, so one of them is enough for the pictures.
        if (bytes.isEmpty()) {
            app.screenshot(QStringLiteral("boot-failure"));
            app.resize(QSize(400, 800));
            app.screenshot(QStringLiteral("boot-failure"));
        }
        awaitFuture(dao.database().connection()->close());
    }
}

// A store file of a newer version of the application: the screen says to
// update, and starting empty asks for the typed word first.
TEST(AppShellTest, AStoreOfANewerVersionAsksForAnUpdateAndGuardsTheStartOver)
{
    AppUnderTest app;
    QString storeId;
    {
        const SystemDatabase system = SystemDatabase::open();
        storeId = awaitFuture(SystemDao(system).createDraftStore()).id;
        awaitFuture(system.connection()->close());
    }
    const QString storeFile = QDir(app.folder.supportFolder()).filePath(QStringLiteral("store-%1.db").arg(storeId));
    {
        const PosDatabase newer(Database::open(storeFile));
        // Makes a valid database that differs from a damaged one just by its schema: an additional
        // table and a user_version of 27, which start-up must take as newer than its own.
        awaitFuture(newer.connection()->run([](Connection& c) {
            c.execute(QStringLiteral("CREATE TABLE later_things (id TEXT PRIMARY KEY)"));
            c.execute(QStringLiteral("PRAGMA user_version = 27"));
        }));
        // Closed before the bytes are read below, so the comparison copy is taken from a file
        // nobody is still writing.
        awaitFuture(newer.close());
    }
    QByteArray before;
    {
        // This copy is compared twice: after the cancelled start-over, and with the file set aside
        // after the confirmed one.
        QFile f(storeFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }
    app.start();
    ASSERT_TRUE(app.startUp->showsBootFailure());
    ASSERT_NE(app.waitForItem(QStringLiteral("bootTitle")), nullptr);
    ASSERT_TRUE(app.waitForStill());
    EXPECT_EQ(app.find(QStringLiteral("bootTitle"))->property("text").toString(),
              QStringLiteral("Data toko dari versi aplikasi yang lebih baru"));
    EXPECT_TRUE(app.find(QStringLiteral("bootBody"))->property("text").toString().contains(QStringLiteral("Perbarui aplikasi")));
    app.screenshot(QStringLiteral("boot-failure-newer"));

    // "Mulai dengan kasir kosong" asks; Escape keeps everything.
    app.click(app.find(QStringLiteral("bootStartOver")));
    ASSERT_TRUE(waitUntil([&] { return app.find(QStringLiteral("typedConfirmField")) != nullptr; }));
    app.screenshot(QStringLiteral("boot-failure-newer-confirm"));
    QTest::keyClick(app.view.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return app.find(QStringLiteral("typedConfirmField")) == nullptr; }));
    // Cancelling must leave both the failure screen and the file's bytes as they were.
    EXPECT_TRUE(app.startUp->showsBootFailure());
    {
        QFile f(storeFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }

    // The word typed, the till starts empty; the newer file is kept aside.
    app.click(app.find(QStringLiteral("bootStartOver")));
    // Key events go to the item with active focus, so typing waits for the field to have it; keys
    // sent earlier would miss the field.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* field = app.find(QStringLiteral("typedConfirmField"));
        return field && field->hasActiveFocus();
    }));
    for (const QChar c : QStringLiteral("KOSONG"))
        QTest::keyClick(app.view.get(), c.toLatin1());
    QQuickItem* confirm = app.find(QStringLiteral("typedConfirmButton"));
    ASSERT_NE(confirm, nullptr);
    // The button becomes usable through the typed word, so its enabled state is awaited before the
    // click.
    ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
    app.click(confirm);
    ASSERT_TRUE(waitUntil([&] { return !app.startUp->showsBootFailure(); }, 30000));
    // Exactly one file may match: none would mean the newer data was lost, more would mean it was
    // set aside repeatedly.
    const QStringList aside = QDir(app.folder.supportFolder()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QDir(app.folder.supportFolder()).filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
}

// Without a readable system database there is no store to name, so the screen must offer neither
// the export nor the start-over, just its texts.
TEST(AppShellTest, AnUnreadableSystemDatabaseShowsTheTextsOnly)
{
    AppUnderTest app;
    QDir().mkpath(app.folder.supportFolder());
    {
        // Overwrites the system database's place with 4096 bytes that are no database header,
        // before start-up first opens it.
        QFile f(QDir(app.folder.supportFolder()).filePath(QStringLiteral("system.db")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
    }
    app.start();
    ASSERT_TRUE(app.startUp->showsBootFailure());
    EXPECT_NE(app.waitForItem(QStringLiteral("bootTitle")), nullptr);
    ASSERT_TRUE(app.waitForStill());
    EXPECT_EQ(app.find(QStringLiteral("bootExport")), nullptr);
    EXPECT_EQ(app.find(QStringLiteral("bootStartOver")), nullptr);
    app.screenshot(QStringLiteral("boot-failure-texts-only"));
    app.resize(QSize(400, 800));
    app.screenshot(QStringLiteral("boot-failure-texts-only"));
}

// Works on a bare ShellRoot without a window, as the lookup by name needs no screen.
TEST(AppShellTest, ScreensMakeTheirControllersByNameOwnedByTheAskingItem)
{
    ContainerUnderTest store;
    ShellRoot root(*store.container, ShellTimers::system());
    root.setControllerFactory(QStringLiteral("probe"), [](ShellRoot& shell, QObject* owner) {
        auto* made = new QObject(owner);
        // Stores the shell that the factory was given, so the check below can tell that it was the
        // asking root.
        made->setProperty("root", QVariant::fromValue<QObject*>(&shell));
        return made;
    });

    QObject owner;
    QObject* made = root.createController(QStringLiteral("probe"), &owner);
    ASSERT_NE(made, nullptr);
    // The parent decides the lifetime: the controller is deleted together with the item that asked
    // for it.
    EXPECT_EQ(made->parent(), &owner);
    EXPECT_EQ(made->property("root").value<QObject*>(), &root);
    // An unregistered name gives null instead of an object.
    EXPECT_EQ(root.createController(QStringLiteral("missing"), &owner), nullptr);
}

// Opens a sheet over the home shell and then makes the gate leave it. The sheet must disappear and
// its promise must still resolve, so that a caller waiting for an answer is not left hanging.
TEST(AppShellTest, SheetsOfTheHomeShellCloseWhenTheGateLeavesIt)
{
    AppUnderTest app;
    app.start();
    ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
    const PosDao dao = app.container().read(daoProvider);
    awaitFuture(dao.writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
    ASSERT_TRUE(app.waitForGate(QStringLiteral("home")));
    ASSERT_NE(app.waitForItem(QStringLiteral("appRoot")), nullptr);
    ASSERT_TRUE(app.waitForStill());

    // A sheet opened over the home shell, as the owner sign-in sheet is.
    QQuickItem* root = app.find(QStringLiteral("appRoot"));
    ASSERT_NE(root, nullptr);
    // Uses the engine of the running scene, so the inline component works with the same overlays
    // as the application's own screens.
    QQmlComponent opener(qmlEngine(root));
    // The answer starts as "open" and is overwritten when the promise resolves, which makes an
    // unresolved sheet distinguishable from one closed without a result.
    opener.setData(R"(import QtQuick
        import Varnoq.Ui
        Item {
            property var answer: "open"
            Component { id: content; Item { objectName: "straySheetContent"; implicitHeight: 200 } }
            function open(context) { Overlays.showAppSheet(context, content, {}).then(r => answer = r) }
        })", QUrl());
    std::unique_ptr<QObject> holder(opener.create());
    ASSERT_TRUE(holder) << opener.errorString().toStdString();
    // An untyped QML function takes its parameters as QVariant, hence the wrapped root item.
    QMetaObject::invokeMethod(holder.get(), "open", Q_ARG(QVariant, QVariant::fromValue<QObject*>(root)));
    ASSERT_NE(app.waitForItem(QStringLiteral("straySheetContent")), nullptr);
    ASSERT_TRUE(app.waitForStill());

    // This till is unlinked elsewhere: the reconnect screen comes alone.
    awaitFuture(dao.writeMeta(QStringLiteral("unlinked"), QStringLiteral("1")));
    // The meta write alone drives the change, as with the onboarded flag above; no restart is
    // involved.
    ASSERT_TRUE(app.waitForGate(QStringLiteral("reconnect")));
    ASSERT_NE(app.waitForItem(QStringLiteral("reconnectScreen")), nullptr);
    ASSERT_TRUE(app.waitForStill());
    EXPECT_EQ(app.find(QStringLiteral("straySheetContent")), nullptr);
    const QVariant answer = holder->property("answer");
    // A sheet closed without a choice answers null or undefined; undefined arrives in C++ as an
    // invalid variant, so both are accepted.
    EXPECT_TRUE(answer.isNull() || !answer.isValid());
}

// A till at rest costs nothing: once a tab has shown its content and nobody
// has touched the till for a while, the window stops drawing (no pulse or
// skeleton animates for ever, and the text cursor stops blinking); a key
// starts the cursor blinking again.
TEST(AppShellTest, AnUntouchedTabStopsDrawing)
{
    AppUnderTest app;
    app.start();
    enterDemo(app);
    // Remembered before any rest, as the value the cursor has to return to after activity.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    int frames = 0;
    QObject::connect(app.view.get(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    // Quiet: two seconds without a frame, within a generous bound.
    const auto drawsNothing = [&] {
        // Each new frame restarts the clock: a last frame 1.5 seconds in means success at about
        // 3.5 seconds. A screen that keeps animating never reaches 2 seconds and fails at the 60
        // second bound.
        QElapsedTimer quiet;
        quiet.start();
        int seen = frames;
        return waitUntil(
            [&] {
                if (frames != seen) {
                    seen = frames;
                    quiet.restart();
                }
                return quiet.elapsed() >= 2000;
            },
            60000);
    };
    for (int tab = 0; tab < 5; ++tab) {
        QQuickItem* row = app.find(QStringLiteral("railRow%1").arg(tab));
        ASSERT_NE(row, nullptr) << tab;
        app.click(row);
        // From the second tab on, the cursor was at rest from the round before, so this shows that
        // the click woke it.
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime) << "tab " << tab;
        // Moves the app's timers by exactly the rest delay, so the cursor rests without a real
        // wait; the quiet period afterwards is measured in real time.
        app.timers.advance(CursorBlinkRest::restAfterMs);
        ASSERT_TRUE(drawsNothing()) << "tab " << tab << " still draws after a minute";
    }
    // Shift enters no text, yet as a key press it must count as activity and restore the flash
    // time.
    QTest::keyClick(app.view.get(), Qt::Key_Shift);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
}
