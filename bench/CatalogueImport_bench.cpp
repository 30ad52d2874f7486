// The file step of a catalogue import (read, decode, hash, parse, count) on
// the largest admissible file and on a 10 MiB file of 400,000 short rows
// that is refused for its row count, each against a plain read + SHA-256 of
// the same bytes; and the review page at 2,000 rows: one row edit with the
// re-classification, counts and visible rows, and one keystroke of the search.
#include "EventLoop.h"
#include "PairTimer.h"
#include "data/db/engine/Database.h"
#include "data/db/schema/PosDatabase.h"
#include "features/auth/SheetHost.h"
#include "features/catalog_import/ImportFileStep.h"
#include "features/catalog_import/ImportReviewController.h"
#include "features/catalog_import/ImportRowEditorController.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using varnoq::ImportFileStep;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// 2,000 data rows under a title row, each with a long note, to 10,485,760 bytes.
QString largestAdmissible()
{
    const QString path = folder().filePath("terbesar.csv");
    if (QFile::exists(path))
        return path;
    QByteArray bytes = "nama,harga,barcode,kategori,stok,catatan\n";
    const qint64 perRow = (ImportFileStep::kMaxBytes - bytes.size()) / 2000;
    for (int i = 0; i < 2000; ++i) {
        QByteArray row = "Produk " + QByteArray::number(i) + "," + QByteArray::number(1000 + i) + ",899"
            + QByteArray::number(1000000 + i) + ",Kategori " + QByteArray::number(i % 20) + ","
            + QByteArray::number(i % 90) + ",";
        row += QByteArray(perRow - row.size() - 1, 'x');
        bytes += row + "\n";
    }
    bytes += QByteArray(ImportFileStep::kMaxBytes - bytes.size(), ' ');
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// 400,000 short rows, just under 10 MiB: read, then refused for its rows.
QString manyShortRows()
{
    const QString path = folder().filePath("banyak.csv");
    if (QFile::exists(path))
        return path;
    QByteArray bytes = "nama,harga\n";
    for (int i = 0; i < 400'000; ++i)
        bytes += "P" + QByteArray::number(i) + "," + QByteArray::number(1000 + i % 9000) + "\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

void plainReadAndHash(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
}

void fileStep(benchmark::State& state, const QString& path, bool admitted)
{
    varnoq::bench::ensureCoreApplication("CatalogueImport_bench");
    const auto strings = varnoq::lookupAppLocalizations(QStringLiteral("id"));
    varnoq::bench::PairTimer timer;
    for (auto _ : state) {
        timer.dao([&] {
            const auto outcome = ImportFileStep::load(path, *strings);
            if (outcome.file.has_value() != admitted)
                state.SkipWithError(outcome.refusal.toStdString().c_str());
        });
        timer.raw([&] { plainReadAndHash(path); });
    }
    timer.report(state);
}

void BM_FileStepLargestAdmissible(benchmark::State& state)
{
    fileStep(state, largestAdmissible(), true);
}
BENCHMARK(BM_FileStepLargestAdmissible)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FileStepRefused400kRows(benchmark::State& state)
{
    fileStep(state, manyShortRows(), false);
}
BENCHMARK(BM_FileStepRefused400kRows)->Unit(benchmark::kMillisecond)->Iterations(10);

// Answers the row editor at once with a new barcode for the row.
class InstantEditorHost : public varnoq::SheetHost {
public:
    QFuture<QVariant> showSheet(const QUrl&, varnoq::SheetController* controller) override
    {
        auto* editor = static_cast<varnoq::ImportRowEditorController*>(controller);
        editor->submit(editor->name(), editor->priceText(), editor->category(),
            QStringLiteral("77") + QString::number(++edits), editor->stockText(), false);
        return QtFuture::makeReadyFuture(QVariant(true));
    }
    QFuture<QVariant> showPage(const QUrl&, varnoq::SheetController*) override
    {
        return QtFuture::makeReadyFuture(QVariant());
    }
    void showSnackBar(const QString&, bool) override { }
    int edits = 0;
};

std::unique_ptr<varnoq::ImportReviewController> reviewOf2000(varnoq::SheetHost* host)
{
    varnoq::CsvDocument document;
    document.rows.append({ "nama", "harga", "barcode", "kategori", "stok" });
    for (int i = 0; i < 2000; ++i)
        document.rows.append({ QStringLiteral("Produk %1").arg(i), QString::number(1000 + i),
            QStringLiteral("899%1").arg(1000000 + i % 1990), QStringLiteral("Kategori %1").arg(i % 20),
            QString::number(i % 90) });
    // A store the page never writes to: the benchmark does not commit.
    static varnoq::PosDatabase store(varnoq::Database::open(folder().filePath("store.db")));
    varnoq::ImportReviewController::Services services { host, varnoq::PosDao(store), {},
        varnoq::lookupAppLocalizations(QStringLiteral("id")) };
    return std::make_unique<varnoq::ImportReviewController>(
        services, QStringLiteral("0123456789abcdef"), document, QStringLiteral("produk.csv"), varnoq::ImportContext());
}

void BM_ReviewEditOneRowOf2000(benchmark::State& state)
{
    varnoq::bench::ensureCoreApplication("CatalogueImport_bench");
    InstantEditorHost host;
    const auto page = reviewOf2000(&host);
    int row = 0;
    for (auto _ : state) {
        (void)page->editRow(row++ % 2000);
        QCoreApplication::processEvents();
    }
    state.counters["problems"] = page->problemCount();
}
BENCHMARK(BM_ReviewEditOneRowOf2000)->Unit(benchmark::kMillisecond);

void BM_ReviewSearchKeystrokeOf2000(benchmark::State& state)
{
    varnoq::bench::ensureCoreApplication("CatalogueImport_bench");
    InstantEditorHost host;
    const auto page = reviewOf2000(&host);
    const QStringList queries { "produk 1", "produk 12", "produk 1", "89910" };
    int i = 0;
    for (auto _ : state)
        page->setQuery(queries.at(i++ % queries.size()));
    state.counters["visible"] = double(page->visibleIndexes().size());
}
BENCHMARK(BM_ReviewSearchKeystrokeOf2000)->Unit(benchmark::kMillisecond);

} // namespace
