/*
 * Checks the printer sheet's controller without a window: listing queues, choosing one, forgetting
 * it, and what remains after a failure. The fixture holds a database in a temporary folder, and
 * each test brings its own spooler, either a real CUPS server or a fake whose lists are set by
 * hand. A choice runs from the row index through the spooler to the entries printerName and
 * printerAddress, which the tests read back from the database instead of trusting the controller.
 * Both entries have to change together or not at all.
 */
#include "CheckoutStore.h"
#include "CupsTestServer.h"
#include "FakePrintSpooler.h"
#include "LoopbackPrinter.h"

#include "core/printing/CupsPrintSpooler.h"
#include "data/db/schema/SystemDatabase.h"
#include "features/settings/PrinterSheetController.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QProcess>
#include <QTemporaryDir>

namespace varnoq::testing {

namespace {

class PrinterSheetTest : public ::testing::Test
{
protected:
    PrinterSheetTest()
        : system(SystemDatabase(Database::open(dir.filePath(QStringLiteral("system.db"))))),
          strings(lookupAppLocalizations(QStringLiteral("id")))
    {
    }
    // The connection is closed and waited for here, before the members go and the temporary folder
    // is deleted under the open file.
    ~PrinterSheetTest() override { system.database().connection()->close().waitForFinished(); }

    // Gives std::nullopt when the entry does not exist, which differs from an entry holding an
    // empty string.
    std::optional<QString> entry(const char* key) { return awaitUi(system.readMeta(QString::fromLatin1(key))); }
    // Puts the list and the chosen mark into one comparable value: a chosen Kasir_POS80 reads
    // "Kasir_POS80*".
    static QStringList names(const PrinterSheetController& sheet)
    {
        QStringList result;
        for (const auto& item : sheet.printerItems())
            result << item.toMap()["name"].toString() + (item.toMap()["chosen"].toBool() ? "*" : "");
        return result;
    }
    // The outcome of the wait is dropped: after 30 seconds the test goes on and its own checks
    // fail.
    static void loaded(PrinterSheetController& sheet)
    {
        sheet.load();
        (void)QTest::qWaitFor([&] { return !sheet.loading(); }, 30000);
    }

    // Declared before system, because members are built in this order and the database file needs
    // the folder.
    QTemporaryDir dir;
    SystemDao system;
    std::shared_ptr<const AppLocalizations> strings;
};

} // namespace

TEST_F(PrinterSheetTest, ListsTheQueuesOfTheSpoolerAndStoresAChoice)
{
    CupsTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    CupsPrintSpooler spooler(server.host(), server.port());
    PrinterSheetController sheet(system, spooler, strings);
    // True before load() has been called, so the empty list is not yet taken for "no printers".
    EXPECT_TRUE(sheet.loading());
    loaded(sheet);
    // A server without queues is a normal answer: an empty list and no error.
    EXPECT_TRUE(sheet.printers().isEmpty());
    EXPECT_EQ(sheet.error(), QString());

    // These listen on the ports that the two queues below send to.
    LoopbackPrinter kitchen;
    LoopbackPrinter till;
    ASSERT_TRUE(server.addRawQueue("Dapur", QStringLiteral("socket://127.0.0.1:%1").arg(kitchen.port())));
    ASSERT_TRUE(server.addRawQueue("Kasir_POS80", QStringLiteral("socket://127.0.0.1:%1").arg(till.port())));
    loaded(sheet); // "Muat ulang"
    EXPECT_EQ(names(sheet), (QStringList{"Dapur", "Kasir_POS80"}));
    EXPECT_FALSE(sheet.printerItems()[0].toMap()["showAddress"].toBool());

    // The index refers to the list as last loaded, here Kasir_POS80.
    sheet.choose(1);
    (void)QTest::qWaitFor([&] { return !sheet.connecting() && sheet.hasPrinter(); }, 30000);
    EXPECT_EQ(entry("printerName"), QStringLiteral("Kasir_POS80"));
    EXPECT_EQ(entry("printerAddress"), QStringLiteral("Kasir_POS80"));
    EXPECT_EQ(names(sheet), (QStringList{"Dapur", "Kasir_POS80*"}));

    // A queue removed after the list was loaded: the connection message,
    // and both entries stay as they were.
    QProcess lpadmin;
    // Removes the queue on the test server through the real lpadmin tool, which therefore has to
    // be installed on the machine.
    lpadmin.start(QStringLiteral("lpadmin"), {QStringLiteral("-h"),
                                              QStringLiteral("%1:%2").arg(server.host()).arg(server.port()),
                                              QStringLiteral("-x"), QStringLiteral("Dapur")});
    ASSERT_TRUE(lpadmin.waitForFinished(20000));
    ASSERT_EQ(lpadmin.exitCode(), 0) << lpadmin.readAllStandardError().toStdString();
    // The list has not been loaded again, so row 0 is still the deleted Dapur and the failure
    // comes from the spooler.
    sheet.choose(0);
    (void)QTest::qWaitFor([&] { return !sheet.connecting(); }, 30000);
    EXPECT_EQ(sheet.error(), QStringLiteral("Tidak bisa membuka printer. Pastikan printer menyala dan terpasang."));
    EXPECT_EQ(entry("printerName"), QStringLiteral("Kasir_POS80"));
    EXPECT_EQ(entry("printerAddress"), QStringLiteral("Kasir_POS80"));
}

TEST_F(PrinterSheetTest, ForgetRemovesBothEntries)
{
    FakePrintSpooler spooler;
    // names is what the listing returns. installed is filled as well in this test, which goes on
    // to choose a printer.
    spooler.names = QStringList{"POS-58"};
    spooler.installed = QStringList{"POS-58"};
    PrinterSheetController sheet(system, spooler, strings);
    loaded(sheet);
    sheet.choose(0);
    (void)QTest::qWaitFor([&] { return sheet.hasPrinter(); }, 30000);
    EXPECT_EQ(entry("printerName"), QStringLiteral("POS-58"));
    sheet.forget();
    (void)QTest::qWaitFor([&] { return !sheet.hasPrinter(); }, 30000);
    // Both rows are gone, not just emptied.
    EXPECT_EQ(entry("printerName"), std::nullopt);
    EXPECT_EQ(entry("printerAddress"), std::nullopt);
    // The queue is still listed; it has merely lost its star.
    EXPECT_EQ(names(sheet), QStringList{"POS-58"});
}

TEST_F(PrinterSheetTest, AListingFailureKeepsThePreviousList)
{
    FakePrintSpooler spooler;
    spooler.names = QStringList{"POS-58"};
    PrinterSheetController sheet(system, spooler, strings);
    loaded(sheet);
    // No value means that the listing itself failed, unlike an empty list, which would clear the
    // sheet.
    spooler.names = std::nullopt;
    loaded(sheet);
    EXPECT_EQ(sheet.error(), QStringLiteral("Tidak bisa membuka printer. Pastikan printer menyala dan terpasang."));
    EXPECT_EQ(names(sheet), QStringList{"POS-58"});
}

// The two entries used to be two writes: a failure between them paired one
// printer's name with another's address.
TEST_F(PrinterSheetTest, NameAndAddressAreWrittenTogether)
{
    // Creates both rows first. The trigger below fires on UPDATE, so a first-time insert would
    // pass it by.
    awaitUi(system.writePrinter("Lama", "Lama"));
    system.database()
        .run([](Connection& c) {
            // Refuses the address and lets the name through. ABORT undoes the failing statement
            // alone, so a name written by an earlier statement survives unless a transaction
            // around both is rolled back.
            c.execute(QStringLiteral("CREATE TRIGGER refuse_address BEFORE UPDATE ON system_entries"
                                     " WHEN NEW.key = 'printerAddress' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        })
        .waitForFinished();
    EXPECT_ANY_THROW(awaitUi(system.writePrinter("Baru", "Baru")));
    // "Baru" here would mean that the name was stored without its address.
    EXPECT_EQ(entry("printerName"), QStringLiteral("Lama"));
    EXPECT_EQ(entry("printerAddress"), QStringLiteral("Lama"));
}

} // namespace varnoq::testing
