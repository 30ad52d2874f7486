// The save path of a typed product: checks, the photo files, who changed it
// and what PosDao stores.

#include "CatalogFixture.h"

#include "data/db/schema/ProductsTable.h"

#include <gtest/gtest.h>

namespace varnoq::testing {
namespace {

// Runs ProductSaver::save against the fixture's database and photo folder, then reads rows, stock
// movements, price changes and files back to see what the save left behind. Each test fills a
// Request, passes it through save(), which waits for the result and gathers notice texts in
// notices, and compares the returned field, message or product id with what is stored. An edit
// differs from a new product by request.product, which carries the stored row fetched through
// row().
class ProductSaverTest : public CatalogStore
{
protected:
    // Waits for the asynchronous save, so the assertions after a call see its finished result.
    // Notices go to the fixture's list and not into the result, which lets a test tell a refusal
    // from a side message.
    ProductSaveResult save(ProductSaver::Request request)
    {
        return awaitUi(ProductSaver::save(services(), request, [this](const QString& text) { notices << text; }));
    }

    // Fills only name and price; the other fields keep the defaults of ProductInput, so a test
    // that depends on barcode, stock or tracking must set it itself.
    static ProductInput input(const QString& name, const QString& price)
    {
        ProductInput in;
        in.name = name;
        in.priceText = price;
        return in;
    }

    std::optional<ProductRow> row(const QString& id) { return awaitUi(_dao.productById(id)); }

    QStringList notices;
};

TEST_F(ProductSaverTest, BadInputGivesTheFieldMessageAndStoresNothing)
{
    // The bound is 999999999999. The 30-digit price does not even fit a 64-bit integer,
    // 9000000000000000000 fits but is far over the bound, and 1000000000000 is the first value
    // past it; the three must end in the same message.
    const QString kTooLarge = QStringLiteral("Angka terlalu besar. Paling besar 999.999.999.999.");
    struct Case { QString name; QString price; QString stock; ProductField field; QString message; };
    const Case cases[] = {
        {"", "1000", "", ProductField::name, "Nama produk wajib diisi."},
        // The amount bound: twelve digits at most, said as such.
        {"Kopi", "123456789012345678901234567890", "", ProductField::price, kTooLarge},
        {"Kopi", "9000000000000000000", "", ProductField::price, kTooLarge},
        {"Kopi", "1000000000000", "", ProductField::price, kTooLarge},
        {"Kopi", "1000", "9223372036854775807", ProductField::stock, kTooLarge},
        {"Kopi", "1000", "1000000000000", ProductField::stock, kTooLarge},
        {"Kopi", "teks", "", ProductField::price, "Isi harga jual lebih dari 0."},
        {"Kopi", "0", "", ProductField::price, "Isi harga jual lebih dari 0."},
        {"Kopi", "1000", "-5", ProductField::stock, "Stok awal tidak boleh negatif."},
        {"Kopi", "1000", "1,5", ProductField::stock, "Stok awal tidak boleh negatif."},
    };
    for (const Case& c : cases) {
        ProductSaver::Request request;
        request.input = input(c.name, c.price);
        request.input.stockText = c.stock;
        // Tracking and opening stock are on in every case, since the stock rows of the table are
        // about an opening quantity. A fraction such as "1,5" is refused with the message for
        // negative stock, not rounded.
        request.input.tracked = true;
        request.withOpeningStock = true;
        const ProductSaveResult result = save(request);
        EXPECT_EQ(result.field, c.field) << c.price.toStdString();
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(result.productId);
    }
    // One count after the loop covers all ten cases, because the test itself adds no product
    // beforehand.
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products"), 0);
}

TEST_F(ProductSaverTest, NewTrackedProductGetsItsOpeningStockAndATrimmedBarcode)
{
    ProductSaver::Request request;
    request.input = input("Kopi Susu", "15000");
    request.input.barcode = QStringLiteral("899100"); // the form trims
    request.input.tracked = true;
    request.input.stockText = QStringLiteral("12");
    request.withOpeningStock = true;
    const ProductSaveResult result = save(request);
    ASSERT_TRUE(result.productId);
    // The opening movement has a predictable id, "open:" followed by the product id, so the query
    // can name the exact row.
    EXPECT_EQ(scalar("SELECT quantity AS n FROM stock_movements WHERE id = ?", {QStringLiteral("open:") + *result.productId}), 12);
    EXPECT_EQ(row(*result.productId)->barcode, QStringLiteral("899100"));
}

TEST_F(ProductSaverTest, TrackingTurnedOnStoresAnAdjustmentWhenThereAreMovements)
{
    addProduct("p1", "Gula", 5000, std::nullopt, true, false);
    // This movement of 2 is what separates the case from a new product: with stock history
    // present, the typed 12 must be stored as an adjustment and not as an opening row.
    awaitUi(_dao.adjustStock("p1", 2, "adjustment", QString()));
    ProductSaver::Request request;
    request.input = input("Gula", "5000");
    request.input.tracked = true;
    request.input.stockText = QStringLiteral("12");
    request.withOpeningStock = true;
    request.product = row("p1");
    ASSERT_EQ(save(request).productId, QStringLiteral("p1"));
    // The quantity is the typed 12 as it stands, not the difference of 10 to the earlier movement.
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements WHERE reason = 'adjustment' AND quantity = 12"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements WHERE id = 'open:p1'"), 0);
}

TEST_F(ProductSaverTest, PriceHistoryNamesOperatorOwnerLockOrPemilik)
{
    addProduct("p1", "Teh", 3000);
    // Reads the row afresh on each call, so every save starts from the price the last one stored.
    // ASSERT_TRUE leaves only the lambda when it fails; the test itself goes on.
    auto reprice = [&](const QString& price) {
        ProductSaver::Request request;
        request.input = input("Teh", price);
        request.product = row("p1");
        ASSERT_TRUE(save(request).productId);
    };
    reprice("3500");
    op = ActiveOperator(QStringLiteral("s1"), QStringLiteral("Ani"), QString());
    reprice("4000");
    // The operator has to go before the owner lock can be seen at work, since the name of an
    // active operator is the one recorded while there is one.
    op.reset();
    awaitUi(_dao.saveOwnerLock(QStringLiteral("Bu Sari"), QStringLiteral("x")));
    reprice("4500");
    // Looks each name up by its new price, so the list follows 3500, 4000, 4500 whatever order the
    // rows have. The wait is needed because the database job writes into the local list by
    // reference.
    const auto names = [&] {
        QStringList out;
        for (qint64 to : {3500, 4000, 4500}) {
            _db.run([&](Connection& c) {
                   out << c.selectOne(QStringLiteral("SELECT staff_name FROM price_changes WHERE price_to = ?"), {to})
                              ->text(u"staff_name");
               })
                .waitForFinished();
        }
        return out;
    }();
    EXPECT_EQ(names, QStringList({"Pemilik", "Ani", "Bu Sari"}));
}

TEST_F(ProductSaverTest, ReplacingAPhotoDeletesTheOldFileOnlyAfterASuccessfulSave)
{
    // A product that already carries a photo file.
    const QString oldFile = awaitUi(images->importBytes(jpeg(40, 40), QStringLiteral("jpg")));
    addProduct("p1", "Nasi", 10000);
    _db.run([&](Connection& c) {
           c.execute(QStringLiteral("UPDATE products SET image_file = ?, image_key = 'k0' WHERE id = 'p1'"), {oldFile});
       })
        .waitForFinished();
    // Holds barcode B-1, which makes the first save below fail after a new photo has been handed
    // over.
    addProduct("p2", "Mie", 9000, QStringLiteral("B-1"));

    // Refused (barcode taken): the new file goes, the old one stays.
    ProductSaver::Request refused;
    refused.input = input("Nasi", "10000");
    refused.input.barcode = QStringLiteral("B-1");
    refused.product = row("p1");
    refused.imageFile = oldFile;
    refused.photo = ProductSaver::Photo{jpeg(60, 60, Qt::red), QStringLiteral("jpg")};
    const ProductSaveResult taken = save(refused);
    EXPECT_EQ(taken.message, QStringLiteral("Barcode ini sudah dipakai produk lain."));
    // A taken barcode comes back as a message without a field, unlike the input checks.
    EXPECT_FALSE(taken.field);
    EXPECT_EQ(photoFiles(), QStringList({oldFile}));

    // Saved: the new file is there, the old one deleted, the key is the digest.
    ProductSaver::Request ok = refused;
    // Copying the refused request is possible because that save changed nothing: its product row
    // and old file name still match the store. Only the barcode and the photo differ.
    ok.input.barcode.clear();
    const QByteArray bytes = jpeg(60, 60, Qt::blue);
    ok.photo = ProductSaver::Photo{bytes, QStringLiteral("jpg")};
    ASSERT_TRUE(save(ok).productId);
    const auto stored = row("p1");
    ASSERT_TRUE(stored->imageFile);
    EXPECT_EQ(photoFiles(), QStringList({*stored->imageFile}));
    EXPECT_EQ(stored->imageKey,
              QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));

    // Removed: no file, no key.
    ProductSaver::Request removed;
    removed.input = input("Nasi", "10000");
    removed.product = row("p1");
    // imageFile is left unset here, yet the stored file must still go, as the empty folder at the
    // end shows.
    removed.imageRemoved = true;
    ASSERT_TRUE(save(removed).productId);
    EXPECT_FALSE(row("p1")->imageFile);
    EXPECT_FALSE(row("p1")->imageKey);
    EXPECT_TRUE(photoFiles().isEmpty());
}

TEST_F(ProductSaverTest, BarcodeOfAnArchivedProductIsTakenButTheOwnIsNot)
{
    // Archiving does not free a barcode: the inactive product still blocks 777 for a new one,
    // while saving that same product with its own 777 must pass.
    addProduct("old", "Lama", 1000, QStringLiteral("777"), /*active*/ false);
    ProductSaver::Request request;
    request.input = input("Baru", "2000");
    request.input.barcode = QStringLiteral("777");
    EXPECT_EQ(save(request).message, QStringLiteral("Barcode ini sudah dipakai produk lain."));

    ProductSaver::Request own;
    own.input = input("Lama", "1500");
    own.input.barcode = QStringLiteral("777");
    own.input.active = false;
    own.product = row("old");
    EXPECT_EQ(save(own).productId, QStringLiteral("old"));
    // Covers both saves: the refusal above travelled in the result and raised no notice.
    EXPECT_TRUE(notices.isEmpty());
}

} // namespace
} // namespace varnoq::testing
