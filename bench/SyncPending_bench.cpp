// What every sync exchange reads before it sends: the pending rows as push
// items (dirtyPushItems) and the count of rows still waiting
// (pendingPushCount), on a store of 200,000 synced sales (600,000 lines and
// their movements) with 100 sales still pending.
#include "BenchSalesStore.h"
#include "data/db/PosDao.h"
#include "data/db/SyncDao.h"
#include "data/db/engine/Connection.h"
#include "data/db/engine/Database.h"
#include "data/sync/wire/PushItem.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace varnoq {
namespace {

// Seeds the store once and hands out the two objects the benchmark reads through. The members
// depend on their order: db opens a file inside dir and dao and sync are built on db, so on
// destruction they go before db, and db before the folder is removed.
struct PendingStore {
    QTemporaryDir dir;
    PosDatabase db { Database::open(dir.filePath("pending.db")) };
    PosDao dao { db, {}, QStringLiteral("bench-till") };
    SyncDao sync { db };

    PendingStore()
    {
        dao.ensureLocalIdentity().waitForFinished();
        db.transaction([](Connection& c) {
            // The benchmark expects exactly 100 waiting rows, so the profile must not be counted
            // among them.
            c.execute("UPDATE store_profile SET synced = 1");
            // The last column is the comparison itself: sales 1 to 200000 get synced = 1, and
            // 200001 to 200100 get 0.
            c.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200100) "
                      "INSERT INTO sales (id, created_at, total, method, paid, staff_name, synced) "
                      "SELECT printf('s%06d', i), '2024-06-01T10:00:00.000Z', 15000, 'cash', 15000, 'Ani', "
                      "i <= 200000 FROM n");
            // Each sale is crossed with the line numbers 0, 1 and 2, so 200,100 sales give 600,300
            // lines.
            c.execute("INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity) "
                      "SELECT s.id, l.n, 'p' || l.n, 'Barang', 5000, 1 FROM sales s, "
                      "(SELECT 0 AS n UNION ALL SELECT 1 UNION ALL SELECT 2) l");
            // Ids such as sale:s000001:p0 stay unique because a sale holds each product once. All
            // movements are marked synced, even those of pending sales, so that only the sales
            // wait.
            c.execute("INSERT INTO stock_movements (id, product_id, quantity, reason, sale_id, at, synced) "
                      "SELECT 'sale:' || sale_id || ':' || product_id, product_id, -1, 'sale', sale_id, "
                      "'2024-06-01T10:00:00.000Z', 1 FROM sale_items");
        }).waitForFinished();
    }
    ~PendingStore() { db.close().waitForFinished(); }
};

void BM_PendingRowsOfOneExchange(benchmark::State& state)
{
    bench::ensureApplication("SyncPending_bench");
    // Static, so the slow seeding runs once and stays outside the timed loop.
    static PendingStore store;
    for (auto _ : state) {
        auto items = store.sync.dirtyPushItems().result();
        auto waiting = store.dao.pendingPushCount().result();
        benchmark::DoNotOptimize(items);
        benchmark::DoNotOptimize(waiting);
        if (items.size() != 100 || waiting != 100)
            state.SkipWithError("unexpected pending rows");
    }
}
BENCHMARK(BM_PendingRowsOfOneExchange)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varnoq
