/*
 * Checks the byte stream, the order of spooler calls and the error texts without a real printer.
 * Most tests set up a fake spooler, call one printing function and compare the fake's call log and
 * its completed documents. The stream tests compare hex strings, so that each control byte is
 * visible. The failures are read by waiting on the returned future, which rethrows the stored
 * exception.
 */
#include "core/printing/ReceiptPrinting.h"

#include "FakePrintSpooler.h"
#include "core/printing/PrinterException.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <gtest/gtest.h>

namespace varnoq {

namespace {

    // A template because the printer list and the other operations return futures of different
    // types.
    template <typename T>
    std::optional<PrinterFailure> failureOf(QFuture<T> future)
    {
        try {
            future.waitForFinished();
            return std::nullopt;
        } catch (const PrinterException& e) {
            return e.failure();
        }
    }

    // The content is not a real raster command; only the size matters to the limit being tested.
    ReceiptLogo logoOfSize(qsizetype size)
    {
        ReceiptLogo logo;
        logo.rasterBytes = QByteArray(size, '\x55');
        return logo;
    }

} // namespace

TEST(EscPosBytes, FramesTheTextLines)
{
    // Each stream opens with 1b40 and 1b7400 and closes with 1b6403 and 1d564200. In between,
    // "A\nB" gives 41 0a 42 0a, an empty text still gives one 0a, and "A\n" gives two, as the part
    // after the newline counts as an empty line. Tilde and space are the two ends of the printable
    // range and pass; the emoji and the carriage return become one 3f each.
    const struct {
        QString text;
        const char* hex;
    } cases[] = {
        { QStringLiteral("A\nB"), "1b401b7400410a420a1b64031d564200" },
        { QString(), "1b401b74000a1b64031d564200" },
        { QStringLiteral("A\n"), "1b401b7400410a0a1b64031d564200" },
        { QStringLiteral("\t\u00E9\u20AC~ "), "1b401b74003f3f3f7e200a1b64031d564200" },
        { QStringLiteral("x\U0001F600y"), "1b401b7400783f790a1b64031d564200" },
        { QStringLiteral("Rp1.500\r"), "1b401b74005270312e3530303f0a1b64031d564200" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(escPosBytes(c.text).toHex(), QByteArray(c.hex)) << c.text.toStdString();
}

TEST(EscPosBytes, PutsTheLogoAfterTheInitialisation)
{
    // The logo has to appear unchanged, zero bytes included, between the code table command and
    // the first text byte.
    const QByteArray logo = QByteArray::fromHex("1d7630000100010080");
    EXPECT_EQ(escPosBytes(QStringLiteral("A"), logo).toHex(), QByteArray("1b401b7400" "1d7630000100010080" "410a1b64031d564200"));
}

TEST(ReceiptPrinting, ListsPrintersSortedWithoutBlankNames)
{
    FakePrintSpooler spooler;
    // Sorting by character code would put "Gamma" before "beta", so this list shows that case is
    // ignored.
    spooler.names = QStringList { "beta", "Gamma", "", "Alpha" };
    auto future = availablePrinters(spooler);
    ASSERT_TRUE(future.isFinished());
    const QList<PrinterDevice> expected { { "Alpha", "Alpha" }, { "beta", "beta" }, { "Gamma", "Gamma" } };
    EXPECT_EQ(future.result(), expected);

    // An empty list and a missing one are told apart: the first is a result without printers, the
    // second a connection failure.
    spooler.names = QStringList();
    EXPECT_TRUE(availablePrinters(spooler).result().isEmpty());

    spooler.names = std::nullopt;
    EXPECT_EQ(failureOf(availablePrinters(spooler)), PrinterFailure::connection);
}

TEST(ReceiptPrinting, ChecksAPrinterByOpeningAndClosingIt)
{
    FakePrintSpooler spooler;
    spooler.installed = QStringList { "POS-80" };
    EXPECT_EQ(failureOf(connectPrinter("POS-80", spooler)), std::nullopt);
    // The plain "close" shows that the check closes the printer itself instead of leaving it to
    // the destructor, and that no document was started.
    EXPECT_EQ(spooler.log, QStringList({ "open POS-80", "close" }));
    EXPECT_TRUE(spooler.printed.isEmpty());

    // An uninstalled name makes the fake return null from open(), which is reported as a
    // connection failure.
    EXPECT_EQ(failureOf(connectPrinter("Gone", spooler)), PrinterFailure::connection);
}

TEST(ReceiptPrinting, PrintsOneRawDocument)
{
    FakePrintSpooler spooler;
    spooler.installed = QStringList { "POS-80" };
    EXPECT_EQ(failureOf(printReceiptText("A\nB", "POS-80", std::nullopt, spooler)), std::nullopt);
    // Here the stream has 16 bytes: 5 to initialise, 4 for the two lines and 7 to feed and cut.
    const QByteArray bytes = escPosBytes("A\nB");
    EXPECT_EQ(spooler.log,
        QStringList({ "open POS-80", "startDocument Varnoq receipt RAW", "startPage",
            QStringLiteral("write %1").arg(bytes.size()), "endPage", "endDocument", "close" }));
    EXPECT_EQ(spooler.printed, QList<QByteArray> { bytes });
}

TEST(ReceiptPrinting, LeavesOutALogoAbove64KiB)
{
    FakePrintSpooler spooler;
    spooler.installed = QStringList { "P" };
    // The two sizes sit on either side of the limit, so a comparison that is off by one would fail
    // one of the checks below.
    const ReceiptLogo fits = logoOfSize(65536);
    const ReceiptLogo tooBig = logoOfSize(65537);
    printReceiptText("Hi", "P", fits, spooler).waitForFinished();
    printReceiptText("Hi", "P", tooBig, spooler).waitForFinished();
    // Both jobs must complete, since leaving out the logo must not stop the receipt itself.
    ASSERT_EQ(spooler.printed.size(), 2);
    EXPECT_EQ(spooler.printed[0], escPosBytes("Hi", fits.rasterBytes));
    EXPECT_EQ(spooler.printed[1], escPosBytes("Hi"));
}

TEST(ReceiptPrinting, SpoolerFailuresEndTheJobAndClose)
{
    using Fail = FakePrintSpooler::Fail;
    // The tails show which calls still follow a failure. A document that did not start is not
    // ended, a page that did not start is not ended although its document is, and from the write
    // onwards every closing call is made. "AB" makes the 15 bytes: 5 before, 3 for the line and 7
    // after.
    const struct {
        Fail fail;
        PrinterFailure expected;
        QStringList tail; // the calls after open
    } cases[] = {
        { Fail::open, PrinterFailure::connection, {} },
        { Fail::startDocument, PrinterFailure::send, { "startDocument Varnoq receipt RAW", "close" } },
        { Fail::startPage, PrinterFailure::send, { "startDocument Varnoq receipt RAW", "startPage", "endDocument", "close" } },
        { Fail::write, PrinterFailure::send,
            { "startDocument Varnoq receipt RAW", "startPage", "write 15", "endPage", "endDocument", "close" } },
        { Fail::shortWrite, PrinterFailure::send,
            { "startDocument Varnoq receipt RAW", "startPage", "write 15", "endPage", "endDocument", "close" } },
        { Fail::endPage, PrinterFailure::send,
            { "startDocument Varnoq receipt RAW", "startPage", "write 15", "endPage", "endDocument", "close" } },
        { Fail::endDocument, PrinterFailure::send,
            { "startDocument Varnoq receipt RAW", "startPage", "write 15", "endPage", "endDocument", "close" } },
    };
    for (const auto& c : cases) {
        // A fresh fake for each case keeps the log and the printed list free of earlier calls.
        FakePrintSpooler spooler;
        spooler.installed = QStringList { "P" };
        spooler.fail = c.fail;
        EXPECT_EQ(failureOf(printReceiptText("AB", "P", std::nullopt, spooler)), c.expected) << int(c.fail);
        EXPECT_EQ(spooler.log, QStringList { "open P" } + c.tail) << int(c.fail);
        // The fake records a document only when all steps succeed, so no failure may leave one
        // behind.
        EXPECT_TRUE(spooler.printed.isEmpty());
    }
}

TEST(ReceiptPrinting, UnknownPrinterSendsNothing)
{
    FakePrintSpooler spooler;
    EXPECT_EQ(failureOf(printReceiptText("A", "Nope", std::nullopt, spooler)), PrinterFailure::connection);
    // The log ends with the open call: there is no printer object, so nothing is left to close.
    EXPECT_EQ(spooler.log, QStringList { "open Nope" });
}

TEST(ReceiptPrinting, EmptyStreamIsASendFailure)
{
    FakePrintSpooler spooler;
    spooler.installed = QStringList { "P" };
    // Called directly because escPosBytes returns at least 13 bytes even for an empty text, so the
    // public function can't reach this case.
    EXPECT_THROW(spoolerPrintRaw(spooler, "P", QByteArray()), PrinterException);
    // The empty log proves that the bytes are checked before the printer is opened.
    EXPECT_TRUE(spooler.log.isEmpty());
}

TEST(PrinterErrorText, GivesTheSentenceOfEachFailure)
{
    // The expected sentences are Indonesian, so the language is fixed here and does not depend on
    // the machine's settings.
    const auto l10n = lookupAppLocalizations(QStringLiteral("id"));
    const struct {
        PrinterFailure failure;
        const char* text;
    } cases[] = {
        { PrinterFailure::unsupported, "Printer tidak didukung di perangkat ini." },
        { PrinterFailure::bluetoothDenied, "Izin Bluetooth ditolak. Izinkan akses Bluetooth untuk aplikasi ini." },
        { PrinterFailure::bluetoothOff, "Bluetooth mati. Nyalakan Bluetooth lalu coba lagi." },
        { PrinterFailure::connection, "Tidak bisa membuka printer. Pastikan printer menyala dan terpasang." },
        { PrinterFailure::send, "Printer terhubung tetapi tidak menerima data. Coba cetak ulang." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(printerErrorText(*l10n, PrinterException(c.failure)).toStdString(), c.text);
    // An exception of another type has no failure to translate, so its own text must come back
    // unchanged.
    EXPECT_EQ(printerErrorText(*l10n, std::runtime_error("Profil toko belum ada")).toStdString(), "Profil toko belum ada");
}

TEST(PrinterException, TextFormIsTheFailureName)
{
    // Each temporary lives until the end of its statement, so the pointer from what() is still
    // valid while it is compared.
    EXPECT_STREQ(PrinterException(PrinterFailure::connection).what(), "connection");
    EXPECT_STREQ(PrinterException(PrinterFailure::bluetoothDenied).what(), "bluetoothDenied");
}

} // namespace varnoq
