// The checkout's product search at 100,000 products in 40 categories:
// - each step of queries typed one character at a time (1 to 12 characters,
//   common and rare words) and pasted whole, from the text change to the
//   rows of the "Semua" page (filter, narrowing, page rebuild; no window);
// - the same queries on plain sqlite3 over a copy of the rows (an FTS5
//   trigram table, a LIKE scan below three characters), checked to give the
//   same product ids in the same order; the own/sqlite ratio summed over
//   every typed step, and the worst single step's ratio with its text;
// - the UI-thread cost of a new products value after a sale (stock only: a
//   new list sharing the index the store worker made);
// - the worker's cost of making the index.
//
//   build/<dir>/bench/CheckoutSearch_bench
#include "EventLoop.h"
#include "data/db/StockedProduct.h"
#include "features/catalog/CatalogueFilter.h"
#include "features/checkout/CheckoutCatalogue.h"
#include "features/checkout/ProductPageModel.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace varnoq;

namespace {

constexpr int kProducts = 100'000;
constexpr int kCategories = 40;

std::vector<CategoryRow> makeCategories()
{
    std::vector<CategoryRow> rows;
    for (int i = 0; i < kCategories; ++i) {
        CategoryRow row;
        row.id = QStringLiteral("c%1").arg(i);
        row.name = QStringLiteral("Kategori %1").arg(i);
        row.sortOrder = i * 10;
        row.active = true;
        rows.push_back(row);
    }
    return rows;
}

std::vector<StockedProduct> makeProducts()
{
    const QStringList brands{"Indomie", "Aqua", "Sosro", "Ultra", "Kapal Api", "ABC", "Sedaap", "Bimoli",
                             "Rinso", "Lifebuoy", "Pepsodent", "Gulaku", "Roma", "Khong Guan", "Teh Pucuk"};
    const QStringList kinds{"Goreng", "Kuah", "Susu", "Kopi", "Teh", "Sabun", "Minyak", "Biskuit", "Sirup",
                            "Kecap", "Saus", "Beras", "Gula", "Tepung", "Sampo", "Deterjen", "Permen", "Roti"};
    const QStringList sizes{"250 ml", "600 ml", "1 L", "85 g", "200 g", "1 kg", "5 kg", "isi 10", "sachet"};
    std::mt19937 random(42);
    std::vector<StockedProduct> products;
    products.reserve(kProducts);
    for (int i = 0; i < kProducts; ++i) {
        ProductRow row;
        row.id = QStringLiteral("p%1").arg(i);
        row.name = brands[random() % brands.size()] + QLatin1Char(' ') + kinds[random() % kinds.size()] + QLatin1Char(' ')
            + sizes[random() % sizes.size()] + QStringLiteral(" #%1").arg(i);
        row.barcode = QStringLiteral("899%1").arg(1000000 + i, 10, 10, QLatin1Char('0'));
        row.price = 1000 + qint64(random() % 100) * 500;
        row.categoryId = QStringLiteral("c%1").arg(random() % kCategories);
        row.active = true;
        row.tracked = true;
        products.emplace_back(row, qint64(random() % 50), true, std::nullopt);
    }
    std::sort(products.begin(), products.end(), [](const StockedProduct& a, const StockedProduct& b) {
        return QString::compare(a.product().name, b.product().name, Qt::CaseInsensitive) < 0;
    });
    return products;
}

// Plain sqlite3 over a copy of the rows.
class RawStore
{
public:
    explicit RawStore(const std::vector<StockedProduct>& products)
    {
        sqlite3_open(":memory:", &_db);
        exec("CREATE TABLE products (pos INTEGER PRIMARY KEY, id TEXT, name TEXT, barcode TEXT)");
        exec("CREATE VIRTUAL TABLE search USING fts5(name, barcode, tokenize='trigram')");
        exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(_db, "INSERT INTO products VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
        sqlite3_stmt* fts = nullptr;
        sqlite3_prepare_v2(_db, "INSERT INTO search (rowid, name, barcode) VALUES (?, ?, ?)", -1, &fts, nullptr);
        for (size_t i = 0; i < products.size(); ++i) {
            const ProductRow& row = products[i].product();
            const QByteArray id = row.id.toUtf8();
            const QByteArray name = row.name.toUtf8();
            const QByteArray barcode = row.barcode.value_or(QString()).toUtf8();
            sqlite3_bind_int64(insert, 1, qint64(i));
            sqlite3_bind_text(insert, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, barcode.constData(), int(barcode.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            sqlite3_bind_int64(fts, 1, qint64(i));
            sqlite3_bind_text(fts, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(fts, 3, barcode.constData(), int(barcode.size()), SQLITE_TRANSIENT);
            sqlite3_step(fts);
            sqlite3_reset(fts);
        }
        sqlite3_finalize(insert);
        sqlite3_finalize(fts);
        exec("COMMIT");
    }
    ~RawStore() { sqlite3_close(_db); }

    // Product positions in list order.
    std::vector<int> search(const QString& folded)
    {
        std::vector<int> positions;
        const QByteArray q = folded.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (q.isEmpty()) {
            sqlite3_prepare_v2(_db, "SELECT pos FROM products ORDER BY pos", -1, &stmt, nullptr);
        } else if (folded.size() < 3) {
            sqlite3_prepare_v2(_db,
                               "SELECT pos FROM products WHERE instr(lower(name), ?1) > 0 OR instr(lower(barcode), ?1) > 0"
                               " ORDER BY pos",
                               -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, q.constData(), int(q.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_prepare_v2(_db, "SELECT rowid FROM search WHERE search MATCH ?1 ORDER BY rowid", -1, &stmt, nullptr);
            QByteArray quoted = q;
            const QByteArray phrase = "\"" + quoted.replace('"', "\"\"") + "\"";
            sqlite3_bind_text(stmt, 1, phrase.constData(), int(phrase.size()), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(stmt) == SQLITE_ROW)
            positions.push_back(sqlite3_column_int(stmt, 0));
        sqlite3_finalize(stmt);
        return positions;
    }

private:
    void exec(const char* sql) { sqlite3_exec(_db, sql, nullptr, nullptr, nullptr); }
    sqlite3* _db = nullptr;
};

struct Fixture {
    Fixture()
    {
        bench::ensureCoreApplication("CheckoutSearch_bench");
        products = makeProducts();
        categories = makeCategories();
        // The store worker makes the list with its index.
        list = ProductList(products);
        catalogue.setCategories(categories);
        catalogue.setProducts(AsyncValue<ProductList>::data(list));
        page = qobject_cast<ProductPageModel*>(catalogue.pageModel(QVariant(), nullptr));
    }
    std::vector<StockedProduct> products;
    std::vector<CategoryRow> categories;
    ProductList list;
    CheckoutCatalogue catalogue{lookupAppLocalizations(QStringLiteral("id"))};
    ProductPageModel* page = nullptr;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

const QStringList kQueries{QStringLiteral("indomie goreng"), QStringLiteral("kapal api kop"),
                           QStringLiteral("8990001234"), QStringLiteral("#99999"), QStringLiteral("zzqx")};

// Arg 0: retail (list order, checked against sqlite); 1: food and beverage
// (menu order, the ids checked as a set).
void BM_TypedQueries(benchmark::State& state)
{
    Fixture& f = fixture();
    const bool fnb = state.range(0) == 1;
    f.catalogue.setFnb(fnb);
    RawStore raw(f.products);
    std::vector<double> steps;
    double rawTotal = 0;
    double ownTotal = 0;
    // The typed step whose own time is the most times sqlite's.
    double worstRatio = 0;
    double worstOwn = 0;
    double worstRaw = 0;
    QString worstText;
    bool same = true;
    for (auto _ : state) {
        for (const QString& query : kQueries) {
            f.catalogue.setQuery(QString());
            for (int n = 1; n <= std::min<int>(12, int(query.size())); ++n) {
                const QString text = query.left(n);
                QElapsedTimer t;
                t.start();
                f.catalogue.setQuery(text);
                // The rows a view would build first.
                for (int r = 0; r < std::min(20, f.page->rowCount()); ++r)
                    benchmark::DoNotOptimize(f.page->data(f.page->index(r), ProductPageModel::NameRole));
                const double ms = double(t.nsecsElapsed()) / 1e6;
                steps.push_back(ms);
                ownTotal += ms;
                QElapsedTimer r;
                r.start();
                const std::vector<int> rawIds = raw.search(text.trimmed().toLower());
                const double rawMs = double(r.nsecsElapsed()) / 1e6;
                rawTotal += rawMs;
                if (rawMs > 0 && ms / rawMs > worstRatio) {
                    worstRatio = ms / rawMs;
                    worstOwn = ms;
                    worstRaw = rawMs;
                    worstText = text;
                }
                std::vector<int> shown = f.page->shown();
                if (fnb)
                    std::sort(shown.begin(), shown.end());
                if (rawIds != shown)
                    same = false;
            }
            // Pasted whole.
            f.catalogue.setQuery(QString());
            QElapsedTimer t;
            t.start();
            f.catalogue.setQuery(query);
            steps.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(steps.begin(), steps.end());
    state.counters["worst_ms"] = steps.back();
    state.counters["median_ms"] = steps[steps.size() / 2];
    state.counters["ratio_to_sqlite"] = rawTotal > 0 ? ownTotal / rawTotal : 0;
    state.counters["worst_step_ratio"] = worstRatio;
    state.counters["same_ids"] = same ? 1 : 0;
    f.catalogue.setFnb(false);
    std::printf("%s typed/pasted steps: worst %.2f ms, median %.2f ms; own/sqlite %.2f summed, worst step %.2f"
                " (\"%s\": %.3f ms against %.3f ms); same ids: %s\n",
                fnb ? "menu" : "retail", steps.back(), steps[steps.size() / 2], rawTotal > 0 ? ownTotal / rawTotal : 0,
                worstRatio, qPrintable(worstText), worstOwn, worstRaw, same ? "yes" : "NO");
}
BENCHMARK(BM_TypedQueries)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ProductsAfterASale(benchmark::State& state)
{
    Fixture& f = fixture();
    f.catalogue.setQuery(QString());
    std::vector<StockedProduct> next = f.products;
    // The worker keeps the last lists it sent, so the UI thread only drops
    // references.
    std::vector<ProductList> kept{f.list};
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 5; ++i)
            next[size_t(i)] = StockedProduct(next[size_t(i)].product(), next[size_t(i)].stock() - 1, true, std::nullopt);
        // A sale moves stock only: a new list sharing the index.
        const ProductList sold(std::make_shared<const std::vector<StockedProduct>>(next), f.list.sharedIndex());
        kept.push_back(sold);
        const auto value = AsyncValue<ProductList>::data(sold);
        state.ResumeTiming();
        f.catalogue.setProducts(value);
    }
}
BENCHMARK(BM_ProductsAfterASale)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_IndexBuild(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProductSearchIndex(f.products).size());
}
BENCHMARK(BM_IndexBuild)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
