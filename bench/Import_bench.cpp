// A catalogue import of 2,000 rows into a store of 20,000 products: the
// classification (context from the catalogue's products, then every row)
// and PosDao::importCatalogueFile, against the same rows (products, their
// categories and opening-stock movements) inserted on a plain sqlite3
// connection in one transaction. Each run is undone (untimed) so that every
// iteration starts from the same store.
#include "EventLoop.h"
#include "data/db/PosDao.h"
#include "data/import/ImportParsing.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include "RawStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

using namespace varnoq;
using namespace varnoq::bench;

namespace {

// Sizes of the seeded catalogue and of the imported file. With 20 categories, the 2,000 file rows
// put 100 products into each.
constexpr int kCatalogueSize = 20000;
constexpr int kFileRows = 2000;
constexpr int kCategories = 20;
const QString kStamp = QStringLiteral("1714532400000-00000-0a1b2c3d");
const QString kAt = QStringLiteral("2024-05-01T03:00:00.000Z");

// The catalogue as the screens hold it; written once into both stores.
QList<ProductRow> catalogue()
{
    QList<ProductRow> products;
    products.reserve(kCatalogueSize);
    for (int i = 0; i < kCatalogueSize; ++i) {
        ProductRow p;
        p.id = QStringLiteral("p-%1").arg(i);
        p.name = QStringLiteral("Produk Lama %1").arg(i);
        // Pads the number to ten digits: i = 42 gives 8990000000042. The prefix 899 keeps these
        // barcodes apart from the 777 ones in file(), so no imported row meets an existing
        // barcode.
        p.barcode = QStringLiteral("899%1").arg(i, 10, 10, QLatin1Char('0'));
        p.price = 1000 + i;
        p.tracked = true;
        p.active = true;
        p.imageUploaded = true;
        p.hlc = kStamp;
        products << p;
    }
    return products;
}

// A spreadsheet of new products: name, price, cost, barcode, category, stock.
CsvTable file()
{
    CsvTable table;
    table.headers = {QStringLiteral("Nama"),    QStringLiteral("Harga Jual"), QStringLiteral("Harga Beli"),
                     QStringLiteral("Barcode"), QStringLiteral("Kategori"),   QStringLiteral("Stok")};
    // Row 45 reads: price 5000 + 1125 = 6125, cost 3450, barcode 7770000000045, "Kategori 5",
    // stock 46. The price is text with "Rp" and locale formatting (%L1), so classifying has to
    // parse it. Stock is at least 1, so that each row brings an opening movement, which the
    // benchmark checks later.
    for (int i = 0; i < kFileRows; ++i)
        table.rows << QStringList{QStringLiteral("Barang Baru %1").arg(i),
                                  QStringLiteral("Rp %L1").arg(5000 + i * 25),
                                  QString::number(3000 + i * 10),
                                  QStringLiteral("777%1").arg(i, 10, 10, QLatin1Char('0')),
                                  QStringLiteral("Kategori %1").arg(i % kCategories),
                                  QString::number(1 + i % 50)};
    return table;
}

void seedLayer(const PosDatabase& pos, const QList<ProductRow>& products)
{
    // The list is captured by value, so the body does not depend on the caller's reference; for a
    // QList this shares the data instead of copying it. The wait makes sure the products are
    // stored before anything is timed.
    pos.transaction([products](Connection& c) {
           for (const auto& p : products)
               c.insert(ProductsTable(), ProductsCompanion::insert(p.id, p.name, p.price, p.hlc)
                                             .withBarcode(Field<QString>(p.barcode))
                                             .withTracked(true));
       })
        .waitForFinished();
}

// The import's rows on a plain connection, statements prepared once.
class RawStore
{
public:
    RawStore(const QString& path, const QList<ProductRow>& products)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Uses the layer's own schema list, so both stores have the same tables and whatever else
        // that list creates. It has to run before the statements are prepared, since preparing
        // fails on a missing table.
        for (const auto& entity : PosDatabase::allSchemaEntities())
            sqlite3_exec(_db, entity.createStatement.toUtf8().constData(), nullptr, nullptr, nullptr);
        prepareRaw(_db, &_category, "INSERT INTO categories (id, name, sort_order, active, hlc, synced) VALUES (?, ?, ?, 1, ?, 0)");
        prepareRaw(_db, &_product, "INSERT INTO products (id, name, barcode, price, cost_price, category_id, tracked, hlc, "
                           "synced) VALUES (?, ?, ?, ?, ?, ?, 1, ?, 0)");
        prepareRaw(_db, &_movement, "INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced) "
                            "VALUES (?, ?, ?, 'opening', ?, 0)");
        sqlite3_exec(_db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& p : products) {
            bindRawText(_product, 1, p.id.toUtf8());
            bindRawText(_product, 2, p.name.toUtf8());
            // Dereferenced without a test: the given products must have a barcode, as those from
            // catalogue() do.
            bindRawText(_product, 3, p.barcode->toUtf8());
            sqlite3_bind_int64(_product, 4, p.price);
            // Cost and category stay NULL for the old products; seedLayer leaves them unset too.
            // insert() later binds both parameters to real values on this same statement.
            sqlite3_bind_null(_product, 5);
            sqlite3_bind_null(_product, 6);
            bindRawText(_product, 7, p.hlc.toUtf8());
            stepAndReset(_product);
        }
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~RawStore()
    {
        // Statements go before the connection, because sqlite3_close refuses to close while any of
        // them is left.
        sqlite3_finalize(_category);
        sqlite3_finalize(_product);
        sqlite3_finalize(_movement);
        sqlite3_close(_db);
    }

    // The rows exactly as the import writes them, already classified.
    void insert(const QString& key, const QList<CatalogueImportRow>& rows)
    {
        // Ids begin with the key of the run, for instance "import:0000000000000001:", which is
        // what remove() later searches for.
        const QByteArray prefix = ("import:" + key + ":").toUtf8();
        const QByteArray stamp = kStamp.toUtf8();
        const QByteArray at = kAt.toUtf8();
        sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // Category ids count from 1 while names count from 0: i = 4 is "Kategori 4" with id suffix
        // "category:5" and sort order 50.
        for (int i = 0; i < kCategories; ++i) {
            bindRawText(_category, 1, prefix + "category:" + QByteArray::number(i + 1));
            bindRawText(_category, 2, QStringLiteral("Kategori %1").arg(i).toUtf8());
            sqlite3_bind_int64(_category, 3, (i + 1) * 10);
            bindRawText(_category, 4, stamp);
            stepAndReset(_category);
        }
        for (const auto& row : rows) {
            const QByteArray id = prefix + QByteArray::number(row.index);
            bindRawText(_product, 1, id);
            bindRawText(_product, 2, row.name.toUtf8());
            bindRawText(_product, 3, row.barcode->toUtf8());
            // Price, cost and stock are read without a test, so rows must carry all three. file()
            // fills them in, and the benchmark stops before this call if a row has an issue.
            sqlite3_bind_int64(_product, 4, *row.price);
            sqlite3_bind_int64(_product, 5, *row.cost);
            // Must agree with the numbering of the category loop: index 45 gives 45 % 20 + 1 = 6,
            // the category inserted there with i = 5.
            bindRawText(_product, 6, prefix + "category:" + QByteArray::number(row.index % kCategories + 1));
            bindRawText(_product, 7, stamp);
            stepAndReset(_product);
            bindRawText(_movement, 1, "open:" + id);
            bindRawText(_movement, 2, id);
            sqlite3_bind_int64(_movement, 3, *row.stock);
            bindRawText(_movement, 4, at);
            stepAndReset(_movement);
        }
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    }

    void remove(const QString& key)
    {
        // The pattern matches product ids and category ids of this run alike, while the seeded
        // products, which begin with "p-", stay. The colon before the percent sign ends the key,
        // so a longer key with the same beginning would not match.
        const QByteArray like = ("import:" + key + ":%").toUtf8();
        sqlite3_exec(_db, "BEGIN", nullptr, nullptr, nullptr);
        // Movements go first, then the products they refer to, then the categories those products
        // refer to. Movements are found through product_id because their own ids start with
        // "open:".
        for (const char* sql : {"DELETE FROM stock_movements WHERE product_id LIKE ?",
                                "DELETE FROM products WHERE id LIKE ?", "DELETE FROM categories WHERE id LIKE ?"}) {
            sqlite3_stmt* stmt = nullptr;
            prepareRaw(_db, &stmt, sql);
            bindRawText(stmt, 1, like);
            stepAndReset(stmt);
            sqlite3_finalize(stmt);
        }
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _category = nullptr;
    sqlite3_stmt* _product = nullptr;
    sqlite3_stmt* _movement = nullptr;
};

// context_ms: ImportContext::of over the 20,000 products (done once when
// the file is picked); classify_ms: the preview of the 2,000 rows;
// import_ms: PosDao::importCatalogueFile; raw_ms: the same rows on a plain
// connection. ratio = (classify + import) / raw; ratio_with_context also
// counts the context.
void BM_ImportCatalogue(benchmark::State& state)
{
    bench::ensureCoreApplication("Import_bench");
    const bool onDisk = state.range(0) != 0;
    // Declared before the two stores and therefore destroyed after them, so the folder is deleted
    // once nothing has its files open.
    QTemporaryDir dir;
    const QList<ProductRow> products = catalogue();
    const CsvTable table = file();
    const ImportMapping mapping = guessMapping(table.headers);
    std::set<ImportField> fields;
    // Collects the fields the header guess has assigned to a column; the import is told to handle
    // these.
    for (const auto& [field, column] : mapping.columns())
        fields.insert(field);

    // Each connection to ":memory:" has a private database, so the layer and the raw store stay
    // separate without files as well.
    PosDatabase pos(Database::open(onDisk ? dir.filePath(QStringLiteral("layer.db")) : QStringLiteral(":memory:")));
    seedLayer(pos, products);
    const PosDao dao(pos, {}, QStringLiteral("bench-till"));
    RawStore raw(onDisk ? dir.filePath(QStringLiteral("raw.db")) : QStringLiteral(":memory:"), products);

    qint64 n = 0;
    std::chrono::nanoseconds contextTime{0}, classifyTime{0}, importTime{0}, rawTime{0};
    for (auto _ : state) {
        // A new key for each iteration, as 16 hexadecimal digits: the tenth is 000000000000000a.
        // The same counter later divides the summed times.
        const QString key = QStringLiteral("%1").arg(++n, 16, 16, QLatin1Char('0'));
        const auto t0 = std::chrono::steady_clock::now();
        const ImportContext context = ImportContext::of(products, false);
        const auto tc = std::chrono::steady_clock::now();
        const ImportPreview preview = buildImportPreview(context, mapping, table);
        const auto t1 = std::chrono::steady_clock::now();
        // A row with an issue could lack values that the raw insert dereferences. After
        // SkipWithError the loop has to be left, hence the break.
        if (std::any_of(preview.rows.cbegin(), preview.rows.cend(), [](const auto& row) { return row.issue.has_value(); })) {
            state.SkipWithError("a row of the file was not classified as new");
            break;
        }
        const ImportResult result = dao.importCatalogueFile(key, true, fields, preview.rows, false).result();
        const auto t2 = std::chrono::steady_clock::now();
        raw.insert(key, preview.rows);
        const auto t3 = std::chrono::steady_clock::now();
        contextTime += tc - t0;
        classifyTime += t1 - tc;
        importTime += t2 - t1;
        rawTime += t3 - t2;

        // A partial import would be compared with a full raw insert, which makes the ratio
        // meaningless, so the run ends with an error instead.
        if (result.added != kFileRows || result.openingStockRows != kFileRows) {
            state.SkipWithError("the import did not add every row");
            break;
        }
        // Both removals come after t3 and stay out of the four sums, though the library's own
        // iteration time includes them.
        dao.undoCatalogueImport(key).waitForFinished();
        raw.remove(key);
    }
    // Captures n by value, so it has to be defined after the loop; before it, the divisor would be
    // 0.
    const auto ms = [n](std::chrono::nanoseconds t) {
        return std::chrono::duration<double, std::milli>(t).count() / double(n);
    };
    state.counters["classify_ms"] = ms(classifyTime);
    state.counters["context_ms"] = ms(contextTime);
    state.counters["import_ms"] = ms(importTime);
    state.counters["raw_ms"] = ms(rawTime);
    // With 10 ms to classify, 50 ms to import and 30 ms raw, this is 2.0; 15 ms of context raise
    // the next ratio to 2.5, and the import alone stands at 1.67.
    state.counters["ratio"] = (ms(classifyTime) + ms(importTime)) / ms(rawTime);
    state.counters["ratio_with_context"] = (ms(contextTime) + ms(classifyTime) + ms(importTime)) / ms(rawTime);
    state.counters["import_ratio"] = ms(importTime) / ms(rawTime);
    pos.close().waitForFinished();
}
// Runs once in memory (0) and once on disk (1), with a fixed 20 iterations each.
BENCHMARK(BM_ImportCatalogue)->Arg(0)->Arg(1)->ArgNames({"on_disk"})->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
