#include "ImportUiSupport.h"
#include "data/db/CartLine.h"
#include "data/import/CsvReader.h"
#include "features/catalog_import/ImportFileStep.h"
#include "features/catalog_import/ImportReviewController.h"

namespace varnoq::testing {

// A shop owner imports another till's export from the catalogue's import
// action, fixes it, imports, sells one product meanwhile, undoes the import
// and imports the Latin-1 export afterwards; all by mouse and keys.
TEST_F(ImportUiTest, AnExportFromAnotherTillIntoTheCatalogueAndBackByUndo)
{
    addProduct("p-indomie", "Indomie Goreng", 3000, QStringLiteral("8998866200301"));
    addCategory("c-camilan", "Camilan", false);
    ASSERT_TRUE(open(QSize(1280, 720))) << scene->errors().toStdString();
    picker->paths = QStringList { fixturePath("ekspor-kasir-utf8.csv") };
    const QString key = ImportFileStep::fileKeyOf(decodeCsvBytes(fixtureBytes("ekspor-kasir-utf8.csv")));

    auto flow = std::make_unique<CatalogueImportFlow>(services());
    bool finished = false;
    QObject::connect(flow.get(), &CatalogueImportFlow::finished, [&] { finished = true; });
    flow->run();

    // The introduction, once.
    ASSERT_TRUE(waitFor("importIntroPick"));
    ASSERT_TRUE(click("importIntroPick"));

    // The review page: every row lacks a price, "Harga Jual (Rp)" is no known title.
    ASSERT_TRUE(waitFor("importBack"));
    auto* page = qobject_cast<ImportReviewController*>(scene->find("importRowList")
            ? itemNamed(*scene, "importRowList")->property("model").value<QObject*>()->parent()
            : nullptr);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->problemCount(), 11);

    // "Masalah berikutnya" opens the first row; type its price and save with Enter.
    ASSERT_TRUE(click("importNextProblem"));
    ASSERT_TRUE(waitFor("importRowPrice"));
    EXPECT_EQ(textOf("importRowName"), "Kopi Susu Gula Aren");
    retype("importRowPrice", "18000");
    ASSERT_TRUE(click("importRowSave"));
    ASSERT_TRUE(gone("importRowPrice"));
    EXPECT_EQ(page->problemCount(), 10);
    EXPECT_TRUE(page->dirty());

    // Map the price column; the edits are dropped after "Buang perubahan?".
    ASSERT_TRUE(click("importEditMapping"));
    ASSERT_TRUE(waitFor("importConfirmYes"));
    ASSERT_TRUE(click("importConfirmYes"));
    ASSERT_TRUE(waitFor("importMappingField1"));
    ASSERT_TRUE(click("importMappingField1"));
    ASSERT_TRUE(click("importMappingField1Item2")); // "Harga Jual (Rp)"
    ASSERT_TRUE(click("importMappingApply"));
    ASSERT_TRUE(gone("importMappingApply"));
    EXPECT_FALSE(page->dirty());
    EXPECT_EQ(page->readyCount(), 6);
    EXPECT_EQ(page->problemCount(), 4);
    EXPECT_EQ(page->existingCount(), 1);

    // The next problem now is the repeated barcode of "Roti Bakar Cokelat":
    // a new barcode typed in the editor frees it.
    ASSERT_TRUE(click("importNextProblem"));
    ASSERT_TRUE(waitFor("importRowBarcode"));
    EXPECT_EQ(textOf("importRowName"), "Roti Bakar Cokelat");
    retype("importRowBarcode", "8991000000097");
    QTest::keyClick(scene->window(), Qt::Key_Return);
    ASSERT_TRUE(click("importRowSave"));
    ASSERT_TRUE(gone("importRowBarcode"));
    EXPECT_EQ(page->problemCount(), 3);

    ASSERT_TRUE(click("importUpdateExistingSwitch"));
    EXPECT_TRUE(page->updateExisting());
    EXPECT_EQ(page->selectedCount(), 8);
    ASSERT_TRUE(click("importCommit"));

    // The report.
    ASSERT_TRUE(waitFor("importReportDone"));
    EXPECT_EQ(textOf("importReportFact0"), "7 produk baru");
    EXPECT_EQ(textOf("importReportFact1"), "1 produk diperbarui");
    EXPECT_EQ(textOf("importReportFact2"), "3 kategori baru");
    EXPECT_EQ(textOf("importReportFact3"), "7 entri stok awal ditambahkan");
    EXPECT_EQ(textOf("importReportNotImported"), "3 baris tidak diimpor");

    // Meanwhile a cashier sells one imported coffee.
    const QString coffee = "import:" + key + ":0";
    awaitUi(_dao.checkout(0, { CartLine(coffee, QStringLiteral("Kopi Susu Gula Aren"), 18000, 1) },
        QStringLiteral("cash"), 18000, std::nullopt, QStringLiteral("Pemilik")));

    ASSERT_TRUE(click("importReportUndo"));
    ASSERT_TRUE(waitFor("importConfirmYes"));
    ASSERT_TRUE(click("importConfirmYes"));
    ASSERT_TRUE(waitFor("importUndoDone"));
    EXPECT_EQ(textOf("importUndoDone"), "6 produk dihapus.");
    EXPECT_EQ(textOf("importUndoKept"), "1 produk tetap karena sudah dipakai atau tersinkron.");
    ASSERT_TRUE(gone("importReportAnother"));
    ASSERT_TRUE(click("importReportDone"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 30000));
    EXPECT_EQ(sync->calls, 1);

    // Started again from the catalogue: no introduction; the Latin-1 export,
    // this time without opening stock, then "Impor file lain" and nothing picked.
    finished = false;
    picker->paths = QStringList { fixturePath("ekspor-kasir-latin1.csv") };
    const QString latinKey = ImportFileStep::fileKeyOf(decodeCsvBytes(fixtureBytes("ekspor-kasir-latin1.csv")));
    flow = std::make_unique<CatalogueImportFlow>(services());
    QObject::connect(flow.get(), &CatalogueImportFlow::finished, [&] { finished = true; });
    flow->run();
    ASSERT_TRUE(waitFor("importEditMapping"));
    ASSERT_TRUE(click("importEditMapping"));
    ASSERT_TRUE(click("importMappingField1"));
    ASSERT_TRUE(click("importMappingField1Item2"));
    ASSERT_TRUE(click("importMappingApply"));
    ASSERT_TRUE(gone("importMappingApply"));
    // The new page, not the first one still sliding away.
    const ImportReviewController* first = page;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* list = itemNamed(*scene, "importRowList");
        page = list ? qobject_cast<ImportReviewController*>(list->property("model").value<QObject*>()->parent())
                    : nullptr;
        return page && page != first;
    }, 30000));
    EXPECT_EQ(page->existingCount(), 2); // the coffee kept by the undo and the noodles
    ASSERT_TRUE(click("importIncludeStockSwitch"));
    EXPECT_FALSE(page->includeStock());
    ASSERT_TRUE(click("importCommit"));
    ASSERT_TRUE(waitFor("importReportAnother"));
    EXPECT_EQ(textOf("importReportFact0"), "5 produk baru");
    ASSERT_TRUE(click("importReportAnother"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 30000));
    EXPECT_EQ(picker->calls, 3);
    EXPECT_EQ(gate->asked.size(), 2);
    EXPECT_EQ(sync->calls, 2);

    // The store: products and categories named by the file keys; opening
    // stock only from the first file, which had the option on.
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products WHERE id LIKE ?", { "import:" + key + ":%" }), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products WHERE id LIKE ?", { "import:" + latinKey + ":%" }), 5);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products WHERE id LIKE 'import:%' AND id NOT LIKE ? AND id NOT LIKE ?",
                  { "import:" + key + ":%", "import:" + latinKey + ":%" }),
        0);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS n FROM categories WHERE id LIKE ?", { "import:" + latinKey + ":category:%" }), 1);
    EXPECT_EQ(scalar("SELECT active AS n FROM categories WHERE id = 'c-camilan'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements WHERE id LIKE 'open:%'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements WHERE id = ?", { "open:" + coffee }), 1);
    EXPECT_EQ(scalar("SELECT price AS n FROM products WHERE id = 'p-indomie'"), 3500);
    screenshot(*scene, "import-flow-end-1280x720");
}

} // namespace varnoq::testing
