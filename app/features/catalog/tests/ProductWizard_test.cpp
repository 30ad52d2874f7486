// The product wizard's steps, checks, leaving and saving, without a window.

#include "CatalogFixture.h"

#include "features/catalog/MenuPhotoPicker.h"
#include "features/catalog/ProductWizardController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace varnoq::testing {
namespace {

// Drives ProductWizardController through its setters, next() and backScreen() and checks the
// texts, steps, signals and stored rows that follow. options() and wizard() build a controller
// over the fixture's services and host. Steps count from 0, and next() on step 2 starts the save,
// which finishes later, so tests wait on pendingSave() before they read the outcome or the tables.
// The last test needs no store and checks only the data URL of a photo.
ProductWizardController::Options options(std::optional<QString> category, std::optional<QString> barcode,
                                        std::optional<QString> name, std::optional<bool> tracked = std::nullopt,
                                        bool hideOpeningStock = false)
{
    ProductWizardController::Options o;
    o.initialCategoryId = category;
    o.initialBarcode = barcode;
    o.initialName = name;
    o.initialTracked = tracked;
    o.hideOpeningStock = hideOpeningStock;
    return o;
}

class ProductWizardTest : public CatalogStore
{
protected:
    // Each call makes a separate controller that points at the fixture's host. The unique_ptr
    // destroys it within the test body, before the fixture and its host go.
    std::unique_ptr<ProductWizardController> wizard(bool fnb, ProductWizardController::Options options = {},
                                                    bool canViewProfit = true)
    {
        return std::make_unique<ProductWizardController>(services(), &host, fnb, canViewProfit, options);
    }
};

TEST_F(ProductWizardTest, RetailOpensTrackedAndFnbUntrackedWithTheBarcodeFolded)
{
    auto retail = wizard(false);
    EXPECT_TRUE(retail->tracked());
    EXPECT_EQ(retail->stepLabels()[1], QStringLiteral("Kategori, stok & detail"));
    EXPECT_EQ(retail->stepText(), QStringLiteral("Langkah 1 dari 3"));
    EXPECT_TRUE(retail->showBarcode());
    EXPECT_EQ(retail->title(), QStringLiteral("Produk baru"));

    auto fnb = wizard(true);
    EXPECT_FALSE(fnb->tracked());
    EXPECT_EQ(fnb->stepLabels()[1], QStringLiteral("Kategori & detail"));
    EXPECT_FALSE(fnb->showBarcode());
    EXPECT_EQ(fnb->title(), QStringLiteral("Menu baru"));
    // A barcode handed in from outside opens the field even in the mode that normally folds it, so
    // the prefilled value is in sight.
    EXPECT_TRUE(wizard(true, options(std::nullopt, QStringLiteral(" 123 "), std::nullopt))->showBarcode());
}

TEST_F(ProductWizardTest, NextOnAnEmptyFirstStepShowsBothErrors)
{
    auto w = wizard(false);
    // One press reports both fields together and the step stays at 0; correcting the name then
    // clears its error at once, without another press.
    w->next();
    EXPECT_EQ(w->step(), 0);
    EXPECT_EQ(w->nameError(), QStringLiteral("Nama produk wajib diisi."));
    EXPECT_EQ(w->priceError(), QStringLiteral("Isi harga jual lebih dari 0."));
    w->setName(QStringLiteral("Kopi"));
    EXPECT_TRUE(w->nameError().isEmpty());
}

TEST_F(ProductWizardTest, LeavingAsksOnlyWhenSomethingChanged)
{
    // Values given at the start are the baseline and not a change, even with the trailing space in
    // the name, so leaving closes without a question.
    auto untouched = wizard(false, options(QStringLiteral("k1"), std::nullopt, QStringLiteral("Teh ")));
    QSignalSpy closed(untouched.get(), &ProductWizardController::closed);
    QSignalSpy ask(untouched.get(), &ProductWizardController::confirmDiscard);
    untouched->backScreen();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(ask.count(), 0);

    auto changed = wizard(false);
    QSignalSpy ask2(changed.get(), &ProductWizardController::confirmDiscard);
    QSignalSpy closed2(changed.get(), &ProductWizardController::closed);
    // The status switch alone counts as a change. backScreen() then only asks, and closed() waits
    // for discardConfirmed().
    changed->setActive(false);
    changed->backScreen();
    EXPECT_EQ(ask2.count(), 1);
    EXPECT_EQ(closed2.count(), 0);
    changed->discardConfirmed();
    EXPECT_EQ(closed2.count(), 1);
}

TEST_F(ProductWizardTest, CostHelpFollowsCostAndPrice)
{
    auto w = wizard(false);
    EXPECT_EQ(w->costHelp(), QStringLiteral("Opsional. Kosongkan bila modal tidak dilacak."));
    // A typed 0 is a statement about the cost and gets its own help text; a blank field means the
    // cost is not tracked.
    w->setCostText("0");
    EXPECT_EQ(w->costHelp(), QStringLiteral("Modal 0 berarti laba 100%."));
    w->setCostText("7000");
    EXPECT_EQ(w->costHelp(), QStringLiteral("Harga beli per item"));
    // The percentage is taken on the selling price: 10000 - 7000 = 3000, and 3000 / 10000 is 30%.
    // On the cost it would be about 43%. Only the start and end of the text are compared, which
    // leaves the amount's format open.
    w->setPriceText("10000");
    EXPECT_TRUE(w->costHelp().startsWith(QStringLiteral("Laba ")));
    EXPECT_TRUE(w->costHelp().endsWith(QStringLiteral("(30%)")));
}

TEST_F(ProductWizardTest, SavesWithABlankOpeningStockAsZero)
{
    auto w = wizard(false);
    QSignalSpy created(w.get(), &ProductWizardController::created);
    w->setName(QStringLiteral("Kopi"));
    w->setPriceText(QStringLiteral("15000"));
    w->next();
    w->next();
    ASSERT_EQ(w->step(), 2);
    // The blank field is shown as 0 in the review, but no movement of quantity 0 is written for
    // it, as the count after the save confirms.
    EXPECT_EQ(w->reviewRows()[1].toMap().value("value").toString(), QStringLiteral("0"));
    w->next();
    awaitUi(w->pendingSave());
    ASSERT_EQ(created.count(), 1);
    // saving() stays true after a successful save; after a refused one it falls back to false, so
    // the person can correct and try again.
    EXPECT_TRUE(w->saving());
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements"), 0);
    EXPECT_EQ(scalar("SELECT tracked AS n FROM products"), 1);
}

TEST_F(ProductWizardTest, TakenBarcodeReturnsToTheDetailsStepWithTheBarcodeUnfolded)
{
    addProduct("p1", "Ada", 1000, QStringLiteral("555"));
    auto w = wizard(true);
    w->setName(QStringLiteral("Es Teh"));
    w->setPriceText(QStringLiteral("5000"));
    w->next();
    // The barcode starts folded in this mode, so the first toggle opens it and the second one
    // folds it again.
    w->toggleBarcode();
    w->setBarcode(QStringLiteral(" 555 "));
    w->toggleBarcode(); // folded again: still saved
    w->next();
    // This press starts the save from step 2. The refusal leads back to step 1, where the barcode
    // is, and opens the folded field, since its error would otherwise be out of sight. " 555 "
    // collides with the stored 555, so the spaces are dropped before the comparison.
    w->next();
    awaitUi(w->pendingSave());
    EXPECT_EQ(w->step(), 1);
    EXPECT_TRUE(w->showBarcode());
    EXPECT_FALSE(w->saving());
    EXPECT_EQ(w->barcodeError(), QStringLiteral("Barcode ini sudah dipakai produk lain."));
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products"), 1);
}

TEST_F(ProductWizardTest, StockScreensHideTheOpeningStockAndCashiersTheCost)
{
    auto w = wizard(false, options(std::nullopt, QStringLiteral("899"), std::nullopt, true, true),
                    /*canViewProfit*/ false);
    EXPECT_FALSE(w->asksOpeningStock());
    w->setName(QStringLiteral("Sabun"));
    w->setPriceText(QStringLiteral("4000"));
    w->setCostText(QStringLiteral("3000")); // not shown to this person
    w->next();
    // Set although the wizard does not ask for it: the 7 must reach neither the review, which says
    // "Belum diisi", nor the stock movements.
    w->setStockText(QStringLiteral("7"));
    w->next();
    QStringList labels;
    for (const QVariant& row : w->reviewRows())
        labels << row.toMap().value("label").toString() + "=" + row.toMap().value("value").toString();
    // Comparing the whole list also proves that no cost row is shown. The typed cost of 3000 is
    // dropped too, and the column stays NULL.
    EXPECT_EQ(labels, QStringList({"Kategori=Tanpa kategori", "Stok awal=Belum diisi", "Barcode=899", "Status=Aktif"}));
    w->next();
    awaitUi(w->pendingSave());
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products WHERE cost_price IS NULL AND barcode = '899'"), 1);
}

TEST_F(ProductWizardTest, PhotoPickRefusesAFileAboveTwentyMebibytesAndAcceptsAPng)
{
    auto w = wizard(true);
    QSignalSpy notices(w.get(), &ProductWizardController::notice);
    QFile big(_support.filePath("big.jpg"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets the size to 20971521 bytes, one more than 20 MiB, without building that much data in
    // memory.
    big.resize(20 * 1024 * 1024 + 1);
    big.close();
    host.picture = big.fileName();
    w->pickPhoto();
    EXPECT_FALSE(w->hasPhoto());
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices[0][0].toString(), QStringLiteral("Foto tidak bisa dibuka. Coba lagi."));

    // JPEG has no alpha channel, so a transparent PNG shows that the picked picture is re-encoded:
    // the URL below names image/jpeg.
    QImage clear(900, 300, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QString png = _support.filePath("clear.png");
    ASSERT_TRUE(clear.save(png));
    host.picture = png;
    w->pickPhoto();
    ASSERT_TRUE(w->hasPhoto());
    EXPECT_TRUE(w->photoUrl().startsWith(QStringLiteral("data:image/jpeg;base64,")));
    // A photo alone makes the wizard dirty, without any typed field.
    EXPECT_TRUE(w->dirty());
}

} // namespace
} // namespace varnoq::testing

// The payload "abc" is three bytes, which base64 turns into exactly four characters without
// padding, so the expected URL is the prefix plus a fixed ending.
TEST(MenuPhotoPickerTest, DataUrlNamesThePictureByItsKind)
{
    EXPECT_EQ(varnoq::MenuPhotoPicker::dataUrl(std::nullopt), QString());
    const struct {
        const char* suffix;
        const char* start;
    } cases[] = {{"png", "data:image/png;base64,"}, {"jpg", "data:image/jpeg;base64,"}, {"", "data:image/jpeg;base64,"}};
    for (const auto& c : cases) {
        const varnoq::StoredPhoto photo{QByteArray("abc"), QString::fromLatin1(c.suffix)};
        EXPECT_EQ(varnoq::MenuPhotoPicker::dataUrl(photo), QString::fromLatin1(c.start) + QStringLiteral("YWJj")) << c.suffix;
    }
}
