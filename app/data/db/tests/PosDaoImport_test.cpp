/*
 * Checks how a reviewed catalogue file is written into the store and how that import is taken
 * back. A test builds rows as the review would leave them, passes them to importCatalogueFile
 * through import(), and compares the returned counts as well as the stored tables. The ids of what
 * an import creates are built from the file's key and a number, so tests can name them in advance,
 * a repeated import meets its own products, and undoCatalogueImport finds them from the key alone.
 * Undo then depends on what happened in between: sales, edits, stock work and pushed rows must
 * survive it.
 */
#include "data/db/tests/StoreFixture.h"

#include "data/import/CsvReader.h"
#include "data/import/ImportParsing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace varnoq;
using namespace varnoq::testing;

namespace {

// Sixteen characters, the same length that the spreadsheet test further down cuts from the hash of
// a file's text.
const QString kKey = QStringLiteral("0123456789abcdef");
// The set tells the import which columns the file mapped. It matters when a matched product is
// updated: a category given in a row is used only if ImportField::category is in the set.
const std::set<ImportField> kAllFields{ImportField::name,    ImportField::price,    ImportField::cost,
                                       ImportField::barcode, ImportField::category, ImportField::stock};

// A tracked row with no cost, barcode or stock set. A price of nullopt stands for a price that
// could not be used, which the import must skip.
CatalogueImportRow row(int index, const QString& name, std::optional<qint64> price,
                       std::optional<QString> category = std::nullopt)
{
    CatalogueImportRow r;
    r.index = index;
    r.name = name;
    r.price = price;
    r.category = std::move(category);
    r.tracked = true;
    return r;
}

// Takes the row by value and returns the changed copy, so calls can be nested around row() inside
// a list.
CatalogueImportRow withStock(CatalogueImportRow r, std::optional<qint64> stock, bool tracked = true)
{
    r.stock = stock;
    r.tracked = tracked;
    return r;
}

// Marks the row as the review does when it found a product for it. Both the id and the issue are
// set; the import then updates that product or skips the row.
CatalogueImportRow matching(CatalogueImportRow r, const QString& productId)
{
    r.existingProductId = productId;
    r.issue = ImportIssueKind::exists;
    return r;
}

// Uses the row's own index, not its position in the list: row(7, ...) in first place becomes
// "import:0123456789abcdef:7". The id therefore stays the same when other rows are left out.
QString importId(int index)
{
    return QStringLiteral("import:") + kKey + QLatin1Char(':') + QString::number(index);
}

// Categories are numbered from 1 in the order in which the import creates them. Categories that
// are reused or restored keep their id and take no number.
QString categoryId(int number)
{
    return QStringLiteral("import:") + kKey + QStringLiteral(":category:") + QString::number(number);
}

class PosDaoImportTest : public StoreFixture
{
protected:
    // The parameters are in a different order from importCatalogueFile, which takes the key first,
    // so that most tests need to pass only the rows. The two flags stand side by side and are easy
    // to swap.
    ImportResult import(const QList<CatalogueImportRow>& rows, bool includeStock = true, bool updateExisting = true,
                        const std::set<ImportField>& fields = kAllFields, const QString& key = kKey)
    {
        return await(_dao.importCatalogueFile(key, includeStock, fields, rows, updateExisting));
    }

    ImportUndo undo(const QString& key = kKey) { return await(_dao.undoCatalogueImport(key)); }

    std::optional<ProductRow> product(const QString& id) { return await(_dao.productById(id)); }
    std::optional<CategoryRow> category(const QString& id) { return await(_dao.categoryById(id)); }

    // Sorted by sort_order, so that tests can address categories by position: older ones first,
    // then those the import appended.
    std::vector<CategoryRow> categories()
    {
        return await(_db.run([](Connection& c) {
            return c.selectMapped(QStringLiteral("SELECT * FROM categories ORDER BY sort_order"), {},
                                  [](const SqlRow& r) { return CategoriesTable().map(r); });
        }));
    }

    std::vector<StockMovementRow> movements()
    {
        return await(_db.run([](Connection& c) {
            return c.selectMapped(QStringLiteral("SELECT * FROM stock_movements ORDER BY rowid"), {},
                                  [](const SqlRow& r) { return StockMovementsTable().map(r); });
        }));
    }

    // Changes rows past the DAO. Tests use it to set columns such as synced without the new stamp
    // that a DAO write would bring. The text and parameters are captured by value for the run on
    // the database.
    void execute(const QString& sql, const SqlParams& params = {})
    {
        await(_db.run([sql, params](Connection& c) { c.execute(sql, params); }));
    }

    // The stamp given out last, as nextHlc leaves it in the local note, or an empty text if there
    // is none yet.
    QString lastStamp() { return await(_dao.readLocal(QStringLiteral("hlc"))).value_or(QString()); }
};

} // namespace

// ---------------------------------------------------------------------------
// Import
// ---------------------------------------------------------------------------

TEST_F(PosDaoImportTest, CategoryNamesThatDifferOnlyInCaseMakeOneCategoryAfterTheLastOrder)
{
    await(_dao.saveCategory(std::nullopt, QStringLiteral("Lama")));
    // An order of 35 shows that new categories are placed ten after the highest one, at 45 and 55,
    // and not at the next multiple of ten or by their count.
    execute(QStringLiteral("UPDATE categories SET sort_order = 35"));

    const auto result = import({row(0, QStringLiteral("Kopi"), 5000, QStringLiteral("Minuman")),
                                row(1, QStringLiteral("Teh"), 4000, QStringLiteral(" minuman ")),
                                row(2, QStringLiteral("Jus"), 9000, QStringLiteral("MINUMAN")),
                                row(3, QStringLiteral("Roti"), 8000, QStringLiteral("Makanan"))});
    // The whole result is compared, so the counters that are not named must have their default
    // values too. Other tests rely on the same.
    EXPECT_EQ(result, (ImportResult{.added = 4, .categoriesCreated = 2}));

    const auto rows = categories();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].id, categoryId(1));
    // Names are compared trimmed and without regard to case, and the spelling of the first row
    // wins: " minuman " and "MINUMAN" join "Minuman".
    EXPECT_EQ(rows[1].name, QStringLiteral("Minuman"));
    EXPECT_EQ(rows[1].sortOrder, 45);
    EXPECT_TRUE(rows[1].active);
    EXPECT_EQ(rows[2].id, categoryId(2));
    EXPECT_EQ(rows[2].sortOrder, 55);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(product(importId(i))->categoryId, categoryId(1));
    EXPECT_EQ(product(importId(3))->categoryId, categoryId(2));
}

TEST_F(PosDaoImportTest, ArchivedCategoryOfTheSameNameIsRestoredAndUsed)
{
    const QString kopi = await(_dao.saveCategory(std::nullopt, QStringLiteral("Kopi")));
    await(_dao.archiveCategory(kopi));
    // Set so that the check below can tell whether restoring the category marks it as not yet
    // synced again.
    execute(QStringLiteral("UPDATE categories SET synced = 1"));

    const auto result = import({row(0, QStringLiteral("Kopi Tubruk"), 6000, QStringLiteral("  KOPI "))});
    EXPECT_EQ(result.categoriesCreated, 0);
    const auto restored = category(kopi);
    EXPECT_TRUE(restored->active);
    EXPECT_FALSE(restored->synced);
    // The stored spelling and order stay; the row's "  KOPI " serves only to find the category.
    EXPECT_EQ(restored->name, QStringLiteral("Kopi"));
    EXPECT_EQ(restored->sortOrder, 10);
    EXPECT_EQ(product(importId(0))->categoryId, kopi);
}

TEST_F(PosDaoImportTest, NewProductsTakeTheRowsValuesAndTheColumnDefaults)
{
    // Cost and barcode are set although the field set passed below lacks them. A new product takes
    // them from the row all the same, with the barcode trimmed.
    CatalogueImportRow r = row(7, QStringLiteral("Kopi Susu"), 15000);
    r.cost = 9000;
    r.barcode = QStringLiteral(" 8991234567890 ");
    import({r, row(8, QStringLiteral("Teh"), 5000)}, true, true, {ImportField::name, ImportField::price});

    const auto kopi = product(importId(7));
    ASSERT_TRUE(kopi);
    EXPECT_EQ(kopi->name, QStringLiteral("Kopi Susu"));
    EXPECT_EQ(kopi->price, 15000);
    EXPECT_EQ(kopi->costPrice, 9000);
    EXPECT_EQ(kopi->barcode, QStringLiteral("8991234567890"));
    EXPECT_EQ(kopi->categoryId, std::nullopt);
    EXPECT_TRUE(kopi->tracked);
    EXPECT_TRUE(kopi->active);
    EXPECT_FALSE(kopi->soldOut);
    EXPECT_TRUE(kopi->imageUploaded);
    EXPECT_EQ(kopi->imageKey, std::nullopt);
    const auto teh = product(importId(8));
    EXPECT_EQ(teh->barcode, std::nullopt);
    EXPECT_EQ(teh->costPrice, std::nullopt);
}

TEST_F(PosDaoImportTest, RowsWithoutAUsablePriceAreSkippedButStillBringTheirCategory)
{
    const auto result = import({row(0, QStringLiteral("Gratis"), 0, QStringLiteral("Promo")),
                                row(1, QStringLiteral("Rusak"), std::nullopt, QStringLiteral("Lain")),
                                row(2, QStringLiteral("Minus"), -500)});
    // A price of zero, a missing one and a negative one are each skipped. The two categories are
    // still created, so they do not depend on whether a product of theirs was written.
    EXPECT_EQ(result, (ImportResult{.skipped = 3, .categoriesCreated = 2}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM products")), 0);
}

TEST_F(PosDaoImportTest, OpeningStockOnlyForTrackedRowsWithStockWhenIncluded)
{
    // One combination of switch, tracking and stock, and whether it should write an opening
    // movement.
    struct Case
    {
        bool includeStock;
        bool tracked;
        std::optional<qint64> stock;
        bool movement;
    };
    // The first case meets every condition; each later one breaks exactly one of them: stock zero,
    // no stock, product not tracked, stock not included.
    const Case cases[] = {{true, true, 12, true},    {true, true, 0, false},   {true, true, std::nullopt, false},
                          {true, false, 12, false},  {false, true, 12, false}};
    for (const auto& tc : cases) {
        // Each case gets a key of its own, or the later imports would meet the product of the
        // first and skip their row. The booleans print as 1 or 0, so the first case gives "1112",
        // the key seen in the movement id below.
        const QString key = QStringLiteral("%1%2%3").arg(tc.includeStock).arg(tc.tracked).arg(tc.stock.value_or(-1));
        const auto result = await(_dao.importCatalogueFile(
            key, tc.includeStock, kAllFields, {withStock(row(0, QStringLiteral("Kopi"), 5000), tc.stock, tc.tracked)},
            false));
        const QString id = QStringLiteral("import:") + key + QStringLiteral(":0");
        EXPECT_EQ(result.openingStockRows, tc.movement ? 1 : 0) << key.toStdString();
        EXPECT_EQ(product(id)->tracked, tc.tracked);
        const auto count = scalar(QStringLiteral("SELECT COUNT(*) AS n FROM stock_movements WHERE product_id = ?"), {id});
        EXPECT_EQ(count, tc.movement ? 1 : 0) << key.toStdString();
    }
    const auto written = movements();
    ASSERT_EQ(written.size(), 1u);
    // The movement id is "open:" followed by the product id, so it too can be derived from key and
    // row index.
    EXPECT_EQ(written[0].id, QStringLiteral("open:import:1112:0"));
    EXPECT_EQ(written[0].quantity, 12);
    EXPECT_EQ(written[0].reason, QStringLiteral("opening"));
    EXPECT_EQ(written[0].at, QStringLiteral("2024-03-15T03:00:00.000Z"));
    EXPECT_EQ(written[0].saleId, std::nullopt);
    EXPECT_EQ(written[0].note, std::nullopt);
    EXPECT_FALSE(written[0].synced);
}

TEST_F(PosDaoImportTest, UpdatingAMatchedProductKeepsWhatTheRowLacks)
{
    addProduct(QStringLiteral("kopi"), QStringLiteral("Kopi"), 5000, true, 3000, QStringLiteral("8991"));
    execute(QStringLiteral("UPDATE products SET category_id = 'old-cat', image_key = 'k', image_file = 'f.jpg', "
                           "sold_out = 1, synced = 1 WHERE id = 'kopi'"));
    CatalogueImportRow r = matching(row(0, QStringLiteral("Kopi Robusta"), 6000, QStringLiteral("Minuman")),
                                    QStringLiteral("kopi"));
    // Differs from the stored product on purpose: an update must not switch tracking, and the
    // checks after both updates would be wrong to follow the row here.
    r.tracked = false;

    // Switched off, the matched row is skipped.
    EXPECT_EQ(import({r}, true, false, {ImportField::name, ImportField::price}), (ImportResult{.skipped = 1}));
    EXPECT_EQ(product(QStringLiteral("kopi"))->name, QStringLiteral("Kopi"));

    // The category column unmapped: name and price only.
    EXPECT_EQ(import({r}, true, true, {ImportField::name, ImportField::price}), (ImportResult{.updated = 1}));
    auto kopi = product(QStringLiteral("kopi"));
    EXPECT_EQ(kopi->name, QStringLiteral("Kopi Robusta"));
    EXPECT_EQ(kopi->price, 6000);
    EXPECT_EQ(kopi->costPrice, 3000);
    EXPECT_EQ(kopi->barcode, QStringLiteral("8991"));
    // The row names a category, but the column is unmapped, so the old one stays. The result above
    // also has no categoriesCreated: an unmapped name does not even create a category.
    EXPECT_EQ(kopi->categoryId, QStringLiteral("old-cat"));
    EXPECT_EQ(kopi->imageKey, QStringLiteral("k"));
    EXPECT_EQ(kopi->imageFile, QStringLiteral("f.jpg"));
    EXPECT_TRUE(kopi->tracked);
    EXPECT_TRUE(kopi->soldOut);
    // The update stamps the product with the import's stamp and clears synced, so the change
    // counts as not yet pushed.
    EXPECT_EQ(kopi->hlc, lastStamp());
    EXPECT_FALSE(kopi->synced);

    // Mapped, the row's category and values replace the product's.
    r.cost = 3500;
    r.barcode = QStringLiteral("8992");
    // Called with the full field set this time. The category is created now, and cost and barcode
    // are replaced because the row has values for them.
    EXPECT_EQ(import({r}), (ImportResult{.updated = 1, .categoriesCreated = 1}));
    kopi = product(QStringLiteral("kopi"));
    EXPECT_EQ(kopi->categoryId, categoryId(1));
    EXPECT_EQ(kopi->costPrice, 3500);
    EXPECT_EQ(kopi->barcode, QStringLiteral("8992"));
    // No opening stock for an update, and no price history from an import.
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM price_changes")), 0);

    // A matched product that is gone by now is skipped.
    EXPECT_EQ(import({matching(row(1, QStringLiteral("X"), 10), QStringLiteral("gone"))}), (ImportResult{.skipped = 1}));
}

TEST_F(PosDaoImportTest, ABarcodeTakenSinceTheReviewIsReportedAndNeverWrittenTwice)
{
    addProduct(QStringLiteral("kopi"), QStringLiteral("Kopi"), 5000, true, std::nullopt, QStringLiteral("8991"));
    addProduct(QStringLiteral("teh"), QStringLiteral("Teh"), 4000, true, std::nullopt, QStringLiteral("7001"));
    // Classified when no product had 8992 or 8993; since then a product
    // was saved with each.
    CatalogueImportRow roti = row(0, QStringLiteral("Roti"), 8000);
    roti.barcode = QStringLiteral("8992");
    CatalogueImportRow teh = matching(row(1, QStringLiteral("Teh Manis"), 4500), QStringLiteral("teh"));
    teh.barcode = QStringLiteral("8993");
    CatalogueImportRow susu = row(2, QStringLiteral("Susu"), 9000);
    susu.barcode = QStringLiteral("8994");
    // A matched product taking a new barcode gives its old one up to a
    // later row; a barcode still held by another product is refused.
    CatalogueImportRow kopi = matching(row(3, QStringLiteral("Kopi Tubruk"), 5500), QStringLiteral("kopi"));
    kopi.barcode = QStringLiteral("8995");
    CatalogueImportRow bubuk = row(4, QStringLiteral("Kopi Bubuk"), 12000);
    bubuk.barcode = QStringLiteral("8991");
    CatalogueImportRow gula = row(5, QStringLiteral("Gula"), 15000);
    gula.barcode = QStringLiteral("7001");
    // These two are saved after the rows were built and before the import runs, so the rows still
    // look free of conflicts. The import has to check barcodes against the store itself.
    addProduct(QStringLiteral("other-1"), QStringLiteral("Roti Lain"), 1000, true, std::nullopt, QStringLiteral("8992"));
    addProduct(QStringLiteral("other-2"), QStringLiteral("Susu Lain"), 1000, true, std::nullopt, QStringLiteral("8993"));

    const ImportResult result = import({roti, teh, susu, kopi, bubuk, gula});
    // Rows 0 and 1 meet the two products just saved. Row 5 wants 7001, which teh still holds
    // because its own update was refused. Susu and Kopi Bubuk are added and Kopi is updated.
    // Refused rows are listed by index and not counted as skipped.
    EXPECT_EQ(result, (ImportResult{.added = 2, .updated = 1, .barcodeTaken = {0, 1, 5}}));
    for (const char* code : {"8991", "8992", "8993", "8995", "7001"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM products WHERE barcode = ?"), {QString::fromLatin1(code)}),
                  1)
            << code;
    // A taken barcode refuses the whole row: the new name is not written without the barcode.
    EXPECT_EQ(product(QStringLiteral("teh"))->name, QStringLiteral("Teh"));
    EXPECT_EQ(product(QStringLiteral("kopi"))->barcode, QStringLiteral("8995"));
    EXPECT_EQ(product(importId(2))->barcode, QStringLiteral("8994"));
    EXPECT_EQ(product(importId(4))->barcode, QStringLiteral("8991"));
    EXPECT_FALSE(product(importId(0)).has_value());
    EXPECT_FALSE(product(importId(5)).has_value());
}

TEST_F(PosDaoImportTest, EveryWrittenRowCarriesTheImportsOneStamp)
{
    addProduct(QStringLiteral("kopi"), QStringLiteral("Kopi"), 5000, true);
    const QString archived = await(_dao.saveCategory(std::nullopt, QStringLiteral("Arsip")));
    await(_dao.archiveCategory(archived));
    // Products and categories are marked as synced first, so the counts below show that the import
    // cleared the flag on the updated product and the restored category.
    execute(QStringLiteral("UPDATE products SET synced = 1"));
    execute(QStringLiteral("UPDATE categories SET synced = 1"));

    import({row(0, QStringLiteral("Teh"), 4000, QStringLiteral("Minuman")),
            matching(row(1, QStringLiteral("Kopi"), 5500, QStringLiteral("arsip")), QStringLiteral("kopi")),
            row(2, QStringLiteral("Jus"), 9000, QStringLiteral("Jus"))});
    const QString stamp = lastStamp();
    // Three products (Teh and Jus added, Kopi updated) and three categories (Minuman and Jus
    // created, Arsip restored) share one stamp. Had each write taken its own, only the last would
    // match.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM products WHERE hlc = ? AND synced = 0"), {stamp}), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM categories WHERE hlc = ? AND synced = 0"), {stamp}), 3);
}

TEST_F(PosDaoImportTest, ImportingTheSameFileAgainAddsNothing)
{
    const QList<CatalogueImportRow> rows{row(0, QStringLiteral("Kopi"), 5000, QStringLiteral("Minuman")),
                                         withStock(row(1, QStringLiteral("Teh"), 4000, QStringLiteral("Minuman")), 10)};
    EXPECT_EQ(import(rows), (ImportResult{.added = 2, .categoriesCreated = 1, .openingStockRows = 1}));
    const auto counts = tableCounts();
    // The ids come from key and index, so the second run finds both products present and skips
    // them. It must not write the opening stock a second time either.
    EXPECT_EQ(import(rows), (ImportResult{.skipped = 2}));
    EXPECT_EQ(tableCounts(), counts);
}

TEST_F(PosDaoImportTest, ReimportAfterItsCategoryWasRenamedTakesTheNextFreeCategoryId)
{
    const QList<CatalogueImportRow> first{row(0, QStringLiteral("Kopi"), 5000, QStringLiteral("Minuman"))};
    import(first);
    // The category keeps its id but no longer answers to the name in the file, so the next import
    // needs a new one.
    await(_dao.saveCategory(categoryId(1), QStringLiteral("Kopi & Teh")));

    // The same file, now with one more row the user had left out before.
    const auto result = import({row(0, QStringLiteral("Kopi"), 5000, QStringLiteral("Minuman")),
                                row(1, QStringLiteral("Teh"), 4000, QStringLiteral("Minuman"))});
    // Number 1 is occupied by the renamed category, so the new "Minuman" takes number 2. Reusing
    // the first number would collide with it or overwrite the user's name.
    EXPECT_EQ(result, (ImportResult{.added = 1, .skipped = 1, .categoriesCreated = 1}));
    EXPECT_EQ(category(categoryId(1))->name, QStringLiteral("Kopi & Teh"));
    EXPECT_EQ(category(categoryId(2))->name, QStringLiteral("Minuman"));
    EXPECT_EQ(product(importId(1))->categoryId, categoryId(2));
}

TEST_F(PosDaoImportTest, AFailingRowRollsTheWholeImportBack)
{
    // An opening-stock movement id that is already taken fails the insert.
    addMovement(QStringLiteral("open:") + importId(1), QStringLiteral("elsewhere"), 1);
    // Makes sure a stamp is stored before the counts are taken. The import's own stamp then
    // replaces it instead of adding a note, and there is an earlier one to compare with.
    await(_dao.nextHlc());
    const auto counts = tableCounts();
    // Stamps have fixed widths and come from one till here, so comparing them as text compares
    // their age.
    const QString stampBefore = lastStamp();

    // Row 0 is good and brings a category, and only row 1 meets the taken movement id. Unchanged
    // counts therefore mean that the good part was undone as well.
    auto future = _dao.importCatalogueFile(kKey, true, kAllFields,
                                           {row(0, QStringLiteral("Kopi"), 5000, QStringLiteral("Minuman")),
                                            withStock(row(1, QStringLiteral("Teh"), 4000), 3)},
                                           false);
    EXPECT_ANY_THROW(await(future));
    EXPECT_EQ(tableCounts(), counts);
    // The stamp taken before the transaction stays consumed.
    EXPECT_GT(lastStamp(), stampBefore);
}

TEST_F(PosDaoImportTest, ASpreadsheetExportGoesInWholeAndComesOutAgain)
{
    QFile file(QString::fromUtf8(VARNOQ_IMPORT_FIXTURES) + QStringLiteral("/katalog-titikkoma.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString text = decodeCsvBytes(file.readAll());
    // The key is taken from the decoded text, so the same content leads to the same ids whenever
    // the file is imported.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const CsvTable table = tableFromDocument(parseCsv(text), true);
    const ImportMapping mapping = guessMapping(table.headers);
    const ImportPreview preview = buildImportPreview(ImportContext::of({}, false), mapping, table);

    // Leaving rows out does not renumber the others, since each carries its index from the table.
    // Below, id 5 has no product while row 7 is still found under 7.
    QList<CatalogueImportRow> importable;
    for (const auto& r : preview.rows)
        if (r.importable())
            importable << r;
    // The import expects the fields that the guessed mapping found in this file, not a fixed set.
    std::set<ImportField> fields;
    for (const auto& [field, column] : mapping.columns())
        fields.insert(field);

    const auto result = await(_dao.importCatalogueFile(key, preview.stockMapped, fields, importable, false));
    // "1500,5" is no price: that row waits for review instead.
    EXPECT_EQ(result, (ImportResult{.added = 7, .categoriesCreated = 4, .openingStockRows = 5}));
    const auto roti = product(QStringLiteral("import:%1:3").arg(key));
    ASSERT_TRUE(roti);
    EXPECT_EQ(roti->name, QStringLiteral("Roti Bakar, Cokelat"));
    EXPECT_EQ(ledgerStock(roti->id), 1250);
    EXPECT_EQ(product(QStringLiteral("import:%1:2").arg(key))->name, QStringLiteral("Café Latte"));
    EXPECT_EQ(product(QStringLiteral("import:%1:5").arg(key)), std::nullopt);
    // "minuman" of the last row joins "Minuman" of the first.
    EXPECT_EQ(product(QStringLiteral("import:%1:7").arg(key))->categoryId,
              product(QStringLiteral("import:%1:0").arg(key))->categoryId);

    EXPECT_EQ(await(_dao.undoCatalogueImport(key)), (ImportUndo{.removed = 7, .kept = 0}));
    // The sum covers products, categories and movements, so it is zero only if undo emptied all
    // three; its result counts products alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM products) + (SELECT COUNT(*) FROM categories) + "
                                    "(SELECT COUNT(*) FROM stock_movements) AS n")),
              0);
}

// ---------------------------------------------------------------------------
// Undo
// ---------------------------------------------------------------------------

TEST_F(PosDaoImportTest, UndoRightAfterTheImportRemovesEverythingItCreated)
{
    addProduct(QStringLiteral("kopi"), QStringLiteral("Kopi"), 5000, true);
    const QString existing = await(_dao.saveCategory(std::nullopt, QStringLiteral("Roti")));
    import({withStock(row(0, QStringLiteral("Teh"), 4000, QStringLiteral("Minuman")), 10),
            withStock(row(1, QStringLiteral("Roti Bakar"), 8000, QStringLiteral("Roti")), 5),
            matching(row(2, QStringLiteral("Kopi"), 5500), QStringLiteral("kopi"))});

    // Only products created by the import are counted. The matched kopi is neither removed nor
    // kept, and deleted categories and movements do not appear in the numbers.
    EXPECT_EQ(undo(), (ImportUndo{.removed = 2, .kept = 0}));
    EXPECT_EQ(product(importId(0)), std::nullopt);
    EXPECT_EQ(product(importId(1)), std::nullopt);
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(category(categoryId(1)), std::nullopt);
    // What the import only updated or reused stays.
    EXPECT_EQ(product(QStringLiteral("kopi"))->price, 5500);
    // The second row used this category but did not create it. Its id does not come from the
    // import, so undo leaves it.
    EXPECT_TRUE(category(existing));
}

TEST_F(PosDaoImportTest, UndoKeepsAProductOnceItWasSoldAndItsCategory)
{
    import({withStock(row(0, QStringLiteral("Teh"), 4000, QStringLiteral("Minuman")), 10),
            withStock(row(1, QStringLiteral("Jus"), 9000, QStringLiteral("Minuman")), 10),
            row(2, QStringLiteral("Roti"), 8000, QStringLiteral("Makanan"))});
    const QString saleId = await(_dao.checkout(0, {CartLine(importId(0), QStringLiteral("Teh"), 4000, 2)},
                                               QStringLiteral("cash"), 10000, std::nullopt, QStringLiteral("Ani")));
    ASSERT_FALSE(saleId.isEmpty());

    // Teh was sold, so it is kept, and its category with it, although Jus from the same category
    // goes. Category 2 held only Roti and is removed along with it.
    EXPECT_EQ(undo(), (ImportUndo{.removed = 2, .kept = 1}));
    const auto teh = product(importId(0));
    ASSERT_TRUE(teh);
    EXPECT_EQ(teh->categoryId, categoryId(1));
    EXPECT_TRUE(category(categoryId(1)));
    EXPECT_EQ(category(categoryId(2)), std::nullopt);
    EXPECT_EQ(product(importId(1)), std::nullopt);
    // The kept product's ledger is whole: opening stock less the sale.
    EXPECT_EQ(ledgerStock(importId(0)), 8);
}

TEST_F(PosDaoImportTest, UndoKeepsWhatReachedTheCloudOrChangedSinceTheImport)
{
    import({withStock(row(0, QStringLiteral("Pushed"), 1000, QStringLiteral("A")), 3),
            row(1, QStringLiteral("Edited"), 1000, QStringLiteral("B")),
            row(2, QStringLiteral("PushedThenEdited"), 1000, QStringLiteral("C")),
            row(3, QStringLiteral("Counted"), 1000), row(4, QStringLiteral("Received"), 1000),
            withStock(row(5, QStringLiteral("OpeningPushed"), 1000), 4), row(6, QStringLiteral("Untouched"), 1000),
            row(7, QStringLiteral("Archived"), 1000)});

    // Row 2 is pushed here and edited below. It must be kept whatever the edit does to its synced
    // flag.
    execute(QStringLiteral("UPDATE products SET synced = 1 WHERE id IN (?, ?)"), {importId(0), importId(2)});
    await(_dao.saveProduct({.id = importId(1), .name = QStringLiteral("Edited"), .price = 1200}));
    await(_dao.saveProduct({.id = importId(2), .name = QStringLiteral("PushedThenEdited"), .price = 1300}));
    // A count with both figures at zero still has to protect the product: someone has worked with
    // its stock since the import.
    await(_dao.recordOpname({OpnameCount(importId(3), 0, 0)}, QString()));
    await(_dao.recordIncoming({StockAdjustment(importId(4), 6)}, QString(), QString()));
    // Only the opening movement is marked as pushed, not the product itself. Undo has to look at
    // the movements too, or it would delete one that was already sent.
    execute(QStringLiteral("UPDATE stock_movements SET synced = 1 WHERE id = ?"), {QStringLiteral("open:") + importId(5)});
    await(_dao.setProductActive(importId(7), false));
    // Categories pushed together with their products stay too.
    execute(QStringLiteral("UPDATE categories SET synced = 1 WHERE id = ?"), {categoryId(1)});
    await(_dao.saveCategory(categoryId(2), QStringLiteral("B baru")));

    // Row 6 is the only one nothing happened to. The other seven each have a different reason to
    // stay: pushed, edited, both, counted, received, opening pushed, archived.
    EXPECT_EQ(undo(), (ImportUndo{.removed = 1, .kept = 7}));
    EXPECT_EQ(product(importId(6)), std::nullopt);
    for (int i : {0, 1, 2, 3, 4, 5, 7})
        EXPECT_TRUE(product(importId(i))) << i;
    EXPECT_EQ(ledgerStock(importId(0)), 3);
    EXPECT_EQ(ledgerStock(importId(4)), 6);
    EXPECT_EQ(ledgerStock(importId(5)), 4);

    // Once their products are moved away, pushed or edited categories still
    // stay; an untouched one goes.
    execute(QStringLiteral("UPDATE products SET category_id = NULL"));
    undo();
    EXPECT_TRUE(category(categoryId(1)));
    EXPECT_TRUE(category(categoryId(2)));
    EXPECT_EQ(category(categoryId(3)), std::nullopt);
}

TEST_F(PosDaoImportTest, UndoTouchesOnlyTheFileItIsGiven)
{
    import({row(0, QStringLiteral("Kopi"), 5000, QStringLiteral("Minuman"))});
    import({row(0, QStringLiteral("Teh"), 4000, QStringLiteral("Teh"))}, true, true, kAllFields,
           QStringLiteral("0123456789abcdee"));
    const auto counts = tableCounts();

    // As LIKE patterns, "%" would match both imports and the trailing underscore would match
    // either key, and LIKE in SQLite ignores case for ASCII letters by default. The key has to be
    // matched literally and in its exact case.
    for (const QString& key : {QStringLiteral("ffffffffffffffff"), QStringLiteral("%"), QStringLiteral("0123456789abcde_"),
                               QStringLiteral("0123456789ABCDEF"), QString()})
        EXPECT_EQ(undo(key), (ImportUndo{})) << key.toStdString();
    EXPECT_EQ(tableCounts(), counts);

    // The two keys differ only in their last character, and both files have a row 0, so a match on
    // part of the id would remove the wrong product as well.
    EXPECT_EQ(undo(QStringLiteral("0123456789abcdee")), (ImportUndo{.removed = 1}));
    EXPECT_TRUE(product(importId(0)));
    EXPECT_TRUE(category(categoryId(1)));
}

TEST_F(PosDaoImportTest, UndoOfARepeatedImportRemovesTheProductsOfBothRuns)
{
    import({row(0, QStringLiteral("Kopi"), 5000)});
    import({row(0, QStringLiteral("Kopi"), 5000), row(1, QStringLiteral("Teh"), 4000)});
    // The second run skipped row 0 and added row 1 under a later stamp. Undo goes by the file's
    // key, not by the stamp of the last run, so it removes both.
    EXPECT_EQ(undo(), (ImportUndo{.removed = 2}));
}
