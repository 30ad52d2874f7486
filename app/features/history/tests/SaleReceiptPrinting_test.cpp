/*
 * Tests the path from a stored sale to printed receipt bytes without any screen: loading the
 * receipt, fetching its logo and sending it to a spooler. The fixture joins a real store, a system
 * database with the device settings and a fake spooler into one set of sources shared by the
 * calls. Each test picks its state through the profile, the stored printer address and column
 * count, and the logo bytes, then compares the result with text and bytes built by the same
 * helpers.
 */
#include "CheckoutStore.h"
#include "FakePrintSpooler.h"

#include "core/printing/PrinterException.h"
#include "core/printing/ReceiptPrinting.h"
#include "core/receipt/ReceiptText.h"
#include "data/db/schema/SystemDatabase.h"
#include "features/history/SaleReceiptPrinting.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

namespace varnoq::testing {

namespace {

// Draws a colour pattern instead of a flat fill, so the raster has detail to work on. The values
// wrap at 256: x = 37 gives red 259 % 256 = 3. Alpha is 255 throughout, so no pixel is
// transparent.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, 90, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class SaleReceiptTest : public CheckoutStore
{
protected:
    // No profile is set here. Tests that need a receipt call setProfile themselves, and one test
    // depends on its absence.
    SaleReceiptTest()
        : system(SystemDatabase(Database::open(_dir.filePath(QStringLiteral("system.db"))))),
          strings(lookupAppLocalizations(QStringLiteral("id")))
    {
        addProduct(QStringLiteral("p1"), QStringLiteral("Teh manis"), 5000);
        spooler.installed = QStringList{QStringLiteral("POS-80")};
        sources.dao = _dao;
        sources.system = system;
        // Reads the logo member at each call, so a test can change the logo between two prints
        // through the same sources.
        sources.logoBytes = [this] { return QtFuture::makeReadyFuture(logo); };
        sources.spooler = &spooler;
    }
    // Closes the system database and waits for it while the fixture's members still exist.
    ~SaleReceiptTest() override { system.database().connection()->close().waitForFinished(); }

    // Sells two at 5000 for exactly 10000 in cash and reads the sale back, so tests work with the
    // stored view and not with what was passed in.
    SaleView sell()
    {
        const QString id = awaitUi(_dao.checkout(0, {CartLine("p1", "Teh manis", 5000, 2)}, "cash", 10000,
                                                 std::nullopt, QStringLiteral("Pemilik")));
        return *awaitUi(_dao.saleView(id));
    }

    SystemDao system;
    std::shared_ptr<const AppLocalizations> strings;
    FakePrintSpooler spooler;
    std::optional<QByteArray> logo;
    ReceiptSources sources{_dao, system};
};

} // namespace

TEST_F(SaleReceiptTest, LoadsTheSaleWithTheWidthAndLogoOfTheDevice)
{
    setProfile(QStringLiteral("retail"), 0, true);
    const SaleView sale = sell();
    logo = pngOf(40, 20);
    // The entries are the stored setting, the columns expected from it and the logo width at 12
    // dots a column: 48 × 12 = 576 and 32 × 12 = 384. A value that is not a known count, such as
    // 80mm, falls back to 32.
    for (const auto& [entry, columns, dots] : {std::tuple("48", 48, 576), std::tuple("32", 32, 384),
                                              std::tuple("80mm", 32, 384)}) {
        awaitUi(system.writeMeta(QStringLiteral("receiptColumns"), QString::fromLatin1(entry)));
        const auto receipt = awaitUi(loadSaleReceipt(sources, sale));
        ASSERT_TRUE(receipt);
        EXPECT_EQ(receipt->columns(), columns);
        ASSERT_TRUE(receipt->logo());
        EXPECT_EQ(receipt->logo()->preview.width(), dots);
        EXPECT_EQ(receipt->items().size(), 1);
        EXPECT_EQ(receipt->text(*strings),
                  buildReceiptText(columns, receipt->items(), *strings, receipt->profile(), sale.sale(), false));
    }
}

TEST_F(SaleReceiptTest, AVoidedSaleCarriesItsMark)
{
    setProfile(QStringLiteral("retail"), 0, true);
    const SaleView sold = sell();
    awaitUi(_dao.voidSale(sold.sale().id, QStringLiteral("salah input")));
    // Read again after voiding, because the view taken at the sale still describes it as valid.
    const SaleView voided = *awaitUi(_dao.saleView(sold.sale().id));
    const auto receipt = awaitUi(loadSaleReceipt(sources, voided));
    ASSERT_TRUE(receipt);
    EXPECT_TRUE(receipt->text(*strings).contains(QStringLiteral("DIBATALKAN")));
}

TEST_F(SaleReceiptTest, NoProfileGivesNoReceiptAndAPrintFailure)
{
    const SaleView sale = sell();
    EXPECT_EQ(awaitUi(loadSaleReceipt(sources, sale)), std::nullopt);
    // With an address stored, the failure below cannot be mistaken for the plain false that a
    // missing printer gives.
    awaitUi(system.writeMeta(QStringLiteral("printerAddress"), QStringLiteral("POS-80")));
    try {
        awaitUi(printSaleReceipt(sources, strings, sale));
        FAIL() << "printed without a profile";
    } catch (const std::runtime_error& error) {
        // Loading reports the missing profile as an empty result, while printing turns it into an
        // exception with this text.
        EXPECT_STREQ(error.what(), "Store profile is missing");
    }
    EXPECT_TRUE(spooler.printed.isEmpty());
}

TEST_F(SaleReceiptTest, NoOrAnEmptyPrinterAddressAnswersFalse)
{
    setProfile(QStringLiteral("retail"), 0, true);
    const SaleView sale = sell();
    // False means that no printer is chosen, which is not an error. First the setting is absent,
    // then it is stored but empty, and both must answer alike.
    EXPECT_FALSE(awaitUi(printSaleReceipt(sources, strings, sale)));
    awaitUi(system.writeMeta(QStringLiteral("printerAddress"), QString()));
    EXPECT_FALSE(awaitUi(printSaleReceipt(sources, strings, sale)));
    // Checks the fake's log and not just its printed list.
    EXPECT_TRUE(spooler.log.isEmpty());
}

TEST_F(SaleReceiptTest, PrintsTextAndLogoAsOneDocument)
{
    setProfile(QStringLiteral("retail"), 0, true);
    const SaleView sale = sell();
    awaitUi(system.writeMeta(QStringLiteral("printerAddress"), QStringLiteral("POS-80")));
    logo = pngOf(60, 30);
    EXPECT_TRUE(awaitUi(printSaleReceipt(sources, strings, sale)));
    // Loaded again to get the expected text and raster; the sale, logo and column count are
    // unchanged since the print.
    const auto receipt = awaitUi(loadSaleReceipt(sources, sale));
    // One entry means that logo and text went out together and not as two jobs.
    ASSERT_EQ(spooler.printed.size(), 1);
    EXPECT_EQ(spooler.printed[0], escPosBytes(receipt->text(*strings), receipt->logo()->rasterBytes));
}

TEST_F(SaleReceiptTest, AnUnreadableLogoPrintsTheTextAlone)
{
    setProfile(QStringLiteral("retail"), 0, true);
    const SaleView sale = sell();
    awaitUi(system.writeMeta(QStringLiteral("printerAddress"), QStringLiteral("POS-80")));
    awaitUi(system.writeMeta(QStringLiteral("receiptColumns"), QStringLiteral("48")));
    // Taken while no logo is set, so it is the plain text that the print with a broken logo must
    // match.
    const QString text = awaitUi(loadSaleReceipt(sources, sale))->text(*strings);

    logo = QByteArray("not a picture");
    EXPECT_TRUE(awaitUi(printSaleReceipt(sources, strings, sale)));
    ASSERT_EQ(spooler.printed.size(), 1);
    EXPECT_EQ(spooler.printed[0], escPosBytes(text));
    // A readable picture between two unreadable ones shows that a failed decode does not stick,
    // and that a good result is not reused for other bytes.
    logo = pngOf(576, 400);
    EXPECT_EQ(awaitUi(loadReceiptLogo(sources, 48))->preview.width(), 576);
    logo = QByteArray("not a picture");
    EXPECT_EQ(awaitUi(loadReceiptLogo(sources, 48)), std::nullopt);
    // No logo at all gives the same empty result as bytes that cannot be decoded.
    logo.reset();
    EXPECT_EQ(awaitUi(loadReceiptLogo(sources, 32)), std::nullopt);
}

TEST_F(SaleReceiptTest, PrinterFailuresReachTheCaller)
{
    setProfile(QStringLiteral("retail"), 0, true);
    const SaleView sale = sell();
    // The spooler lists POS-80 alone, so this address is stored but cannot be opened. The
    // exception has to come through the future with its type intact for the caller to tell the
    // kind of failure.
    awaitUi(system.writeMeta(QStringLiteral("printerAddress"), QStringLiteral("Gone")));
    try {
        awaitUi(printSaleReceipt(sources, strings, sale));
        FAIL() << "no failure";
    } catch (const PrinterException& error) {
        EXPECT_EQ(error.failure(), PrinterFailure::connection);
    }
}

// The logo is rasterised once per content; the figure shows what a receipt
// after the first costs on the UI thread besides the spooler call.
TEST_F(SaleReceiptTest, TheLogoRasterIsKeptPerContent)
{
    setProfile(QStringLiteral("retail"), 0, true);
    const SaleView sale = sell();
    awaitUi(system.writeMeta(QStringLiteral("printerAddress"), QStringLiteral("POS-80")));
    awaitUi(system.writeMeta(QStringLiteral("receiptColumns"), QStringLiteral("48")));
    // Larger than the 576 dots of 48 columns, so the first print has real scaling work to do.
    logo = pngOf(1200, 600);
    QElapsedTimer first;
    first.start();
    awaitUi(printSaleReceipt(sources, strings, sale));
    const qint64 firstMs = first.elapsed();
    QElapsedTimer again;
    again.start();
    awaitUi(printSaleReceipt(sources, strings, sale));
    const qint64 againMs = again.elapsed();
    // Two prints of the same bytes at the same width leave a single cache entry.
    EXPECT_EQ(sources.logoCache->size(), 1);
    EXPECT_EQ(spooler.printed.size(), 2);
    // The print that uses the kept raster must send the same bytes as the one that made it.
    EXPECT_EQ(spooler.printed[0], spooler.printed[1]);
    // The times are only reported. No limit is checked, since they depend on the machine.
    std::printf("[ figure ] receipt print with a 1200x600 logo: first %lld ms, next %lld ms (fake spooler)\n",
                static_cast<long long>(firstMs), static_cast<long long>(againMs));
}

} // namespace varnoq::testing
