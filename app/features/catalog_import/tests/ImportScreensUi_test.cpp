/*
 * Walks through the import screens by real clicks and key presses in a QML scene and checks both
 * what the window shows and what the controllers and the store hold afterwards. Each test calls
 * open first, which builds the scene and the host, then shows a sheet directly or a review page
 * through showReview. A sheet's answer is a future the test waits on, while the page's answer is
 * kept in pageAnswer so that the test can go on clicking. The store is shared by all rounds of a
 * test, so whatever one window size imports is still there for the next unless it is undone.
 */
#include "ImportUiSupport.h"
#include "data/import/CsvReader.h"
#include "features/catalog_import/ImportFileStep.h"
#include "features/catalog_import/ImportIntroSheetController.h"
#include "features/catalog_import/ImportMappingController.h"
#include "features/catalog_import/ImportReportController.h"
#include "features/catalog_import/ImportReviewController.h"
#include "features/catalog_import/ImportSheets.h"

namespace varnoq::testing {

namespace {

class ImportScreensUiTest : public ImportUiTest {
protected:
    // The products are read once, at the call, so a test has to add them before it. The file key
    // comes from the decoded content, while the shown file name is the same for every text passed
    // in.
    ImportReviewController* showReview(const QByteArray& csv)
    {
        const CsvDocument document = parseCsv(decodeCsvBytes(csv));
        const QList<ProductRow> products = awaitUi(CatalogueImportFlow::productSnapshot(_dao));
        const auto s = services();
        auto* page = new ImportReviewController({ host.get(), _dao, s.storeCategoryNames, s.strings },
            ImportFileStep::fileKeyOf(decodeCsvBytes(csv)), document, QStringLiteral("ekspor-kasir-utf8.csv"),
            ImportContext::of(products, false), scene->root());
        // Kept and not awaited, because the page only answers when it closes and the test still
        // has to click through it.
        pageAnswer = host->showPage(importQmlUrl(QStringLiteral("ImportReviewScreen")), page);
        return page;
    }
    // Entry 0 of a mapping box stands for no column, so column n of the file sits at index n + 1:
    // a name in column 0 reads as 1, a barcode in column 1 as 2. A missing box gives -99, which
    // cannot be mistaken for the empty choice.
    int comboIndex(const QString& name)
    {
        QQuickItem* combo = itemNamed(*scene, name);
        return combo ? combo->property("currentIndex").toInt() : -99;
    }
    // Stays unfinished while the page is open. Leaving without an import finishes it with an
    // invalid QVariant.
    QFuture<QVariant> pageAnswer;
};

} // namespace

// One store serves all window sizes, so each round has to end with the undo, or the next round
// would find its own products already in the catalogue.
TEST_F(ImportScreensUiTest, EveryStateOnAWideAndANarrowWindow)
{
    // The options sheet shows its update switch only when the file has rows that are already in
    // the catalogue, so the store needs a product before the file is reviewed.
    addProduct("p-indomie", "Indomie Goreng", 3000, QStringLiteral("8998866200301"));
    // Added as inactive. The category query of services() does not look at the active column, so
    // this name reaches the page next to the active one.
    addCategory("c-camilan", "Camilan", false);
    addCategory("c-minuman", "Minuman");
    for (const QSize size : screenSizes()) {
        const QString tag = sizeTag(size);
        // Replaces the scene and the host of the round before, so item and host pointers must not
        // be carried over from one size to the next.
        ASSERT_TRUE(open(size)) << scene->errors().toStdString();

        // The introduction before and after "Salin template".
        auto intro = showImportSheet(
            *host, QStringLiteral("ImportIntroSheet"), new ImportIntroSheetController(importStrings()));
        ASSERT_TRUE(waitFor("importIntroCopy"));
        screenshot(*scene, "import-intro-" + tag);
        ASSERT_TRUE(click("importIntroCopy"));
        // The button is visible before and after the copy, so waiting for the item would prove
        // nothing; the wait is on its text.
        ASSERT_TRUE(QTest::qWaitFor([&] { return textOf("importIntroCopy") == "Template tersalin"; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        EXPECT_EQ(textOf("importIntroCopy"), "Template tersalin");
        screenshot(*scene, "import-intro-copied-" + tag);
        ASSERT_TRUE(click("importIntroLater"));
        EXPECT_EQ(awaitUi(intro), QVariant(false));

        // The review page of the other till's export, before the price is mapped.
        ImportReviewController* page = showReview(fixtureBytes("ekspor-kasir-utf8.csv"));
        ASSERT_TRUE(waitFor("importEditMapping"));
        screenshot(*scene, "import-review-unmapped-" + tag);

        // The mapping sheet: "Terapkan" without a price, then the sample.
        ASSERT_TRUE(click("importEditMapping"));
        // No price is mapped yet, so this click must leave the sheet open with its error line.
        ASSERT_TRUE(click("importMappingApply"));
        ASSERT_TRUE(waitFor("importMappingError"));
        screenshot(*scene, "import-mapping-error-" + tag);
        ASSERT_TRUE(click("importMappingField1"));
        // List entry 0 is the empty choice, so entry 2 is the second column of the file, index 1.
        ASSERT_TRUE(click("importMappingField1Item2"));
        ASSERT_TRUE(waitFor("importMappingPreview"));
        screenshot(*scene, "import-mapping-preview-" + tag);
        ASSERT_TRUE(click("importMappingApply"));
        // The sheet has to be gone before the page is asked for its ready rows, since the page
        // works with the old mapping until the sheet has answered.
        ASSERT_TRUE(gone("importMappingApply"));
        EXPECT_EQ(page->readyCount(), 6);
        screenshot(*scene, "import-review-" + tag);

        ASSERT_TRUE(click("importFilter2"));
        EXPECT_EQ(page->filter(), ImportReviewController::problem);
        screenshot(*scene, "import-review-problems-" + tag);

        // The row editor of "Air Mineral 600ml" with the category chips and a wrong stock.
        ASSERT_TRUE(click("importRow6"));
        ASSERT_TRUE(waitFor("importRowStock"));
        EXPECT_EQ(textOf("importRowStock"), "-3");
        // A dot is accepted as a thousands separator, as in 1.000, but not as a decimal point, so
        // 1.5 is refused and the editor stays open.
        retype("importRowStock", "1.5");
        ASSERT_TRUE(click("importRowSave"));
        ASSERT_TRUE(waitFor("importRowError"));
        EXPECT_EQ(textOf("importRowError"), "Stok tidak valid");
        screenshot(*scene, "import-row-editor-" + tag);
        ASSERT_TRUE(click("importRowClose"));
        ASSERT_TRUE(gone("importRowStock"));
        ASSERT_TRUE(click("importFilter0"));

        // Below 1024 pixels the options sit in a sheet of their own and count once saved; from
        // 1024 on the switch is on the page itself and acts at once.
        if (size.width() < 1024) {
            ASSERT_TRUE(click("importOptionsButton"));
            ASSERT_TRUE(waitFor("importOptionsSave"));
            screenshot(*scene, "import-options-" + tag);
            ASSERT_TRUE(click("importOptionsUpdateSwitch"));
            ASSERT_TRUE(click("importOptionsSave"));
            ASSERT_TRUE(gone("importOptionsSave"));
            EXPECT_TRUE(page->updateExisting());
        } else {
            ASSERT_TRUE(click("importUpdateExistingSwitch"));
            EXPECT_TRUE(page->updateExisting());
        }

        ASSERT_TRUE(click("importCommit"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pageAnswer.isFinished(); }, 30000));
        // The page controller is still read after its page has answered, here and for the report,
        // so it has to outlive the closing.
        ASSERT_TRUE(page->outcome());
        ASSERT_TRUE(scene->waitForStill());

        // The report before and after the undo.
        auto report = showImportSheet(*host, QStringLiteral("ImportReportSheet"),
            new ImportReportController(*page->outcome(), host.get(), _dao, importStrings()));
        ASSERT_TRUE(waitFor("importReportUndo"));
        screenshot(*scene, "import-report-" + tag);
        ASSERT_TRUE(click("importReportUndo"));
        // The undo asks first; nothing is deleted until this second click.
        ASSERT_TRUE(click("importConfirmYes"));
        ASSERT_TRUE(waitFor("importUndoDone"));
        screenshot(*scene, "import-report-undone-" + tag);
        ASSERT_TRUE(click("importReportDone"));
        EXPECT_EQ(awaitUi(report), QVariant(false));
        // Imported products get ids that start with "import:", so the product added by hand at the
        // start does not count here.
        EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products WHERE id LIKE 'import:%'"), 0);
    }
}

TEST_F(ImportScreensUiTest, TheTitleSwitchEmptiesAndRestoresAGuessedMappingAndApplyNeedsAPrice)
{
    ASSERT_TRUE(open(QSize(400, 800)));
    // None of the titles names a price, so the guess covers only the name and the barcode and the
    // price has to be chosen by hand.
    const CsvDocument document = parseCsv("Nama,Kode Barang,Catatan\nKopi,111,x\n");
    auto* sheet = new ImportMappingController(document, "produk.csv", true,
        ImportMapping({ { ImportField::name, 0 }, { ImportField::barcode, 1 } }), importStrings());
    auto answer = showImportSheet(*host, QStringLiteral("ImportMappingSheet"), sheet);
    ASSERT_TRUE(waitFor("importHeaderSwitch"));
    EXPECT_EQ(comboIndex("importMappingField0"), 1);
    ASSERT_TRUE(click("importHeaderSwitch"));
    EXPECT_EQ(comboIndex("importMappingField0"), 0);
    EXPECT_EQ(comboIndex("importMappingField3"), 0);
    ASSERT_TRUE(click("importHeaderSwitch"));
    EXPECT_EQ(comboIndex("importMappingField0"), 1);
    EXPECT_EQ(comboIndex("importMappingField3"), 2);

    // A column in use is offered but cannot be taken.
    ASSERT_TRUE(click("importMappingField1"));
    QQuickItem* taken = waitFor("importMappingField1Item1");
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->isEnabled());
    // Escape may close only the open list; the steps below still need the sheet.
    pressKey(*scene, Qt::Key_Escape);
    ASSERT_TRUE(gone("importMappingField1Item1"));

    ASSERT_TRUE(click("importMappingApply"));
    EXPECT_EQ(textOf("importMappingError"), "Nama dan harga wajib dipetakan.");
    EXPECT_FALSE(answer.isFinished());
    ASSERT_TRUE(click("importMappingField1"));
    // Entry 3 is column 2, "Catatan", whose only value is "x". Applying asks for a mapped price
    // column and does not judge the values in it.
    ASSERT_TRUE(click("importMappingField1Item3"));
    // The error line stays in the scene and is only hidden, so it is looked up directly; waitFor
    // would run into its time limit.
    EXPECT_FALSE(itemNamed(*scene, "importMappingError")->isVisible());
    ASSERT_TRUE(click("importMappingApply"));
    EXPECT_EQ(awaitUi(answer), QVariant(true));
}

TEST_F(ImportScreensUiTest, NextProblemTakesTurnsAndClosingTheEditorChangesNothing)
{
    ASSERT_TRUE(open(QSize(1280, 720)));
    // Rows 1 (no name) and 2 (price "abc") are the problems; rows 0 and 3 are fine and must be
    // passed over.
    ImportReviewController* page = showReview("nama,harga,stok\nKopi,15000,3\n,5000,2\nTeh,abc,1\nRoti,8000,4\n");
    ASSERT_TRUE(waitFor("importNextProblem"));
    const auto before = page->rows();

    QStringList opened;
    ASSERT_TRUE(click("importNextProblem"));
    ASSERT_TRUE(waitFor("importRowName"));
    opened.append(textOf("importRowName"));
    // Typed into the open editor without saving, so a close that kept the text would show up in
    // the comparison with the earlier rows.
    typeText(*scene, "Susu");
    ASSERT_TRUE(click("importRowClose"));
    ASSERT_TRUE(gone("importRowName"));

    ASSERT_TRUE(click("importNextProblem"));
    ASSERT_TRUE(waitFor("importRowName"));
    opened.append(textOf("importRowName"));
    // A tap beside the sheet dismisses it.
    QTest::mouseClick(scene->window(), Qt::LeftButton, Qt::NoModifier, QPoint(640, 8));
    ASSERT_TRUE(gone("importRowName"));

    ASSERT_TRUE(click("importNextProblem"));
    ASSERT_TRUE(waitFor("importRowName"));
    opened.append(textOf("importRowName"));
    ASSERT_TRUE(click("importRowClose"));
    ASSERT_TRUE(gone("importRowName"));

    // Two problem rows and three clicks: row 1, row 2, then round to row 1 again, whose name is
    // still empty although "Susu" was typed there.
    EXPECT_EQ(opened, (QStringList { "", "Teh", "" }));
    EXPECT_FALSE(page->dirty());
    for (int i = 0; i < before.size(); ++i) {
        EXPECT_EQ(page->rows().at(i).name, before.at(i).name);
        EXPECT_EQ(page->rows().at(i).priceText, before.at(i).priceText);
    }

    // A check box and "Kembali": changed rows ask first; "Batal" keeps the page.
    ASSERT_TRUE(click("importRowCheck0"));
    EXPECT_FALSE(page->rows().at(0).included);
    EXPECT_TRUE(page->dirty());
    ASSERT_TRUE(click("importBack"));
    ASSERT_TRUE(click("importConfirmCancel"));
    ASSERT_TRUE(gone("importConfirmCancel"));
    EXPECT_FALSE(pageAnswer.isFinished());
    ASSERT_TRUE(click("importBack"));
    ASSERT_TRUE(click("importConfirmYes"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageAnswer.isFinished(); }, 30000));
    EXPECT_FALSE(pageAnswer.result().isValid());
}

TEST_F(ImportScreensUiTest, TheSearchFieldFiltersAsYouTypeAndAnEmptyResultSaysSo)
{
    ASSERT_TRUE(open(QSize(400, 800)));
    ImportReviewController* page = showReview("nama,harga,barcode\nKopi Susu,15000,111\nTeh,5000,222\n");
    ASSERT_TRUE(click("importSearch"));
    typeText(*scene, "kop");
    // Matches "Kopi Susu" although the typed text is in lower case.
    EXPECT_EQ(page->visibleIndexes(), QList<int> { 0 });
    typeText(*scene, "x");
    EXPECT_EQ(page->query(), "kopx");
    ASSERT_TRUE(waitFor("importNoRows"));
    screenshot(*scene, "import-review-no-rows-400x800");
    ASSERT_TRUE(click("importSearchClear"));
    EXPECT_EQ(page->visibleIndexes(), (QList<int> { 0, 1 }));
    // No click comes before this, so clearing must leave the focus in the field. The digits match
    // the barcode of row 1, which shows that the search is not limited to names.
    typeText(*scene, "222");
    EXPECT_EQ(page->visibleIndexes(), QList<int> { 1 });
}

} // namespace varnoq::testing
