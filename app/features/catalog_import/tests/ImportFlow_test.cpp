#include "ImportTestSupport.h"
#include "StandIns.h"
#include "features/catalog_import/CatalogueImportFlow.h"
#include "features/catalog_import/ImportFileStep.h"
#include "features/catalog_import/ImportIntroSheetController.h"
#include "features/catalog_import/ImportReportController.h"
#include "features/catalog_import/ImportReviewController.h"

namespace varnoq::testing {

namespace {

class ImportFlowTest : public ImportStore {
protected:
    ImportFlowTest()
    {
        // Access is granted unless a test changes the gate's answer.
        gate = std::make_shared<AnsweringGate>(true);
        sync = std::make_shared<CountingTrigger>();
        picker = std::make_shared<StandInPicker>();
    }
    void run()
    {
        CatalogueImportFlow flow({
            .host = &host,
            .gate = gate,
            .system = _system,
            .dao = _dao,
            .foodAndBeverage = [] { return false; },
            .sync = sync,
            .picker = picker,
            .storeCategoryNames = [] { return QStringList(); },
            .strings = importStrings(),
        });
        awaitUi(flow.start());
    }
    std::optional<QString> introEntry() { return awaitUi(_system.readMeta("catalogueImportIntroSeen")); }
    // A person who accepts the introduction, commits every review and
    // answers the report with "Impor file lain" while `more` files remain.
    void answerAsUsual(int more)
    {
        // The count is a copy inside the mutable lambda and goes down from report to report: with
        // 1, the first report asks for another file and the second finishes.
        host.handler = [this, more](const QString& surface, SheetController* c) mutable -> QVariant {
            if (surface == "ImportIntroSheet")
                static_cast<ImportIntroSheetController*>(c)->pick();
            // The surface name is the only guide to the controller's type; the cast is unchecked,
            // so name and type must be kept in step.
            if (surface == "ImportReviewScreen") {
                static_cast<ImportReviewController*>(c)->commit();
                return ScriptedHost::pending();
            }
            if (surface == "ImportReportSheet") {
                auto* report = static_cast<ImportReportController*>(c);
                if (more-- > 0)
                    report->another();
                else
                    report->finish();
            }
            return QVariant();
        };
    }

    ScriptedHost host;
    std::shared_ptr<AnsweringGate> gate;
    std::shared_ptr<CountingTrigger> sync;
    std::shared_ptr<StandInPicker> picker;
};

} // namespace

// Four runs share one store: declined, dragged away, accepted and already seen. The mark is still
// absent after the first run and reads 1 after the third, so the fourth goes straight to the
// picker.
TEST_F(ImportFlowTest, NantiEndsTheFlowAndTheIntroductionComesBackUntilAccepted)
{
    host.handler = [](const QString& surface, SheetController* c) {
        if (surface == "ImportIntroSheet")
            static_cast<ImportIntroSheetController*>(c)->later();
        return QVariant();
    };
    run();
    EXPECT_EQ(gate->asked, QList<CashierPermission> { CashierPermission::catalog });
    EXPECT_EQ(picker->calls, 0);
    EXPECT_EQ(introEntry(), std::nullopt);

    host.handler = nullptr; // dragged away: no answer
    run();
    EXPECT_EQ(picker->calls, 0);
    EXPECT_EQ(host.shown, (QStringList { "ImportIntroSheet", "ImportIntroSheet" }));

    answerAsUsual(0);
    run();
    EXPECT_EQ(introEntry(), "1");
    EXPECT_EQ(picker->calls, 1); // nothing picked
    // Drops the surfaces of the first three runs, so the next check sees the fourth alone. The
    // picker's count is not cleared and reaches 2.
    host.shown.clear();
    run();
    EXPECT_EQ(host.shown, QStringList());
    EXPECT_EQ(picker->calls, 2);
    EXPECT_TRUE(host.snacks.isEmpty());
}

TEST_F(ImportFlowTest, AccessRefusedShowsNothing)
{
    // The refusal must end the flow before both the introduction and the picker.
    gate->answer = false;
    run();
    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_EQ(picker->calls, 0);
}

TEST_F(ImportFlowTest, EveryRefusalShowsItsTextAndWritesNothing)
{
    // With the introduction marked as seen, each run goes straight to the picker and needs no
    // handler.
    awaitUi(_system.writeMeta("catalogueImportIntroSeen", "1"));
    QByteArray many = "nama,harga\n";
    for (int i = 0; i < 2001; ++i)
        many += "P" + QByteArray::number(i) + ",1000\n";
    const QList<std::pair<QString, QString>> cases {
        { writeFile("besar.csv", QByteArray(ImportFileStep::kMaxBytes + 1, 'a')),
            "File terlalu besar. Maksimal 10 MB." },
        { _dir.filePath("hilang.csv"), "File tidak bisa dibaca. Coba file CSV lain." },
        { writeFile("kutip.csv", "nama,harga\n\"Kopi,1000\n"), "File tidak bisa dibaca di baris 3." },
        { writeFile("judul.csv", "nama,harga\n"), "File ini tidak berisi produk." },
        { writeFile("banyak.csv", many), "2001 baris. Maksimal 2.000 produk." },
    };
    for (const auto& [path, text] : cases) {
        host.snacks.clear();
        // The good second file is there to be left alone: a flow that went on after the refusal
        // would take it as well, and the list of paths would be empty.
        picker->paths = QStringList { path, writeFile("baik.csv", "nama,harga\nKopi,1000\n") };
        run();
        EXPECT_EQ(host.snacks, QStringList { text });
        EXPECT_EQ(picker->paths.size(), 1); // the flow ended at the refusal
    }
    host.snacks.clear();
    // Now the picker itself fails instead of giving a path, and the person sees the same text as
    // for an unreadable file.
    picker->fail = true;
    run();
    EXPECT_EQ(host.snacks, QStringList { "File tidak bisa dibaca. Coba file CSV lain." });
    // The shown surfaces, the products and the sync count were not cleared between runs, so these
    // last checks cover all six.
    EXPECT_FALSE(host.shown.contains("ImportReviewScreen"));
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products"), 0);
    EXPECT_EQ(sync->calls, 0);
}

TEST_F(ImportFlowTest, ImporFileLainPicksTheNextFileWithoutASecondCheckOrIntroduction)
{
    picker->paths
        = QStringList { writeFile("pertama.csv", "nama,harga\nKopi,15000\n"), writeFile("kedua.csv", "nama,harga\nTahu,2000\n") };
    answerAsUsual(1);
    run();
    // Two files give two reviews and two syncs but one access question and one introduction, so
    // asking for another file leads back to the picker, not to the start.
    EXPECT_EQ(gate->asked.size(), 1);
    EXPECT_EQ(host.shown.count("ImportIntroSheet"), 1);
    EXPECT_EQ(host.shown.count("ImportReviewScreen"), 2);
    EXPECT_EQ(picker->calls, 2);
    EXPECT_EQ(sync->calls, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products WHERE name = 'Tahu'"), 1);
}

TEST_F(ImportFlowTest, LeavingTheReviewEndsTheFlowWithoutWritingOrSyncing)
{
    awaitUi(_system.writeMeta("catalogueImportIntroSeen", "1"));
    // The second file must stay unpicked; a picker count of 1 shows that leaving the review does
    // not lead on to it.
    picker->paths = QStringList { writeFile("satu.csv", "nama,harga\nKopi,1000\n"), writeFile("dua.csv", "x\n") };
    host.handler = [](const QString& surface, SheetController* c) {
        if (surface == "ImportReviewScreen")
            static_cast<ImportReviewController*>(c)->requestLeave();
        return QVariant();
    };
    run();
    EXPECT_EQ(picker->calls, 1);
    EXPECT_EQ(sync->calls, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM products"), 0);
}

} // namespace varnoq::testing
