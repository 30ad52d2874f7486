// Backup packages of a store of 200,000 sales with 2,000 photos of 100 KB.
//   Create: LocalBackup::create on the open store against plain SQLite
//     "VACUUM INTO" plus libzip writing the same entries the same way.
//   Restore: LocalBackup::readPackage + install against libzip extraction
//     to memory + "PRAGMA integrity_check" + rename.
// ratio = ours / raw; peak_mb = the process's peak resident memory during
// the benchmark (both sides).
#include "BackupFixture.h"
#include "PairTimer.h"

#include "data/backup/LocalBackup.h"
#include "data/backup/ZipArchive.h"
#include "data/db/StoreFiles.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <zip.h>

using namespace varnoq;
using namespace varnoq::bench;

namespace {

// Times the application's backup code against a direct use of SQLite and libzip, on the same data
// and in the same process. setup() prepares the store, the photos and one finished package on
// first use, so either benchmark can run alone. Each iteration then runs our side through
// timer.dao() and the raw side through timer.raw(). The memory peak is reset after the preparation
// and read after the loop, so it covers both sides together.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

BackupManifest manifest()
{
    BackupManifest m;
    m.createdAt = QDateTime::currentDateTime();
    m.storeName = QStringLiteral("Toko Bench");
    return m;
}

// The raw side of "create": the copy, the photos and the zip, nothing else.
QByteArray rawCreate(const QString& store, const QString& photos, const QString& temp)
{
    const QString copy = QDir(temp).filePath(QStringLiteral("raw-copy.db"));
    // VACUUM INTO fails if its target already exists with content, so a copy left by an earlier
    // call has to go first.
    QFile::remove(copy);
    sqlite3* db = nullptr;
    sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray sql = "VACUUM INTO '" + copy.toUtf8() + "'";
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_close(db);
    const QByteArray manifestBytes = manifest().toJsonBytes();
    const QByteArray database = readAll(copy);
    QFile::remove(copy);
    // Both vectors are filled completely before the entries are made. The entries hold pointers to
    // these byte arrays, and a later push_back could move the arrays and leave the pointers
    // dangling.
    std::vector<QByteArray> photoBytes;
    std::vector<QString> names;
    QDirIterator it(photos, QDir::Files);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        names.push_back(QStringLiteral("images/") + info.fileName());
        photoBytes.push_back(readAll(info.filePath()));
    }
    std::vector<ZipArchive::Entry> entries{
        {QStringLiteral("varnoq-backup.json"), &manifestBytes, ZipArchive::Method::Deflate, 0644},
        {QStringLiteral("store.db"), &database, ZipArchive::Method::Deflate, 0644}};
    // The photos are random bytes that deflate cannot shrink, so they are stored as they are; only
    // the manifest and the database are compressed.
    for (size_t i = 0; i < names.size(); ++i)
        entries.push_back({names[i], &photoBytes[i], ZipArchive::Method::Store, 0644});
    return ZipArchive::write(entries);
}

struct Setup
{
    QString support;
    QString store;
    QTemporaryDir temp;
    // Stays in memory for the rest of the process, so its bytes are part of the peak that both
    // benchmarks report.
    QByteArray package;
    QString packageFile;
};

// The static local runs its initializer once, on the first call; later calls return the same
// object. The application object is ensured first, since the fixture and the futures are used
// after it.
Setup& setup()
{
    ensureApplication("Backup_bench");
    static Setup* instance = [] {
        auto* s = new Setup;
        s->support = BackupFixture::supportFolder();
        s->store = QDir(s->support).filePath(QStringLiteral("store-bench.db"));
        // The package comes from the raw side, and both sides of the restore benchmark read this
        // same file.
        s->package = rawCreate(s->store, QDir(s->support).filePath(QStringLiteral("product_images")), s->temp.path());
        s->packageFile = s->temp.filePath(QStringLiteral("bench.varnoqbackup"));
        // The file is closed and its buffer flushed when the lambda returns, before a benchmark
        // can read it.
        QFile out(s->packageFile);
        out.open(QIODevice::WriteOnly);
        out.write(s->package);
        return s;
    }();
    return *instance;
}

void BM_Create(benchmark::State& state)
{
    Setup& s = setup();
    const PosDatabase database(Database::open(s.store));
    // An empty job is run to its end before timing starts, so that what the first job has to wait
    // for is not charged to the first timed call.
    waitFor(database.run([](Connection&) {}));
    const LocalBackup backup([&s] { return s.support; }, [&s] { return s.temp.path(); });
    PairTimer timer;
    resetPeakMemory();
    qint64 ours = 0;
    qint64 raw = 0;
    for (auto _ : state) {
        // The temporary manifest lives until the whole statement ends, and so until waitFor() has
        // returned.
        timer.dao([&] { ours = waitFor(backup.create(database, manifest())).size(); });
        timer.raw([&] {
            raw = rawCreate(s.store, QDir(s.support).filePath(QStringLiteral("product_images")), s.temp.path()).size();
        });
    }
    timer.report(state);
    state.counters["peak_mb"] = peakMemoryMb();
    // The sizes are those of the last iteration, in MiB: 209,715,200 bytes give 200.
    state.counters["package_mb"] = double(ours) / (1 << 20);
    state.counters["raw_package_mb"] = double(raw) / (1 << 20);
    waitFor(database.close());
}
// Real time is measured because work awaited through a future need not use CPU time on the calling
// thread.
BENCHMARK(BM_Create)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The raw side of a restore: every entry inflated to memory, the database
// written beside the store file and checked, then renamed over it.
void rawRestore(const QString& packageFile, const QString& target)
{
    const QByteArray bytes = readAll(packageFile);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. The archive reads straight from "bytes", which
    // must therefore outlive it until zip_discard().
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    QByteArray database;
    // Holds the other entries until the function returns, so the peak includes the whole inflated
    // package and not just one photo at a time.
    std::vector<QByteArray> contents;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        QByteArray content(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, content.data(), stat.size);
        zip_fclose(file);
        if (QByteArray(stat.name) == "store.db")
            database = content;
        else
            contents.push_back(content);
    }
    zip_discard(archive);
    const QString restore = target + QStringLiteral(".restore");
    QFile out(restore);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(database);
    // Closing flushes the buffered bytes; SQLite opens the file by its path next and must find it
    // complete.
    out.close();
    sqlite3* db = nullptr;
    sqlite3_open_v2(restore.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA integrity_check", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // QFile::rename() does not replace an existing file, so from the second iteration on the old
    // target has to be removed first.
    QFile::remove(target);
    QFile::rename(restore, target);
}

void BM_Restore(benchmark::State& state)
{
    Setup& s = setup();
    // A fresh folder plays the device. It lasts for all iterations, so later restores find the
    // files of earlier ones.
    QTemporaryDir device;
    const StoreFiles files([&device] { return device.path(); });
    const LocalBackup backup([&device] { return device.path(); }, [&s] { return s.temp.path(); });
    PairTimer timer;
    resetPeakMemory();
    for (auto _ : state) {
        timer.dao([&] {
            const BackupPackage package = backup.readPackage(s.packageFile);
            backup.install(QStringLiteral("bench"), package, files);
        });
        // Files matching this pattern are deleted outside both timed blocks, so they neither pile
        // up over the iterations nor add to the measured time.
        state.PauseTiming();
        for (const QString& name : QDir(device.path()).entryList({QStringLiteral("*.before-restore-*")}, QDir::Files))
            QFile::remove(QDir(device.path()).filePath(name));
        state.ResumeTiming();
        // The raw side restores to a name of its own and leaves the "bench" store of our side
        // alone.
        timer.raw([&] { rawRestore(s.packageFile, files.fileOf(QStringLiteral("raw"))); });
    }
    timer.report(state);
    state.counters["peak_mb"] = peakMemoryMb();
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
