/*
 * Runs the printing functions against a real scheduler and a socket that plays the printer, so the
 * whole route from receipt text to received bytes is covered. The first test starts a private
 * scheduler, adds a queue that points at the socket, prints, and compares what arrived with the
 * expected stream. The others need no scheduler: one uses a port that nobody listens on, the other
 * checks the name rules alone.
 */
#include "core/printing/CupsPrintSpooler.h"

#include "CupsTestServer.h"
#include "LoopbackPrinter.h"
#include "core/printing/PrinterException.h"
#include "core/printing/ReceiptPrinting.h"
#include "core/receipt/ReceiptLogoRaster.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace varnoq {

namespace {

    using namespace std::chrono_literals;

    // Waiting rethrows a stored exception. Anything other than PrinterException passes through and
    // fails the test, so it can't be mistaken for success.
    std::optional<PrinterFailure> failureOf(QFuture<void> future)
    {
        try {
            future.waitForFinished();
            return std::nullopt;
        } catch (const PrinterException& e) {
            return e.failure();
        }
    }

    // A small logo whose raster holds every kind of byte a filter could spoil.
    ReceiptLogo sampleLogo()
    {
        QImage image(64, 32, QImage::Format_RGBA8888);
        // Over 64 by 32 pixels red runs from 0 to 252 and green from 0 to 248, while blue wraps at
        // 256, which gives the raster a varied pattern.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, QColor(x * 4, y * 8, (x * y) % 256, 255));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        auto future = receiptLogoRaster(png, 384);
        future.waitForFinished();
        return future.result().value();
    }

} // namespace

// Prints through a real CUPS scheduler to a raw queue whose device is a
// socket on the loopback, the way a shop's network thermal printer is reached.
TEST(CupsPrintSpooler, RawJobReachesANetworkPrinterByteForByte)
{
    // Everything below depends on this server, so the test stops here with its error text if it
    // does not come up.
    CupsTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    CupsPrintSpooler spooler(server.host(), server.port());

    // A scheduler without printers lists none.
    auto none = availablePrinters(spooler);
    ASSERT_TRUE(none.isFinished());
    EXPECT_TRUE(none.result().isEmpty());

    // The printer must listen before the queue is added, since its port becomes part of the
    // queue's device address.
    LoopbackPrinter printer;
    ASSERT_TRUE(server.addRawQueue(QStringLiteral("Kasir_POS80"),
        QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())))
        << server.error().toStdString();

    const QList<PrinterDevice> expected { { "Kasir_POS80", "Kasir_POS80" } };
    EXPECT_EQ(availablePrinters(spooler).result(), expected);
    EXPECT_EQ(failureOf(connectPrinter(QStringLiteral("Kasir_POS80"), spooler)), std::nullopt);
    EXPECT_EQ(failureOf(connectPrinter(QStringLiteral("Tidak_Ada"), spooler)), PrinterFailure::connection);
    // This name contains a slash, which the name check refuses, and the caller sees the same
    // failure as for an unknown printer.
    EXPECT_EQ(failureOf(connectPrinter(QStringLiteral("../admin"), spooler)), PrinterFailure::connection);

    const QString text = QStringLiteral("      TOKO MAJU JAYA\n--------------------------------\n"
                                        "Es teh manis\n2 x Rp5.000               Rp10.000\n\u00E9\tend");
    const ReceiptLogo logo = sampleLogo();
    EXPECT_EQ(failureOf(printReceiptText(text, QStringLiteral("Kasir_POS80"), logo, spooler)), std::nullopt)
        << server.logTail().toStdString();

    // A successful print only means that the scheduler took the job; it is delivered later by
    // another process, hence the wait. The job counts as arrived once the sender closes its
    // connection.
    const auto received = printer.waitForJob(60s);
    ASSERT_TRUE(received.has_value()) << "no job arrived" << server.logTail().toStdString();
    // Hex keeps a mismatch readable, as the stream holds control and zero bytes.
    EXPECT_EQ(received->toHex(), escPosBytes(text, logo.rasterBytes).toHex());
}

TEST(CupsPrintSpooler, ServerThatDoesNotAnswerIsAConnectionFailure)
{
    // Nothing listens on this port any more.
    int port = 0;
    {
        // Leaving this scope destroys the placeholder and closes its socket, so a connection to
        // the remembered port is refused.
        LoopbackPrinter placeholder;
        port = placeholder.port();
    }
    CupsPrintSpooler spooler(QStringLiteral("127.0.0.1"), port);
    try {
        availablePrinters(spooler).waitForFinished();
        // Reached only if no exception came, which would mean that an unreachable server passed
        // for one without printers.
        FAIL() << "listing printers should fail";
    } catch (const PrinterException& e) {
        EXPECT_EQ(e.failure(), PrinterFailure::connection);
    }
    EXPECT_EQ(failureOf(printReceiptText(QStringLiteral("A"), QStringLiteral("P"), std::nullopt, spooler)),
        PrinterFailure::connection);
}

TEST(CupsPrintSpooler, RefusesNamesCupsWouldNot)
{
    // Covers the empty name, blanks and control characters, and the characters with a meaning in
    // addresses or quoting.
    for (const char* name : { "", "a b", "a/b", "a?b", "a#b", "a\"b", "a'b", "a\\b", "tab\tx" })
        EXPECT_FALSE(CupsPrintSpooler::isValidPrinterName(QString::fromUtf8(name))) << name;
    // Dashes, underscores, dots and letters beyond ASCII must stay usable.
    for (const char* name : { "POS-80", "Kasir_1", "Printer.Dapur", "Caf\u00E9" })
        EXPECT_TRUE(CupsPrintSpooler::isValidPrinterName(QString::fromUtf8(name))) << name;
    // Here only the length is wrong, as 128 plain letters contain no refused character.
    EXPECT_FALSE(CupsPrintSpooler::isValidPrinterName(QString(128, u'x')));
}

} // namespace varnoq
