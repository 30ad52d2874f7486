// A large store for the report and sales-list benchmarks: 500,000 sales with
// 1,500,000 lines over the year up to a fixed "now" (2024-06-30 15:00 in
// Asia/Jakarta), 300 products in 20 categories, six sellers, 2 % voided and
// 20 % discounted. Built once with plain SQLite into the temp folder and
// reused by later runs.
#pragma once

#include "data/db/schema/PosDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <vector>
#include <ctime>
#include <random>
#include <stdexcept>

namespace varnoq::bench {

// Supplies a large, repeatable sales store and the process setup it depends on.
// ensureApplication() has to run first: it fixes the time zone in which now() is read, and now()
// places the sales in time when the store is built. path() then returns the store file, built on
// first use under a partial name and renamed when complete, and openSettled() opens such a file
// and holds the caller back until the database is quiet.
inline void ensureApplication(const char* name)
{
    // QCoreApplication keeps references to argc and argv for its whole life, so both are static.
    // They are set on the first call, and a name passed later is ignored.
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    if (!QCoreApplication::instance()) {
        // The zone is set before the application object exists and before local times are
        // computed. If an application already exists, its zone is left as it is.
        qputenv("TZ", "Asia/Jakarta");
        tzset();
        new QCoreApplication(argc, argv);
    }
}

class BenchSalesStore
{
public:
    static constexpr int kSales = 500'000;
    static constexpr int kLinesPerSale = 3;
    static constexpr int kProducts = 300;

    // Local time, so the instant depends on the zone: 15:00 in Jakarta is 08:00 UTC. Queries that
    // count back from "now" match the stored sales only if they run in the zone the store was
    // built in.
    static QDateTime now() { return QDateTime(QDate(2024, 6, 30), QTime(15, 0), Qt::LocalTime); }

    // The path of the store file, building it first when it is missing.
    static QString path()
    {
        const QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("varnoq_bench_sales_v1.db"));
        // Only the file's existence is tested. After a change to build(), delete the old file or
        // change its name, or earlier data stays in use.
        if (!QFile::exists(file))
            build(file);
        return file;
    }

    // The store opened once the worker's idle work (the search index's build
    // and its checkpoints) is done, so that none of it runs between the
    // timed calls.
    static PosDatabase openSettled(const QString& path)
    {
        PosDatabase database(Database::open(path));
        // Each round asks through a job and blocks on its result without serving the event loop.
        // The pause between rounds leaves the database time for the idle work itself.
        while (database.run([](Connection& c) { return c.hasIdleWork(); }).result())
            QThread::msleep(20);
        return database;
    }

private:
    static void check(int rc, sqlite3* db)
    {
        // SQLITE_DONE and SQLITE_ROW are the success codes of sqlite3_step(), so one helper covers
        // steps as well as open and exec.
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(sqlite3_errmsg(db));
    }

    // Writes categories, products and then sales in one transaction. Sale lines take names, prices
    // and costs from the vectors filled with the products, so they agree with the product rows.
    static void build(const QString& file)
    {
        const QString partial = file + QStringLiteral(".partial");
        QFile::remove(partial);
        sqlite3* db = nullptr;
        check(sqlite3_open(partial.toUtf8().constData(), &db), db);
        // Without journal and syncing a stopped build can leave a damaged file, but only under the
        // partial name, which the next build deletes before it starts.
        sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr);
        for (const auto& entity : PosDatabase::allSchemaEntities())
            check(sqlite3_exec(db, entity.createStatement.toUtf8().constData(), nullptr, nullptr, nullptr), db);

        std::mt19937_64 random(42);
        // Draws from 0 to n - 1. All draws share one generator, so adding, removing or moving one
        // shifts those after it and changes the data.
        const auto pick = [&random](int n) { return int(random() % quint64(n)); };
        const char* const hlc = "0000000000001-00000-00000000";

        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO categories (id, name, active, hlc, synced) VALUES (?, ?, ?, ?, 1)", -1, &st, nullptr);
        for (int c = 0; c < 20; ++c) {
            const QByteArray id = QByteArray("cat-") + QByteArray::number(c);
            const QByteArray name = QByteArray("Kategori ") + QByteArray::number(c);
            sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
            // The last two categories are inactive. Products are dealt out by p % 20, 15 to a
            // category, so 30 products belong to inactive ones.
            sqlite3_bind_int(st, 3, c < 18 ? 1 : 0);
            sqlite3_bind_text(st, 4, hlc, -1, SQLITE_STATIC);
            check(sqlite3_step(st), db);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);

        static const char* const kinds[] = {"Kopi", "Teh", "Roti", "Nasi", "Mie", "Jus", "Susu", "Kue", "Air", "Es"};
        std::vector<QByteArray> names;
        std::vector<qint64> prices;
        std::vector<std::optional<qint64>> costs;
        sqlite3_prepare_v2(db, "INSERT INTO products (id, name, price, cost_price, category_id, tracked, hlc, synced)"
                               " VALUES (?, ?, ?, ?, ?, 1, ?, 1)", -1, &st, nullptr);
        for (int p = 0; p < kProducts; ++p) {
            const QByteArray id = QByteArray("prod-") + QByteArray::number(p);
            names.push_back(QByteArray(kinds[p % 10]) + " " + QByteArray::number(p));
            prices.push_back(1000 * (3 + pick(30)));
            // Seven of the ten kinds have a cost of 60 % of the price, such as 7,800 for 13,000.
            // "Kue", "Air" and "Es" have none, so reports also meet products of unknown cost.
            costs.push_back(p % 10 < 7 ? std::optional<qint64>(prices.back() * 6 / 10) : std::nullopt);
            const QByteArray category = QByteArray("cat-") + QByteArray::number(p % 20);
            sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, names.back().constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 3, prices.back());
            // sqlite3_reset() keeps the bound values, so the null must be bound explicitly;
            // otherwise a product without a cost would get the cost of the one before. The sale
            // lines and the seller id below need the same care.
            if (costs.back())
                sqlite3_bind_int64(st, 4, *costs.back());
            else
                sqlite3_bind_null(st, 4);
            sqlite3_bind_text(st, 5, category.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, hlc, -1, SQLITE_STATIC);
            check(sqlite3_step(st), db);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);

        sqlite3_stmt* sale = nullptr;
        sqlite3_stmt* item = nullptr;
        sqlite3_stmt* voidRow = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO sales (id, created_at, total, discount, method, paid, order_type, tax_minor,"
                               " staff_id, staff_name, synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)", -1, &sale, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO sale_items (sale_id, line_no, product_id, name, price, cost_price, quantity)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &item, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO sale_voids (id, sale_id, reason, at, synced) VALUES (?, ?, 'Salah input', ?, 1)",
                           -1, &voidRow, nullptr);
        static const char* const staffNames[] = {"Ani", "Budi", "Citra", "Dewi", "Eko", "Pemilik"};
        const qint64 endMs = now().toMSecsSinceEpoch();
        const qint64 spanMs = qint64(364) * 24 * 3600 * 1000;
        for (int n = 0; n < kSales; ++n) {
            char id[40];
            // Gives the id the shape of a version 4 UUID, with the fixed digits 4 and a. That is
            // 36 characters and the closing zero, which fit into the 40 bytes.
            std::snprintf(id, sizeof id, "%08llx-%04llx-4%03llx-a%03llx-%012llx", (unsigned long long)(random() >> 32),
                          (unsigned long long)(random() & 0xffff), (unsigned long long)(random() & 0xfff),
                          (unsigned long long)(random() & 0xfff), (unsigned long long)(random() & 0xffffffffffffULL));
            // Spreads the sales evenly over 364 days: sale 0 falls on 2 July 2023, sale 250,000
            // lies 182 days before the end, and the last one about 63 seconds before it, so none
            // reaches "now".
            const qint64 atMs = endMs - spanMs + qint64(double(n) / kSales * double(spanMs));
            const QByteArray at = QDateTime::fromMSecsSinceEpoch(atMs, Qt::UTC).toString(Qt::ISODateWithMs).toUtf8();
            qint64 subtotal = 0;
            for (int line = 0; line < kLinesPerSale; ++line) {
                const int p = pick(kProducts);
                const int quantity = 1 + pick(3);
                subtotal += prices[size_t(p)] * quantity;
                const QByteArray productId = QByteArray("prod-") + QByteArray::number(p);
                // Lines go in before their sale, whose total depends on them. This works because
                // foreign key checks, off by default in SQLite, are not turned on here.
                sqlite3_bind_text(item, 1, id, -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(item, 2, line);
                sqlite3_bind_text(item, 3, productId.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(item, 4, names[size_t(p)].constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(item, 5, prices[size_t(p)]);
                if (costs[size_t(p)])
                    sqlite3_bind_int64(item, 6, *costs[size_t(p)]);
                else
                    sqlite3_bind_null(item, 6);
                sqlite3_bind_int(item, 7, quantity);
                check(sqlite3_step(item), db);
                sqlite3_reset(item);
            }
            // One sale in five gets a tenth off, rounded down to a multiple of 500 by the integer
            // divisions: 47,000 gives 4,700, then 9, then 4,500, and so a total of 42,500.
            const qint64 discount = pick(5) == 0 ? subtotal / 10 / 500 * 500 : 0;
            const qint64 total = subtotal - discount;
            const int seller = pick(6);
            sqlite3_bind_text(sale, 1, id, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(sale, 2, at.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(sale, 3, total);
            sqlite3_bind_int64(sale, 4, discount);
            sqlite3_bind_text(sale, 5, pick(10) < 7 ? "cash" : "non_cash", -1, SQLITE_STATIC);
            sqlite3_bind_int64(sale, 6, total);
            sqlite3_bind_text(sale, 7, pick(5) == 0 ? "takeaway" : "dine_in", -1, SQLITE_STATIC);
            // The share of an 11 % tax already contained in the total, rounded down: 42,500 gives
            // 4,211.
            sqlite3_bind_int64(sale, 8, total * 11 / 111);
            const QByteArray staffId = QByteArray("staff-") + QByteArray::number(seller);
            // Sellers 0 to 4 have a staff id; the sixth, "Pemilik", is stored with a name but a
            // null id.
            if (seller < 5)
                sqlite3_bind_text(sale, 9, staffId.constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(sale, 9);
            sqlite3_bind_text(sale, 10, staffNames[seller], -1, SQLITE_STATIC);
            check(sqlite3_step(sale), db);
            sqlite3_reset(sale);
            // One sale in fifty is voided, at the moment of the sale itself. The sale and its
            // lines stay in place, so a query has to look at sale_voids to leave it out.
            if (pick(50) == 0) {
                const QByteArray voidId = QByteArray("void:") + id;
                sqlite3_bind_text(voidRow, 1, voidId.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(voidRow, 2, id, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(voidRow, 3, at.constData(), -1, SQLITE_TRANSIENT);
                check(sqlite3_step(voidRow), db);
                sqlite3_reset(voidRow);
            }
        }
        sqlite3_finalize(sale);
        sqlite3_finalize(item);
        sqlite3_finalize(voidRow);
        const QByteArray version = "PRAGMA user_version = " + QByteArray::number(PosDatabase::schemaVersion);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        check(sqlite3_exec(db, version.constData(), nullptr, nullptr, nullptr), db);
        // Stores statistics about the filled tables in the file, which SQLite's planner uses on
        // later connections. It has to follow the inserts to describe the final data.
        check(sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr), db);
        // Closing succeeds only because the statements were finalized above. The rename comes
        // last, so path() does not find the store before it is complete.
        sqlite3_close(db);
        if (!QFile::rename(partial, file))
            throw std::runtime_error("Cannot place the benchmark store");
    }
};

} // namespace varnoq::bench
