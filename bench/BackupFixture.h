// The store of the backup benchmarks: 200,000 sales with 400,000 lines and
// 300 products, built once with plain SQLite in the temp folder, and 2,000
// product photos of 100 KB of incompressible bytes in a photo folder beside
// it. Also the waiting and peak-memory helpers of the backup and updater
// benchmarks.
#pragma once

#include "BenchSalesStore.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFuture>

#include <cstring>
#include <random>
#include <type_traits>
#include <stdexcept>

namespace varnoq::bench {

// Builds the input of the backup benchmarks on first use and hands out the folder that holds it.
// The photos are written first and the store last, under a partial name that a rename turns into
// the real one, so the presence of the store file stands for a finished folder. Fixed seeds make a
// rebuild repeat the same rows and photo bytes. The functions after the class serve the timed
// code: waitFor() turns a future into a blocking call, and resetPeakMemory() before a loop pairs
// with peakMemoryMb() after it.
class BackupFixture
{
public:
    static constexpr int kSales = 200'000;
    static constexpr int kPhotos = 2'000;
    // Must stay a multiple of 8: writePhotos() fills an uninitialized buffer in 8-byte steps, here
    // 12,800 of them, and a remainder would be left unset.
    static constexpr int kPhotoBytes = 100 * 1024;

    // The application-support folder holding "store-bench.db" and "product_images".
    static QString supportFolder()
    {
        const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("varnoq_bench_backup_v1"));
        const QString store = QDir(folder).filePath(QStringLiteral("store-bench.db"));
        // Only the store file is tested, so a change to build() or writePhotos() takes effect only
        // once the old folder is deleted or the folder name above is changed.
        if (!QFile::exists(store)) {
            QDir().mkpath(QDir(folder).filePath(QStringLiteral("product_images")));
            writePhotos(QDir(folder).filePath(QStringLiteral("product_images")));
            build(store);
        }
        return folder;
    }

private:
    static void check(int rc, sqlite3* db)
    {
        // The helper serves open, exec and step alike; a step that succeeds reports SQLITE_DONE or
        // SQLITE_ROW rather than SQLITE_OK.
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(sqlite3_errmsg(db));
    }

    // One generator runs on across the files, so the photos differ from each other. Opening for
    // writing truncates, so photos left by an interrupted build are replaced.
    static void writePhotos(const QString& folder)
    {
        std::mt19937_64 random(7);
        QByteArray bytes(kPhotoBytes, Qt::Uninitialized);
        for (int p = 0; p < kPhotos; ++p) {
            for (int i = 0; i + 8 <= kPhotoBytes; i += 8) {
                const quint64 v = random();
                std::memcpy(bytes.data() + i, &v, 8);
            }
            QFile file(QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(p)));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                throw std::runtime_error("cannot write a photo");
        }
    }

    static void build(const QString& file)
    {
        // A partial file left by an interrupted build is dropped first, so that the rows go into
        // an empty database.
        const QString partial = file + QStringLiteral(".partial");
        QFile::remove(partial);
        sqlite3* db = nullptr;
        check(sqlite3_open(partial.toUtf8().constData(), &db), db);
        // No journal, no syncing and one transaction around the inserts keep the build fast. Crash
        // protection is not needed, as a build that stops halfway leaves only the partial file.
        sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr);
        for (const auto& entity : PosDatabase::allSchemaEntities())
            check(sqlite3_exec(db, entity.createStatement.toUtf8().constData(), nullptr, nullptr, nullptr), db);
        std::mt19937_64 random(42);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO products (id, name, price, category_id, tracked, hlc, synced)"
                               " VALUES (?, ?, ?, NULL, 1, '0000000000001-00000-00000000', 1)", -1, &st, nullptr);
        for (int p = 0; p < 300; ++p) {
            const QByteArray id = "prod-" + QByteArray::number(p);
            const QByteArray name = "Produk " + QByteArray::number(p);
            sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
            // The price follows from the product number alone and lies between 3,000 and 32,000:
            // product 45 gives 45 % 30 = 15 and so 18,000. The sale lines below repeat the formula
            // instead of reading the price back, so both places must change together.
            sqlite3_bind_int64(st, 3, 1000 * (3 + p % 30));
            check(sqlite3_step(st), db);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_stmt* sale = nullptr;
        sqlite3_stmt* item = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO sales (id, created_at, total, discount, method, paid, order_type, tax_minor,"
                               " staff_name, synced) VALUES (?, ?, ?, 0, 'cash', ?, 'takeaway', 0, 'Pemilik', 1)",
                           -1, &sale, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity)"
                               " VALUES (?, ?, ?, ?, ?, ?)", -1, &item, nullptr);
        const qint64 start = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();
        for (int n = 0; n < kSales; ++n) {
            // The random hex part scatters the ids, so they do not arrive in key order; the
            // running number at the end keeps them unique even if two draws agree.
            const QByteArray id = "sale-" + QByteArray::number(quint64(random()), 16) + "-" + QByteArray::number(n);
            // Sales are 150 seconds apart, so 200,000 of them run from 1 January 2024, 08:00 UTC,
            // to 13 December 2024.
            const QByteArray at = QDateTime::fromMSecsSinceEpoch(start + qint64(n) * 150000, Qt::UTC)
                                      .toString(Qt::ISODateWithMs).toUtf8();
            qint64 total = 0;
            for (int line = 0; line < 2; ++line) {
                const int p = int(random() % 300);
                const qint64 price = 1000 * (3 + p % 30);
                total += price;
                const QByteArray productId = "prod-" + QByteArray::number(p);
                const QByteArray name = "Produk " + QByteArray::number(p);
                sqlite3_bind_text(item, 1, id.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(item, 2, line);
                sqlite3_bind_text(item, 3, productId.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(item, 4, name.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(item, 5, price);
                sqlite3_bind_int(item, 6, 1);
                check(sqlite3_step(item), db);
                sqlite3_reset(item);
            }
            // The sale row follows its lines because its total is summed from them. With quantity
            // 1 and no discount, the total and the paid amount are equal.
            sqlite3_bind_text(sale, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(sale, 2, at.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(sale, 3, total);
            sqlite3_bind_int64(sale, 4, total);
            check(sqlite3_step(sale), db);
            sqlite3_reset(sale);
        }
        sqlite3_finalize(sale);
        sqlite3_finalize(item);
        const QByteArray version = "PRAGMA user_version = " + QByteArray::number(PosDatabase::schemaVersion);
        check(sqlite3_exec(db, version.constData(), nullptr, nullptr, nullptr), db);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        // The statements must be finalized by now: with one still open, sqlite3_close() refuses
        // and the connection would keep the file open during the rename.
        sqlite3_close(db);
        if (!QFile::rename(partial, file))
            throw std::runtime_error("cannot place the bench store");
    }
};

// Waits for a future while serving the event loop, as the application's
// continuations need.
template <class T>
T waitFor(QFuture<T> future)
{
    // processEvents() returns as soon as no event is pending, so this loop polls without sleeping.
    // The end of the future is noticed promptly, at the price of a busy calling thread; the 5 ms
    // only limit one round of event handling.
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // A void future has no result() to return. Both branches rethrow an exception stored in the
    // future.
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

// Peak resident memory of the process since the last reset, in MiB.
inline void resetPeakMemory()
{
    // On Linux, writing 5 here sets the peak back to the present resident size, not to zero, so
    // memory held before the reset still counts.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Returns -1 when the status file cannot be opened or has no VmHWM line.
inline double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The kernel reports kB: "VmHWM:   204800 kB" is cut to 204800 and becomes 200 MiB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace varnoq::bench
