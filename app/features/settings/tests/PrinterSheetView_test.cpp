/*
 * Drives the printer sheet as a user would, with clicks in a real QML scene, once for each screen
 * size. SheetScene builds the controller, publishes it to QML as "printers" and loads a small host
 * that opens the sheet over itself. Clicks go through the QML items to the controller and on to
 * the database, and the tests check both the visible marks and the stored entries. The database is
 * shared by all sizes of a test, so what one size stores is there for the next.
 */
#include "AnimationWatch.h"
#include "CheckoutStore.h"
#include "FakePrintSpooler.h"
#include "ScreenDriver.h"

#include "data/db/schema/SystemDatabase.h"
#include "features/settings/PrinterSheetController.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QQmlContext>
#include <QTemporaryDir>

namespace varnoq::testing {

namespace {

// The sheet is opened by a timer that fires once, 10 ms after the host is created, so it appears
// shortly after load() and has to be waited for.
const char* kSheetScene = "import \"qrc:/varnoq/features/settings/qml\"\n"
                          "Rectangle { id: host; color: Theme.colors.surface\n"
                          "  Component { id: sheet; PrinterSheet {} }\n"
                          "  Timer { running: true; interval: 10; onTriggered: Overlays.showAppSheet(host, sheet, { controller: printers }) } }";

// A running sheet with its list loaded. The spooler is held by the test and must outlive this
// object.
struct SheetScene {
    SheetScene(SystemDao system, PrintSpooler& spooler, QSize size)
        : controller(std::move(system), spooler, lookupAppLocalizations(QStringLiteral("id")))
    {
        // Has to come before load(), as the scene's QML looks up printers by this name.
        scene.engine().rootContext()->setContextProperty(QStringLiteral("printers"), &controller);
        // Kept instead of asserted, since ASSERT_TRUE returns from its function and cannot be used
        // in a constructor. The tests assert it themselves.
        loaded = scene.load(QString::fromLatin1(kSheetScene), size);
        (void)QTest::qWaitFor([&] { return !controller.loading(); }, 30000);
        // The sheet slides to its place; items must stand still before they are clicked or
        // photographed. A scene that failed to load has nothing to wait for.
        EXPECT_TRUE(!loaded || waitForStill(scene.window()));
    }
    // Declared before scene and so destroyed after it: the QML never refers to a controller that
    // is gone.
    PrinterSheetController controller;
    QmlScene scene;
    bool loaded = false;
};

} // namespace

TEST(PrinterSheetViewTest, AClickOnARowStoresThePrinterAndMovesTheCheckMark)
{
    QTemporaryDir dir;
    SystemDao system(SystemDatabase(Database::open(dir.filePath(QStringLiteral("system.db")))));
    awaitUi(system.writePrinter(QStringLiteral("POS-58"), QStringLiteral("POS-58")));
    FakePrintSpooler spooler;
    spooler.names = QStringList{"POS-58", "Kasir_Depan_POS80"};
    spooler.installed = spooler.names.value();
    for (const QSize size : screenSizes()) {
        // Repeated for each size, because the click of the previous round left Kasir_Depan_POS80
        // chosen.
        awaitUi(system.writePrinter(QStringLiteral("POS-58"), QStringLiteral("POS-58")));
        SheetScene s(system, spooler, size);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        // Sorted by name ignoring case: Kasir_Depan_POS80, POS-58.
        EXPECT_TRUE(itemNamed(s.scene, "printerCheck1")->isVisible());
        EXPECT_FALSE(itemNamed(s.scene, "printerCheck0")->isVisible());
        screenshot(s.scene, "printer-sheet-list-" + sizeTag(size));
        // Storing runs in the background, so the check mark is awaited below, not expected at
        // once.
        ASSERT_TRUE(clickOn(s.scene, "printerRow0"));
        (void)QTest::qWaitFor([&] { return itemNamed(s.scene, "printerCheck0")->isVisible(); }, 30000);
        EXPECT_TRUE(itemNamed(s.scene, "printerCheck0")->isVisible());
        EXPECT_FALSE(itemNamed(s.scene, "printerCheck1")->isVisible());
        EXPECT_EQ(awaitUi(system.readMeta("printerName")), QStringLiteral("Kasir_Depan_POS80"));
        EXPECT_EQ(awaitUi(system.readMeta("printerAddress")), QStringLiteral("Kasir_Depan_POS80"));
        EXPECT_TRUE(itemNamed(s.scene, "printerForget")->isVisible());
    }
    // Closes the file before the temporary folder is removed.
    system.database().connection()->close().waitForFinished();
}

TEST(PrinterSheetViewTest, EmptyAndErrorStates)
{
    QTemporaryDir dir;
    SystemDao system(SystemDatabase(Database::open(dir.filePath(QStringLiteral("system.db")))));
    for (const QSize size : screenSizes()) {
        // New for each size, because the round ends with a spooler whose listing fails.
        FakePrintSpooler spooler;
        SheetScene empty(system, spooler, size);
        ASSERT_TRUE(empty.loaded) << empty.scene.errors().toStdString();
        // No printer is stored, so there is nothing to forget.
        EXPECT_FALSE(itemNamed(empty.scene, "printerForget")->isVisible());
        screenshot(empty.scene, "printer-sheet-empty-" + sizeTag(size));

        spooler.names = std::nullopt;
        ASSERT_TRUE(clickOn(empty.scene, "printerReload"));
        (void)QTest::qWaitFor([&] { return !empty.controller.loading(); }, 30000);
        // The wait for loading may pass before the click has started anything, so the visible
        // error is what proves that the reload ran.
        EXPECT_TRUE(QTest::qWaitFor([&] { return itemNamed(empty.scene, "printerError")->isVisible(); }, 30000));
        EXPECT_TRUE(waitForStill(empty.scene.window()));
        EXPECT_TRUE(itemNamed(empty.scene, "printerError")->isVisible());
        screenshot(empty.scene, "printer-sheet-error-" + sizeTag(size));
    }
    system.database().connection()->close().waitForFinished();
}

} // namespace varnoq::testing
