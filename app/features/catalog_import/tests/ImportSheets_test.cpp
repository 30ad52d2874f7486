/*
 * Tests the controllers behind the import sheets without a window, by calling their methods and
 * reading their state. A controller ends its sheet by emitting closeRequested, which a QSignalSpy
 * counts or a ScriptedHost turns into the sheet's answer; the mapping, row editor and options
 * controllers also keep a typed result for the caller. Refused input must leave an error text and
 * emit nothing. The report tests run on a store, because an undo really deletes products.
 */
#include "ImportTestSupport.h"
#include "data/import/CsvReader.h"
#include "features/catalog_import/ImportConfirmController.h"
#include "features/catalog_import/ImportIntroSheetController.h"
#include "features/catalog_import/ImportMappingController.h"
#include "features/catalog_import/ImportOptionsController.h"
#include "features/catalog_import/ImportReportController.h"
#include "features/catalog_import/ImportRowEditorController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

namespace varnoq::testing {

namespace {

// Gives -1 for a field without a column. The positions used here are 0 for the name, 1 for the
// price, 2 for the cost and 3 for the barcode.
int fieldColumn(const ImportMappingController& sheet, int field)
{
    return sheet.fields().at(field).toMap().value("column").toInt();
}

// The spaces around the stock are deliberate: they show whether a text that the editor passes
// through is trimmed. Index 4 counts from zero and is shown as row 5.
ImportRowState trackedRow(bool tracked)
{
    ImportRowState row;
    row.index = 4;
    row.tracked = tracked;
    row.name = QStringLiteral("Kopi");
    row.priceText = QStringLiteral("15000");
    row.stockText = QStringLiteral(" 7 ");
    return row;
}

} // namespace

TEST(ImportMappingSheetTest, TheTitleSwitchEmptiesAndRestoresAGuessedMapping)
{
    const CsvDocument document = parseCsv("Nama Produk,Harga Jual,Kode Barang\nKopi,15000,111\nTeh,5000,222\n");
    ImportMappingController sheet(document, "produk.csv", true,
        ImportMapping({ { ImportField::name, 0 }, { ImportField::price, 1 }, { ImportField::barcode, 2 } }),
        importStrings());
    EXPECT_TRUE(sheet.previewVisible());
    EXPECT_EQ(sheet.previewLabels(), (QStringList { "Nama produk", "Harga jual", "Barcode" }));
    // Without a title line the columns are called by letters. The mapping was only a guess, so it
    // goes too, and with nothing mapped there is no preview.
    sheet.setHeader(false);
    EXPECT_EQ(sheet.columns(), (QStringList { "A", "B", "C" }));
    EXPECT_TRUE(sheet.mapping().columns().empty());
    EXPECT_FALSE(sheet.previewVisible());
    sheet.setHeader(true);
    EXPECT_EQ(sheet.columns(), (QStringList { "Nama Produk", "Harga Jual", "Kode Barang" }));
    EXPECT_EQ(fieldColumn(sheet, 0), 0);
    EXPECT_EQ(fieldColumn(sheet, 1), 1);
    EXPECT_EQ(fieldColumn(sheet, 3), 2);
    // After a change by hand the switch keeps the chosen columns.
    sheet.setColumn(3, -1);
    // One change by hand makes the mapping the user's own, so from here on the switch leaves it
    // alone: the name keeps column 0 and the barcode stays unmapped.
    sheet.setHeader(false);
    EXPECT_EQ(fieldColumn(sheet, 0), 0);
    EXPECT_EQ(fieldColumn(sheet, 3), -1);
    // With the switch off the title line counts as data, so the two products become three rows.
    // Each has two cells, since the barcode is no longer mapped.
    ASSERT_EQ(sheet.previewRows().size(), 3);
    EXPECT_EQ(sheet.previewRows().at(0).toStringList(), (QStringList { "Nama Produk", "Harga Jual" }));
}

TEST(ImportMappingSheetTest, ATakenColumnCannotBeChosenAndApplyNeedsNameAndPrice)
{
    const CsvDocument document = parseCsv("nama,harga,catatan\nKopi,15000,x\n");
    ImportMappingController sheet(
        document, "produk.csv", true, ImportMapping({ { ImportField::name, 0 } }), importStrings());
    QSignalSpy closed(&sheet, &SheetController::closeRequested);
    // Lists the columns held by other fields; the name holds column 0, so the price may not take
    // it.
    EXPECT_EQ(sheet.fields().at(1).toMap().value("taken").toList(), QVariantList { 0 });
    sheet.setColumn(1, 0); // taken by the name
    EXPECT_EQ(fieldColumn(sheet, 1), -1);
    EXPECT_FALSE(sheet.apply());
    EXPECT_EQ(sheet.errorText(), "Nama dan harga wajib dipetakan.");
    // A refused apply must not close the sheet, or the caller would go on without a price.
    EXPECT_EQ(closed.count(), 0);
    // Choosing a column also removes the error of the refused apply, before the next try.
    sheet.setColumn(1, 1);
    EXPECT_TRUE(sheet.errorText().isEmpty());
    sheet.setColumn(0, -1); // "Tidak dipakai" frees column 0
    sheet.setColumn(2, 0);
    EXPECT_EQ(fieldColumn(sheet, 2), 0);
    // The name moves to column 2 because the cost now holds column 0. With the price in column 1,
    // both required fields are mapped again and apply succeeds.
    sheet.setColumn(0, 2);
    EXPECT_TRUE(sheet.apply());
    ASSERT_EQ(closed.count(), 1);
    ASSERT_TRUE(sheet.result());
    EXPECT_TRUE(sheet.result()->header);
    EXPECT_EQ(sheet.result()->mapping[ImportField::cost], 0);
}

TEST(ImportRowEditorTest, ChecksNameAndPriceThenTheStockOfATrackedRow)
{
    struct Case {
        QString name, price, stock;
        bool tracked;
        QString error; // empty: closes
    };
    // An empty stock passes even for a tracked row, while a price of 0 is refused just like an
    // empty one.
    const QList<Case> cases {
        { "Kopi", "15000", "1.000", true, "" }, { "Kopi", "15000", "1.5", true, "Stok tidak valid" },
        { "Kopi", "15000", "-2", true, "Stok tidak valid" }, { "Kopi", "15000", "", true, "" },
        { "  ", "15000", "", true, "Nama dan harga wajib diisi." },
        { "Kopi", "", "", true, "Nama dan harga wajib diisi." },
        { "Kopi", "0", "", true, "Nama dan harga wajib diisi." },
        { "Kopi", "15000", "abc", false, "" }, // an untracked row has no stock field
    };
    for (const Case& c : cases) {
        // Marking a row as skipped does not get it past the checks, so both values must give the
        // same verdict.
        for (const bool skip : { false, true }) {
            // A new editor for each round, so that no error or result is left over from the case
            // before.
            ImportRowEditorController editor(trackedRow(c.tracked), {}, importStrings());
            QSignalSpy closed(&editor, &SheetController::closeRequested);
            EXPECT_EQ(editor.submit(c.name, c.price, "", "", c.stock, skip), c.error.isEmpty()) << c.name.toStdString();
            EXPECT_EQ(editor.errorText(), c.error);
            EXPECT_EQ(closed.count(), c.error.isEmpty() ? 1 : 0);
            if (c.error.isEmpty()) {
                EXPECT_EQ(editor.result()->skip, skip);
            }
        }
    }
}

TEST(ImportRowEditorTest, TheEditTrimsItsTextsAndAnUntrackedRowKeepsItsStock)
{
    ImportRowEditorController editor(trackedRow(false), { "Minuman" }, importStrings());
    // Row titles count from 1, so index 4 becomes "Baris 5".
    EXPECT_EQ(editor.title(), "Baris 5");
    editor.chooseCategory("Minuman");
    EXPECT_EQ(editor.chosenCategory(), "Minuman");
    // The stock "99" must be ignored, because an untracked row has no stock field; the edit
    // carries the row's own " 7 ", trimmed to "7". A barcode of blanks counts as none.
    ASSERT_TRUE(editor.submit("  Kopi Susu ", "15000", " Minuman ", "  ", "99", false));
    const ImportRowEdit& edit = *editor.result();
    EXPECT_EQ(edit.name, "Kopi Susu");
    EXPECT_EQ(edit.category, "Minuman");
    EXPECT_EQ(edit.barcode, std::nullopt);
    EXPECT_EQ(edit.stockText, "7");
    // Keeps the digits and drops the rest, the thousands dot included.
    EXPECT_EQ(editor.filterPrice("Rp 15.000x"), "15000");
}

TEST(ImportRowEditorTest, ClosingTheEditorGivesNoEdit)
{
    ScriptedHost host;
    // The controller closes itself inside the handler. The host uses the handler's return value
    // only if closeRequested has not answered already, and either way the caller must end up
    // without an edit.
    host.handler = [](const QString&, SheetController* c) {
        static_cast<ImportRowEditorController*>(c)->close();
        return QVariant();
    };
    const auto edit = awaitUi(showImportRowEditor(host, trackedRow(true), {}, importStrings()));
    EXPECT_FALSE(edit);
}

TEST(ImportOptionsSheetTest, SwitchesThatAreNotShownKeepTheirValues)
{
    // The first argument hides the update switch and the second shows the stock switch. On saving,
    // the hidden one falls back to the value passed in here, false, while the shown one takes the
    // change.
    ImportOptionsController sheet(false, true, ImportOptions { false, true }, importStrings());
    sheet.setUpdateExisting(true); // no existing rows: not shown
    sheet.setIncludeStock(false);
    sheet.save();
    ASSERT_TRUE(sheet.result());
    EXPECT_FALSE(sheet.result()->updateExisting);
    EXPECT_FALSE(sheet.result()->includeStock);
}

TEST(ImportIntroSheetTest, SalinTemplatePutsTheTwoLinesOnTheClipboard)
{
    ImportIntroSheetController intro(importStrings());
    // Emptied first, so that text already on the clipboard cannot make the check pass.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(intro.templateCopied());
    intro.copyTemplate();
    EXPECT_TRUE(intro.templateCopied());
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        "nama,harga,barcode,kategori,stok\nKopi Susu,15000,8991234567890,Minuman,24\n");
    QSignalSpy closed(&intro, &SheetController::closeRequested);
    intro.pick();
    // The first argument of the first signal is the sheet's answer; true tells the caller to go on
    // and pick a file.
    EXPECT_EQ(closed.at(0).at(0), QVariant(true));
}

class ImportReportTest : public ImportStore {
protected:
    // The last three numbers are rows left out: 2 already in the catalogue, 1 with a problem and 0
    // skipped in the review. The key matters for the undo, which finds the imported products by
    // it.
    ImportOutcome outcome(int added, int updated = 0)
    {
        return ImportOutcome { QStringLiteral("0123456789abcdef"), ImportResult { added, updated, 0, 0, 0 }, 2, 1, 0 };
    }
    ScriptedHost host;
};

TEST_F(ImportReportTest, ShowsFactsAndReasonsAndOffersUndoOnlyWhenProductsWereAdded)
{
    ImportReportController report(
        ImportOutcome { QStringLiteral("k"), ImportResult { 3, 1, 0, 2, 3 }, 2, 1, 0 }, &host, _dao, importStrings());
    QStringList facts;
    for (const QVariant& fact : report.facts())
        facts.append(fact.toMap().value("text").toString());
    EXPECT_EQ(facts,
        (QStringList { "3 produk baru", "1 produk diperbarui", "2 kategori baru", "3 entri stok awal ditambahkan" }));
    // The sum of the rows left out, 2 + 1 + 0.
    EXPECT_EQ(report.notImportedText(), "3 baris tidak diimpor");
    EXPECT_EQ(report.reasonLines(), (QStringList { "2 sudah ada di katalog", "1 bermasalah di file" }));
    EXPECT_TRUE(report.canUndo());

    ImportReportController updatesOnly(outcome(0, 2), &host, _dao, importStrings());
    // The line for new products stays even at zero. Updates alone leave nothing for the undo to
    // delete, so it is not offered.
    EXPECT_EQ(updatesOnly.facts().at(0).toMap().value("text"), "0 produk baru");
    EXPECT_FALSE(updatesOnly.canUndo());
}

TEST_F(ImportReportTest, RowsWhoseBarcodeWasTakenAtTheImportAreNamed)
{
    ImportResult result { 1, 0, 0, 0, 0 };
    // Indexes count from zero and are shown from 1, so 0 and 6 become rows 1 and 7. Together with
    // the one skipped row they make the 3 in the text.
    result.barcodeTaken = { 0, 6 };
    ImportReportController report(ImportOutcome { QStringLiteral("k"), result, 0, 0, 1 }, &host, _dao, importStrings());
    EXPECT_EQ(report.notImportedText(), "3 baris tidak diimpor");
    EXPECT_EQ(report.reasonLines(),
        (QStringList { "1 dilewati saat review", "Barcode sudah dipakai produk lain: baris 1, 7" }));
}

TEST_F(ImportReportTest, ASuccessfulRetryOfTheUndoClearsTheFailureLine)
{
    CatalogueImportRow row;
    row.name = QStringLiteral("Kopi");
    row.price = 15000;
    // Imported under the same key as in outcome(), so that the report's undo has a real product to
    // delete.
    awaitUi(_dao.importCatalogueFile(
        QStringLiteral("0123456789abcdef"), false, { ImportField::name, ImportField::price }, { row }, false));
    ImportReportController report(outcome(1), &host, _dao, importStrings());
    QStringList asked;
    // Captured by reference, so changing it later changes what the handler answers at the next
    // undo.
    bool confirm = false;
    host.handler = [&](const QString& surface, SheetController* c) {
        asked.append(surface);
        static_cast<ImportConfirmController*>(c)->answer(confirm);
        return QVariant();
    };
    awaitUi(report.undoImport());
    EXPECT_EQ(asked, QStringList { "ImportConfirmSheet" });
    EXPECT_FALSE(report.undone());
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products"), 1);

    confirm = true;
    // Makes SQLite refuse writes on this connection, so the undo fails in the database itself. It
    // has to be finished before the undo starts.
    _db.run([](Connection& c) { c.execute(QStringLiteral("PRAGMA query_only = ON")); }).waitForFinished();
    awaitUi(report.undoImport());
    EXPECT_EQ(report.errorText(), "Terjadi kesalahan. Coba lagi.");
    EXPECT_FALSE(report.undone());
    // A failed undo must not leave the report busy, or the retry below could not start.
    EXPECT_FALSE(report.busy());

    _db.run([](Connection& c) { c.execute(QStringLiteral("PRAGMA query_only = OFF")); }).waitForFinished();
    awaitUi(report.undoImport());
    ASSERT_TRUE(report.undone());
    EXPECT_EQ(report.undoDoneText(), "1 produk dihapus.");
    EXPECT_TRUE(report.errorText().isEmpty());
    EXPECT_FALSE(report.canUndo());
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products"), 0);

    // Attached only now, so it counts just the two calls below; another() must emit nothing after
    // an undo, which leaves the single signal of finish().
    QSignalSpy closed(&report, &SheetController::closeRequested);
    report.another(); // gone after an undo
    report.finish();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0), QVariant(false));
}

} // namespace varnoq::testing
