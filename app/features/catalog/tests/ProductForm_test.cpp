// The edit form: untouched inputs follow the row as it is at save time.

#include "CatalogFixture.h"

#include "features/catalog/ProductFormController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace varnoq::testing {
namespace {

class ProductFormTest : public CatalogStore
{
protected:
    // Dereferences the result without a check, so the product must already exist.
    ProductRow row(const QString& id) { return *awaitUi(_dao.productById(id)); }

    // The form receives the row as it is at this moment; later changes reach it when a test calls
    // setCurrentRow.
    std::unique_ptr<ProductFormController> form(const QString& id, bool fnb = false, bool canViewProfit = true)
    {
        return std::make_unique<ProductFormController>(services(), &host, fnb, canViewProfit, row(id));
    }

    // Another till changes the product (as applied sync data would).
    void changeElsewhere(const QString& id, qint64 price, const QString& barcode)
    {
        ProductDraft draft;
        // Name, tracking and active state are copied from the stored row, so this save changes the
        // price and barcode without touching those three.
        const ProductRow r = row(id);
        draft.id = id;
        draft.name = r.name;
        draft.price = price;
        draft.barcode = barcode;
        draft.tracked = r.tracked;
        draft.active = r.active;
        draft.changedByName = QStringLiteral("Kasir 2");
        awaitUi(_dao.saveProduct(draft));
    }
};

TEST_F(ProductFormTest, SavingARenameKeepsAPriceAndBarcodeChangedOnAnotherTill)
{
    addProduct("p1", "Teh", 3000, QStringLiteral("111"));
    auto f = form("p1");
    changeElsewhere("p1", 3500, QStringLiteral("222"));
    // Hands the open form the newer row. The price was not typed in, so saving must write 3500 and
    // not the 3000 the form was opened with.
    f->setCurrentRow(row("p1"));
    f->setName(QStringLiteral("Teh Botol"));
    awaitUi(f->save());
    const ProductRow saved = row("p1");
    EXPECT_EQ(saved.name, QStringLiteral("Teh Botol"));
    EXPECT_EQ(saved.price, 3500);
    EXPECT_EQ(saved.barcode, QStringLiteral("222"));
    // Only the other till's change is in the price history.
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM price_changes"), 1);
}

TEST_F(ProductFormTest, ATypedPriceIsStoredWithItsHistory)
{
    addProduct("p1", "Teh", 3000);
    auto f = form("p1");
    QSignalSpy done(f.get(), &ProductFormController::done);
    f->setPriceText(QStringLiteral("4000"));
    // A typed 0 is a real cost and differs from an empty input: it is stored as 0 and brings up
    // the hint about full profit.
    f->setCostText(QStringLiteral("0"));
    EXPECT_EQ(f->costHelp(), QStringLiteral("Modal 0 berarti laba 100%."));
    awaitUi(f->save());
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(scalar("SELECT price_to AS n FROM price_changes"), 4000);
    EXPECT_EQ(scalar("SELECT cost_price AS n FROM products"), 0);
}

TEST_F(ProductFormTest, AnUnreadableCostIsRefusedAndTheStoredCostKept)
{
    addProduct("p1", "Teh", 3000);
    _db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE products SET cost_price = 1200")); }).waitForFinished();
    auto f = form("p1");
    QSignalSpy done(f.get(), &ProductFormController::done);
    // Thirty digits do not fit a 64-bit integer, which holds at most nineteen. The save must stop
    // there: no done signal, an error on the field, and the stored 1200 untouched.
    f->setCostText(QStringLiteral("123456789012345678901234567890"));
    awaitUi(f->save());
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(f->costError(), QStringLiteral("Harga modal tidak terbaca. Isi angka, atau kosongkan."));
    EXPECT_EQ(scalar("SELECT cost_price AS n FROM products"), 1200);
    // Typing takes the sentence away; a readable cost saves.
    f->setCostText(QStringLiteral("1500"));
    EXPECT_EQ(f->costError(), QString());
    awaitUi(f->save());
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(scalar("SELECT cost_price AS n FROM products"), 1500);
}

TEST_F(ProductFormTest, TrackingTurnedOnAsksForOpeningStockOnlyForAnUntrackedProduct)
{
    addProduct("p1", "Gula", 5000, std::nullopt, true, false);
    addProduct("p2", "Kopi", 5000, std::nullopt, true, true);
    auto untracked = form("p1");
    EXPECT_FALSE(untracked->showOpeningStock());
    untracked->setTracked(true);
    EXPECT_TRUE(untracked->showOpeningStock());
    untracked->setStockText(QStringLiteral("-5"));
    // The negative opening stock is refused with an error on the field. The same form can then be
    // corrected and saved again.
    awaitUi(untracked->save());
    EXPECT_EQ(untracked->stockError(), QStringLiteral("Stok awal tidak boleh negatif."));
    untracked->setStockText(QStringLiteral("12"));
    awaitUi(untracked->save());
    // The opening stock is stored as a movement whose id is built from the product id.
    EXPECT_EQ(scalar("SELECT quantity AS n FROM stock_movements WHERE id = 'open:p1'"), 12);

    auto tracked = form("p2");
    // Turning tracking off and on again within the form does not ask for opening stock, because
    // the stored product was tracked already.
    tracked->setTracked(false);
    tracked->setTracked(true);
    EXPECT_FALSE(tracked->showOpeningStock());
}

TEST_F(ProductFormTest, FnbHidesTheExtraInputsUntilAsked)
{
    addProduct("p1", "Nasi", 10000);
    addProduct("p2", "Mie", 9000, QStringLiteral("9"));
    EXPECT_FALSE(form("p1", true)->showDetails());
    // p2 has a barcode, so the extra inputs open by themselves; p1 has none and keeps them hidden.
    EXPECT_TRUE(form("p2", true)->showDetails());
    // The details are open for p2, but the cost stays hidden from someone who may not see profit.
    EXPECT_FALSE(form("p2", true, /*canViewProfit*/ false)->showCost());
    EXPECT_EQ(form("p1")->categoryLabel(), QStringLiteral("Tanpa kategori"));
}

} // namespace
} // namespace varnoq::testing
