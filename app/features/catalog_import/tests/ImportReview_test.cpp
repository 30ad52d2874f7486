/*
 * Exercises the review page behind the import: classification, row edits, selection, options,
 * mapping changes and the commit to the store. review() parses CSV bytes and hands the page the
 * products stored at that moment, so a test must add its products first. A handler on the scripted
 * host plays the person in the sheets, and asynchronous calls are awaited before their effects are
 * checked. Pages share one file key, which makes the ids of imported rows predictable.
 */
#include "ImportTestSupport.h"
#include "data/import/CsvReader.h"
#include "features/catalog_import/CatalogueImportFlow.h"
#include "features/catalog_import/ImportConfirmController.h"
#include "features/catalog_import/ImportMappingController.h"
#include "features/catalog_import/ImportOptionsController.h"
#include "features/catalog_import/ImportReviewController.h"
#include "features/catalog_import/ImportRowEditorController.h"
#include "features/catalog_import/ImportRowListModel.h"

namespace varnoq::testing {

namespace {

// Imported products get ids made of "import:", this key and the row's index; a new category has
// "category:" and a number after the key.
const QString kKey = QStringLiteral("0123456789abcdef");

class ImportReviewTest : public ImportStore {
protected:
    std::unique_ptr<ImportReviewController> review(const QByteArray& csv, bool fnb = false)
    {
        // The bytes are parsed directly, so the file step with its limits and refusals plays no
        // part in these tests.
        const CsvDocument document = parseCsv(decodeCsvBytes(csv));
        const QList<ProductRow> products = awaitUi(CatalogueImportFlow::productSnapshot(_dao));
        // The page gets a pointer to the host and a lambda that captures the fixture, so it must
        // not outlive the test object.
        ImportReviewController::Services services { &host, _dao, [this] { return storeNames; }, strings };
        return std::make_unique<ImportReviewController>(
            services, kKey, document, QStringLiteral("produk.csv"), ImportContext::of(products, fnb));
    }
    // The editor answers with these texts ("Simpan baris").
    void editWith(const QString& name, const QString& price, const QString& category, const QString& barcode,
        const QString& stock = QString(), bool skip = false)
    {
        // The texts are captured by copy because the handler runs after editWith() has returned.
        // The result of submit() is dropped, so texts the editor rejects show up only in the
        // assertions that follow the edit.
        host.handler = [=](const QString& surface, SheetController* c) {
            if (surface == "ImportRowEditorSheet")
                static_cast<ImportRowEditorController*>(c)->submit(name, price, category, barcode, stock, skip);
            return QVariant();
        };
    }
    QStringList issues(const ImportReviewController& page)
    {
        // One label per row in file order; a row without an issue gives an empty text, so
        // positions stay aligned.
        QStringList labels;
        for (const ImportRowState& row : page.rows())
            labels.append(page.issueLabel(row));
        return labels;
    }
    std::optional<QString> categoryNameOf(const QString& productId)
    {
        // The inner join finds nothing for an unknown product and for one without a category, so
        // an empty result does not tell the two apart.
        auto f = _db.run([=](Connection& c) -> std::optional<QString> {
            const auto row = c.selectOne(QStringLiteral("SELECT c.name AS name FROM products p JOIN categories c"
                                                        " ON c.id = p.category_id WHERE p.id = ?"),
                { productId });
            return row ? std::optional<QString>(row->text(u"name")) : std::nullopt;
        });
        f.waitForFinished();
        return f.result();
    }

    ScriptedHost host;
    QStringList storeNames;
    std::shared_ptr<const AppLocalizations> strings = importStrings();
};

} // namespace

TEST_F(ImportReviewTest, ASingleRowIsNeverTakenForTitles)
{
    // The words would do as titles, but the only line of a file is taken as data, which keeps one
    // row to review.
    const auto page = review("Nama,Harga\n");
    EXPECT_FALSE(page->header());
    ASSERT_EQ(page->rows().size(), 1);
    EXPECT_EQ(page->total(), 1);
}

TEST_F(ImportReviewTest, AHeaderlessFileOpensWithAnEmptyMappingAndEveryRowNameless)
{
    const auto page = review("Kopi,15000\nTeh,5000\n");
    EXPECT_FALSE(page->header());
    EXPECT_TRUE(page->mapping().columns().empty());
    // Without titles no column is recognised and both count as ignored. Each row then lacks a
    // name, so nothing can be selected until a mapping is chosen.
    EXPECT_EQ(page->mappingText(), "0 kolom dikenali · 2 diabaikan");
    EXPECT_EQ(issues(*page), (QStringList { "Nama kosong", "Nama kosong" }));
    EXPECT_EQ(page->problemCount(), 2);
    EXPECT_EQ(page->selectedCount(), 0);
    EXPECT_EQ(page->commitLabel(), "Impor 0 produk");
}

TEST_F(ImportReviewTest, FixingADuplicateBarcodeFreesTheOtherRow)
{
    const auto page = review("nama,harga,barcode\nKopi,15000,111\nTeh,5000,111\n");
    // Of two rows with the same barcode only the later one is marked.
    EXPECT_EQ(issues(*page), (QStringList { "", "Barcode ganda" }));
    editWith("Kopi", "15000", "", "222");
    awaitUi(page->editRow(0));
    // Row 1 was not touched, yet its issue is gone: an edit has to classify the other rows again,
    // because 111 is now used once.
    EXPECT_EQ(issues(*page), (QStringList { "", "" }));
    EXPECT_EQ(page->rows().at(0).barcode, "222");
    EXPECT_TRUE(page->dirty());
    EXPECT_EQ(page->selectedCount(), 2);
}

TEST_F(ImportReviewTest, AWrongStockStaysAProblemWhenAnotherRowIsEdited)
{
    const auto page = review("nama,harga,stok\nKopi,15000,-3\nTeh,5000,4\n");
    EXPECT_EQ(issues(*page), (QStringList{"Stok tidak valid", ""}));
    // The invalid number stays in the text. The edit of row 1 classifies row 0 again from its
    // texts, and an emptied stock would let the wrong row pass as ready.
    EXPECT_EQ(page->rows().at(0).stockText, "-3");
    editWith("Teh Manis", "5000", "", "", "4");
    awaitUi(page->editRow(1));
    EXPECT_EQ(issues(*page), (QStringList{"Stok tidak valid", ""}));
    EXPECT_EQ(page->selectedCount(), 1);
}

TEST_F(ImportReviewTest, TheCommitCountsWhatWasLeftOutAndWhy)
{
    addProduct("p-1", "Indomie Goreng", 3000, QStringLiteral("100"));
    addProduct("p-2", "Teh Botol", 4000, QStringLiteral("200"));
    const auto page = review("nama,harga,barcode\n"
                             "A,1000,1\nB,1000,2\nC,1000,3\nD,1000,4\nE,1000,5\n" // 5 ready
                             "Indomie,3500,100\nTeh,4500,200\n" // 2 existing
                             ",1000,6\n" // 1 problem
                             "F,1000,7\n"); // excluded by hand
    // Index 8 is F: A to E are 0 to 4, the two existing products 5 and 6, and the nameless row 7.
    page->setIncluded(8, false);
    EXPECT_EQ(page->selectedCount(), 5);
    EXPECT_EQ(page->skippedCount(), 1);
    awaitUi(page->importRows());
    ASSERT_TRUE(page->outcome());
    const ImportOutcome& outcome = *page->outcome();
    EXPECT_EQ(outcome.result.added, 5);
    // Rows the page held back as existing and rows the write itself skipped go into one figure.
    EXPECT_EQ(outcome.skippedExisting, 2 + outcome.result.skipped);
    EXPECT_EQ(outcome.skippedInvalid, 1);
    EXPECT_EQ(outcome.skippedManual, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products WHERE id LIKE ?", { "import:" + kKey + ":%" }), 5);
    // E is row 4, counted from 0 without the title row.
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products WHERE id = ?", { "import:" + kKey + ":4" }), 1);
    // The file offers 3500, but updating existing products is off unless chosen, so the stored
    // price stays.
    EXPECT_EQ(scalar("SELECT price AS n FROM products WHERE id = 'p-1'"), 3000);
}

TEST_F(ImportReviewTest, ACategoryGivenInTheEditorIsWrittenWithoutACategoryColumn)
{
    // Retail: a typed category; food and beverage: the row held back for
    // lacking one. Neither file maps a category column.
    for (const bool fnb : { false, true }) {
        const QString key = kKey;
        const auto page = review("nama,harga\nKopi,15000\nTeh,5000\n", fnb);
        // Only the food and beverage page demands a category, so there both rows start out
        // blocked.
        if (fnb)
            EXPECT_EQ(issues(*page), (QStringList { "Kategori kosong", "Kategori kosong" }));
        editWith("Kopi", "15000", "Minuman", "");
        awaitUi(page->editRow(0));
        // For food and beverage only the edited Kopi is freed and Teh stays out, giving 1; in
        // retail both rows were ready from the start, giving 2.
        EXPECT_EQ(page->selectedCount(), fnb ? 1 : 2);
        awaitUi(page->importRows());
        ASSERT_TRUE(page->outcome()) << page->errorText().toStdString();
        EXPECT_EQ(page->outcome()->result.categoriesCreated, 1);
        EXPECT_EQ(categoryNameOf("import:" + key + ":0"), "Minuman");
        EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM categories WHERE id = ?", { "import:" + key + ":category:1" }), 1);
        // Checked for retail alone, where Teh was imported and an empty result means that it has
        // no category.
        if (!fnb)
            EXPECT_EQ(categoryNameOf("import:" + key + ":1"), std::nullopt);
        // Both passes use the same key and file, so the first import has to be undone or the
        // second page would find its products already in the store.
        awaitUi(_dao.undoCatalogueImport(key));
    }
}

TEST_F(ImportReviewTest, NextProblemWalksThroughTheProblemRowsInTurn)
{
    const auto page = review("nama,harga\nKopi,15000\n,5000\nTeh,abc\nRoti,8000\n");
    QStringList opened;
    host.handler = [&](const QString& surface, SheetController* c) {
        if (surface == "ImportRowEditorSheet")
            opened.append(static_cast<ImportRowEditorController*>(c)->title());
        return QVariant(); // closed without saving
    };
    for (int i = 0; i < 3; ++i)
        awaitUi(page->showNextProblem());
    // The nameless row and the one priced "abc" have indexes 1 and 2, shown as 2 and 3. The third
    // step wraps round to the first problem.
    EXPECT_EQ(opened, (QStringList { "Baris 2", "Baris 3", "Baris 2" }));
    // The cursor counts steps and is not wrapped with the rows: three steps over two problems
    // leave it at 3.
    EXPECT_EQ(page->problemCursor(), 3);
    EXPECT_FALSE(page->dirty());
}

TEST_F(ImportReviewTest, BulkActionsTouchOnlyVisibleSelectableRows)
{
    const auto page = review("nama,harga\nKopi,15000\n,5000\nTeh,7000\n");
    page->setFilter(ImportReviewController::problem);
    page->selectAll();
    // The filter shows only the nameless row, which cannot be selected, so the count stays at the
    // two rows included from the start. The bulk action still marks the page as changed.
    EXPECT_TRUE(page->dirty());
    EXPECT_EQ(page->selectedCount(), 2);
    page->setFilter(ImportReviewController::all);
    // The search ignores outer spaces and letter case, so this finds Teh.
    page->setQuery(QStringLiteral("  TEH "));
    EXPECT_EQ(page->visibleIndexes(), QList<int> { 2 });
    page->clearAll();
    // Only Teh was visible and is cleared; Kopi, hidden by the search, keeps its choice.
    EXPECT_EQ(page->selectedCount(), 1);
    EXPECT_FALSE(page->rows().at(2).included);
    EXPECT_TRUE(page->rows().at(0).included);
}

TEST_F(ImportReviewTest, UpdatingExistingProductsMakesTheirRowsSelectable)
{
    addProduct("p-1", "Indomie Goreng", 3000, QStringLiteral("100"));
    const auto page = review("nama,harga,barcode\nIndomie Goreng,3500,100\nKopi,15000,\n");
    // The reference is used only until the option changes; after that the row is read from the
    // page again.
    const ImportRowState& existing = page->rows().at(0);
    EXPECT_EQ(page->issueLabel(existing), "Sudah ada");
    EXPECT_FALSE(page->selectable(existing));
    page->setIncluded(0, false); // a disabled check box does nothing
    EXPECT_TRUE(page->rows().at(0).included);
    EXPECT_EQ(page->selectedCount(), 1);
    page->setUpdateExisting(true);
    EXPECT_EQ(page->issueLabel(page->rows().at(0)), "Akan diperbarui");
    // The existing row was included all along and merely became selectable, so the count rises
    // from 1 to 2 without a tick.
    EXPECT_EQ(page->selectedCount(), 2);
    EXPECT_FALSE(page->dirty()); // options never count as changes
    awaitUi(page->importRows());
    ASSERT_TRUE(page->outcome());
    EXPECT_EQ(page->outcome()->result.updated, 1);
    EXPECT_EQ(scalar("SELECT price AS n FROM products WHERE id = 'p-1'"), 3500);
}

TEST_F(ImportReviewTest, ASecondImportOfTheSameFileShowsItsRowsAsExisting)
{
    const QByteArray csv = "nama,harga,barcode\nKopi,15000,111\nTeh,5000,\n";
    // The temporary page lives to the end of the full expression, and so until the awaited import
    // is done.
    awaitUi(review(csv)->importRows());
    const auto again = review(csv);
    // Teh has no barcode and is still recognised, so the match does not rest on barcodes alone.
    EXPECT_EQ(issues(*again), (QStringList { "Sudah ada", "Sudah ada" }));
    EXPECT_EQ(again->existingCount(), 2);
    EXPECT_EQ(again->selectedCount(), 0);
}

TEST_F(ImportReviewTest, AFailingCommitKeepsTheRowsAndARetryWorks)
{
    const auto page = review("nama,harga\nKopi,15000\nTeh,5000\n");
    // A choice made by hand, which has to outlast the failed commit and be counted by the retry.
    page->setIncluded(1, false);
    // The store refuses every write, as a read-only file does.
    _db.run([](Connection& c) { c.execute(QStringLiteral("PRAGMA query_only = ON")); }).waitForFinished();
    awaitUi(page->importRows());
    EXPECT_FALSE(page->outcome());
    // The page must be usable again after the failure, because the retry below runs on the same
    // one.
    EXPECT_FALSE(page->busy());
    EXPECT_EQ(page->errorText(), "Terjadi kesalahan. Coba lagi.");
    EXPECT_FALSE(page->rows().at(1).included);
    // query_only blocks writes but not reads, so the count still works and shows that nothing was
    // stored.
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products"), 0);

    _db.run([](Connection& c) { c.execute(QStringLiteral("PRAGMA query_only = OFF")); }).waitForFinished();
    awaitUi(page->importRows());
    ASSERT_TRUE(page->outcome());
    EXPECT_EQ(page->outcome()->result.added, 1);
    EXPECT_EQ(page->outcome()->skippedManual, 1);
}

TEST_F(ImportReviewTest, ChangingTheMappingAfterEditsAsksFirstAndThenStartsAfresh)
{
    const auto page = review("produk,harga jual,kode\nKopi,15000,111\nTeh,5000,222\n");
    // An exclusion, a filter and a search are set first, so the test can see which of them survive
    // each attempt.
    page->setIncluded(0, false);
    page->setFilter(ImportReviewController::ready);
    page->setQuery(QStringLiteral("teh"));
    QStringList asked;
    bool discard = false;
    // Captured by reference, so changing discard later changes the answer of the handler already
    // in place.
    host.handler = [&](const QString& surface, SheetController* c) {
        asked.append(surface);
        if (surface == "ImportConfirmSheet")
            static_cast<ImportConfirmController*>(c)->answer(discard);
        if (surface == "ImportMappingSheet") {
            auto* sheet = static_cast<ImportMappingController*>(c);
            sheet->setColumn(3, -1); // barcode: "Tidak dipakai"
            sheet->apply();
        }
        return QVariant();
    };
    awaitUi(page->changeMapping());
    // A refused confirmation stops before the mapping sheet and leaves the edits as they were.
    EXPECT_EQ(asked, QStringList { "ImportConfirmSheet" });
    EXPECT_TRUE(page->dirty());
    EXPECT_FALSE(page->rows().at(0).included);

    discard = true;
    awaitUi(page->changeMapping());
    // The list goes on from the first attempt: one refused confirmation, then an accepted one
    // followed by the mapping sheet.
    EXPECT_EQ(asked, (QStringList { "ImportConfirmSheet", "ImportConfirmSheet", "ImportMappingSheet" }));
    EXPECT_FALSE(page->dirty());
    EXPECT_TRUE(page->rows().at(0).included);
    EXPECT_FALSE(page->mapping()[ImportField::barcode]);
    EXPECT_EQ(page->filter(), ImportReviewController::all);
    EXPECT_TRUE(page->query().isEmpty());
    // With its column unmapped the barcode is absent, not an empty text and not the old 111.
    EXPECT_EQ(page->rows().at(0).barcode, std::nullopt);
}

TEST_F(ImportReviewTest, TheEditorOffersStoreCategoriesThenTheFilesOnesOncePerName)
{
    storeNames = QStringList { "Minuman", " makanan ", "" };
    const auto page = review("nama,harga,kategori\nKopi,15000,minuman\nRoti,5000,Camilan\nKue,5000,CAMILAN\n");
    // Store names come first, trimmed and without the empty one. The file's "minuman" is the
    // store's "Minuman" in other case and adds nothing, and of "Camilan" and "CAMILAN" the first
    // spelling is kept.
    EXPECT_EQ(page->categoryNames(), (QStringList { "Minuman", "makanan", "Camilan" }));
}

TEST_F(ImportReviewTest, TheOptionsSheetSetsBothOptions)
{
    addProduct("p-1", "Kopi", 3000, QStringLiteral("111"));
    const auto page = review("nama,harga,barcode,stok\nKopi,15000,111,4\nTeh,5000,,3\n");
    // The stock option starts switched on for this file, which has a stock column, so the sheet
    // really changes it.
    EXPECT_TRUE(page->includeStock());
    host.handler = [](const QString& surface, SheetController* c) {
        if (surface == "ImportOptionsSheet") {
            auto* options = static_cast<ImportOptionsController*>(c);
            options->setUpdateExisting(true);
            options->setIncludeStock(false);
            options->save();
        }
        return QVariant();
    };
    awaitUi(page->changeOptions());
    EXPECT_TRUE(page->updateExisting());
    EXPECT_FALSE(page->includeStock());
    awaitUi(page->importRows());
    ASSERT_TRUE(page->outcome());
    // Teh is a new product with a stock of 3, so the zero comes from the option and not from a
    // lack of stock in the file.
    EXPECT_EQ(page->outcome()->result.openingStockRows, 0);
}

} // namespace varnoq::testing
