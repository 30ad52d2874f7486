// The catalogue tab at 100,000 products, and a product's detail:
// - SearchKeystroke: one keystroke of search with each stock filter and
//   sort, from the text change to the rows the list shows (the controller's
//   part of the frame);
// - SearchKeystrokeToFrame: the same keystroke in the catalogue screen in an
//   offscreen window, to the end of the window's next polish, sync and
//   frame (target one 60 Hz frame, 16.7 ms);
// - ProductListDelivered: a new products value reaching the screen on the UI
//   thread, after a sale (the index is shared) and after a product edit (a
//   new index), and to the next frame; ProductOrdersOnWorker: what the store worker adds to each
//   value for the stock and price orders;
// - DetailFirstFrame: a menu item's detail with 10,000 stock movements and
//   the 30-day sales chart, from creating the pane to the first frame that
//   shows its summary, chart and history.
//
//   build/<dir>/bench/Catalog_bench
#include "GuiBench.h"
#include "core/Clock.h"
#include "data/db/PosDao.h"
#include "data/db/ProductList.h"
#include "data/db/ProductOrders.h"
#include "data/db/ReportingDao.h"
#include "data/db/engine/Connection.h"
#include "data/db/engine/LiveQuery.h"
#include "data/db/schema/PosDatabase.h"
#include "data/db/schema/ProductsTable.h"
#include "features/catalog/CatalogHost.h"
#include "features/catalog/CatalogLists.h"
#include "features/catalog/CatalogScreenController.h"
#include "features/catalog/ProductDetailController.h"
#include "features/catalog/ProductHistoryController.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

Q_IMPORT_QML_PLUGIN(Varnoq_UiPlugin)

using namespace varnoq;

namespace {

using bench::spinUntil;
using bench::wait;

constexpr int kProducts = 100'000;
constexpr int kMovements = 10'000;

std::shared_ptr<const AppLocalizations> strings()
{
    static const auto table = lookupAppLocalizations(QStringLiteral("id"));
    return table;
}

class IdleHost : public CatalogHost
{
public:
    QFuture<bool> requireCashierAccess(CashierPermission) override { return QtFuture::makeReadyFuture(true); }
    void triggerSync() override {}
    void openPage(const QString&) override {}
    QString pickPictureFile() override { return QString(); }
};

const std::vector<StockedProduct>& products()
{
    static const std::vector<StockedProduct> list = [] {
        static const char* words[] = {"Beras", "Gula", "Kopi", "Teh", "Sabun", "Minyak", "Susu", "Roti", "Mie", "Garam"};
        std::mt19937 rng(7);
        std::vector<StockedProduct> out;
        out.reserve(kProducts);
        for (int i = 0; i < kProducts; ++i) {
            ProductRow row;
            row.id = QStringLiteral("p%1").arg(i);
            row.name = QStringLiteral("%1 %2 %3").arg(QLatin1String(words[i % 10])).arg(i).arg(QLatin1String(words[(i / 10) % 10]));
            row.barcode = QStringLiteral("899%1").arg(i, 7, 10, QLatin1Char('0'));
            row.price = 1000 + qint64(rng() % 200) * 500;
            row.active = i % 17 != 0;
            row.categoryId = QStringLiteral("c%1").arg(i % 12);
            out.emplace_back(row, qint64(rng() % 60) - 5, true, std::nullopt);
        }
        std::sort(out.begin(), out.end(), [](const StockedProduct& a, const StockedProduct& b) {
            return a.product().name.compare(b.product().name, Qt::CaseInsensitive) < 0;
        });
        return out;
    }();
    return list;
}

// The value as the store worker sends it: with its index and orders.
const ProductList& productList()
{
    static const ProductList list(products());
    return list;
}

std::vector<CategoryRow> categories()
{
    std::vector<CategoryRow> out;
    for (int i = 0; i < 12; ++i) {
        CategoryRow c;
        c.id = QStringLiteral("c%1").arg(i);
        c.name = QStringLiteral("Kategori %1").arg(i);
        c.sortOrder = (i + 1) * 10;
        c.active = true;
        out.push_back(c);
    }
    return out;
}

const QStringList kTexts{QStringLiteral("k"), QStringLiteral("ko"), QStringLiteral("kop"), QStringLiteral("kopi"),
                         QStringLiteral("kopi 1"), QStringLiteral("kopi 12")};

// The screen holds a store for its writes; the keystrokes never reach it.
PosDao emptyStore()
{
    static QTemporaryDir folder;
    static const PosDatabase store(Database::open(folder.filePath(QStringLiteral("catalog.db"))));
    return PosDao(store);
}

// One keystroke: the query grows by one character, the rows follow.
void BM_SearchKeystroke(benchmark::State& state)
{
    bench::ensureGuiApplication("Catalog_bench");
    IdleHost host;
    CatalogScreenController screen(emptyStore(), &host, strings(), nullptr);
    screen.setCategories(categories());
    screen.setProducts(productList());
    screen.setStockFilterIndex(int(state.range(0)));
    screen.setStockSortIndex(int(state.range(1)));
    int i = 0;
    for (auto _ : state) {
        screen.setSearchText(kTexts[i % kTexts.size()]);
        benchmark::DoNotOptimize(screen.rowsModel().count());
        ++i;
    }
    state.SetLabel(QStringLiteral("filter %1 sort %2").arg(state.range(0)).arg(state.range(1)).toStdString());
}
BENCHMARK(BM_SearchKeystroke)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

} // namespace

// The catalogue's controller factory as the QML asks it, over fixed values
// (keystrokes) or a store (the detail).
class BenchCatalog : public QObject
{
    Q_OBJECT

public:
    PosDao dao = emptyStore();
    std::optional<ReportingDao> reporting;
    std::shared_ptr<const Clock> clock; // the wall clock
    std::shared_ptr<const std::vector<StockedProduct>> detailProducts;
    std::vector<CategoryRow> rows = categories();
    IdleHost host;
    CatalogScreenController* screen = nullptr;

    Q_INVOKABLE QObject* createScreen(QObject* owner)
    {
        screen = new CatalogScreenController(dao, &host, strings(), nullptr, owner);
        screen->setCategories(rows);
        screen->setProducts(productList());
        return screen;
    }
    Q_INVOKABLE QObject* createDetail(QObject* owner, const QString& productId)
    {
        auto* detail = new ProductDetailController(dao, *reporting, &host, strings(), clock, productId, owner);
        detail->setFnb(true);
        detail->setCanViewProfit(true);
        detail->setCategories({});
        detail->setProducts(detailProducts);
        return detail;
    }
    Q_INVOKABLE QObject* createHistory(QObject* owner, const QString& productId, bool pane)
    {
        return new ProductHistoryController(dao, strings(), productId, true,
                                            pane ? -1 : ProductHistoryController::sectionLimit, owner);
    }
    Q_INVOKABLE QObject* createAdjust(QObject*, const QString&) { return nullptr; }
    Q_INVOKABLE QObject* createForm(QObject*, const QString&) { return nullptr; }
    Q_INVOKABLE QObject* createWizard(QObject*, const QVariantMap&) { return nullptr; }
    Q_INVOKABLE QObject* createCategoryManager(QObject*, bool) { return nullptr; }
};

// The shell as the catalogue's QML sees it: no pages.
class BenchShell : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QUrl screenUrl(const QString&) const { return QUrl(); }
    Q_INVOKABLE QObject* createController(const QString&, QObject*) { return nullptr; }
};

namespace {

struct Window {
    Window()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.rootContext()->setContextProperty(QStringLiteral("shell"), &shell);
        engine.rootContext()->setContextProperty(QStringLiteral("benchCatalog"), &catalog);
        window.resize(1280, 720);
        window.show();
    }
    // The catalogue screen, or none (the benchmark then skips with the reason).
    std::unique_ptr<QQuickItem> loadScreen(benchmark::State& state)
    {
        std::unique_ptr<QQuickItem> item(load("CatalogScreen { catalog: benchCatalog }"));
        if (!item || !catalog.screen) {
            state.SkipWithError("no screen");
            return nullptr;
        }
        return item;
    }
    QQuickItem* load(const char* qml)
    {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport \"qrc:/varnoq/features/catalog/qml\"\n") + qml,
                          QUrl(QStringLiteral("qrc:/bench/Catalog.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(1280, 720));
        return item;
    }
    // Draws a frame now and waits for it (polish, sync, render, swap).
    void frame()
    {
        bool swapped = false;
        auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
        window.update();
        spinUntil([&] { return swapped; });
        QObject::disconnect(c);
    }

    BenchShell shell;
    BenchCatalog catalog;
    QQmlEngine engine;
    QQuickWindow window;
};

// One keystroke in the screen, to the end of the next frame.
void BM_SearchKeystrokeToFrame(benchmark::State& state)
{
    bench::ensureGuiApplication("Catalog_bench");
    Window w;
    const auto item = w.loadScreen(state);
    if (!item)
        return;
    CatalogScreenController& screen = *w.catalog.screen;
    screen.setStockFilterIndex(int(state.range(0)));
    screen.setStockSortIndex(int(state.range(1)));
    w.frame();
    w.frame();
    // A frame with nothing changed: what drawing the window costs by itself.
    QElapsedTimer idle;
    idle.start();
    for (int k = 0; k < 5; ++k)
        w.frame();
    const double idleMs = double(idle.nsecsElapsed()) / 1e6 / 5;
    int i = 0;
    double controllerMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        screen.setSearchText(kTexts[i % kTexts.size()]);
        controllerMs += double(timer.nsecsElapsed()) / 1e6;
        w.frame();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        ++i;
    }
    state.counters["idle_frame_ms"] = idleMs;
    state.counters["controller_ms"] = controllerMs / double(state.iterations());
    state.SetLabel(QStringLiteral("filter %1 sort %2").arg(state.range(0)).arg(state.range(1)).toStdString());
}
BENCHMARK(BM_SearchKeystrokeToFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24);

// A new products value reaches the screen. Arg 0: after a sale (stock moved,
// the index is shared); 1: after a product edit (a new index).
void BM_ProductListDelivered(benchmark::State& state)
{
    bench::ensureGuiApplication("Catalog_bench");
    IdleHost host;
    CatalogScreenController screen(emptyStore(), &host, strings(), nullptr);
    screen.setCategories(categories());
    screen.setProducts(productList());
    // The values as the worker makes them, ready before the clock starts.
    std::vector<ProductList> values;
    for (int v = 0; v < 2; ++v) {
        std::vector<StockedProduct> moved = products();
        StockedProduct& p = moved[size_t(1000 + v)];
        p = StockedProduct(p.product(), p.stock() - 1, p.tracked(), p.lastOpnameAt());
        auto shared = std::make_shared<const std::vector<StockedProduct>>(std::move(moved));
        values.push_back(state.range(0) == 0 ? ProductList(shared, productList().sharedIndex())
                                             : ProductList(shared, std::make_shared<const ProductSearchIndex>(*shared)));
    }
    int i = 0;
    for (auto _ : state) {
        screen.setProducts(values[size_t(i % 2)]);
        benchmark::DoNotOptimize(screen.rowsModel().count());
        ++i;
    }
    state.SetLabel(state.range(0) == 0 ? "after a sale" : "after a product edit");
}
BENCHMARK(BM_ProductListDelivered)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same in the screen, to the end of the next frame (the rows drawn are
// refilled, the counts and chips follow).
void BM_ProductListDeliveredToFrame(benchmark::State& state)
{
    bench::ensureGuiApplication("Catalog_bench");
    Window w;
    const auto item = w.loadScreen(state);
    if (!item)
        return;
    std::vector<ProductList> values;
    for (int v = 0; v < 2; ++v) {
        std::vector<StockedProduct> moved = products();
        StockedProduct& p = moved[size_t(v)];
        p = StockedProduct(p.product(), p.stock() - 1, p.tracked(), p.lastOpnameAt());
        values.emplace_back(std::make_shared<const std::vector<StockedProduct>>(std::move(moved)),
                            productList().sharedIndex());
    }
    w.frame();
    w.frame();
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        w.catalog.screen->setProducts(values[size_t(i % 2)]);
        w.frame();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        ++i;
    }
    state.SetLabel("after a sale");
}
BENCHMARK(BM_ProductListDeliveredToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(24);

// What the store worker adds to each products value: the two orders.
void BM_ProductOrdersOnWorker(benchmark::State& state)
{
    const ProductList& list = productList();
    for (auto _ : state) {
        ProductOrders orders(list.items(), list.index());
        benchmark::DoNotOptimize(orders.byStock().data());
    }
}
BENCHMARK(BM_ProductOrdersOnWorker)->Unit(benchmark::kMillisecond);

// A store with one menu item: 10,000 stock movements, of which 60 sales
// spread over the last 30 days (one voided).
struct DetailStore {
    DetailStore()
        : db(Database::open(dir.filePath(QStringLiteral("detail.db")))), dao(db)
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        db.run([now](Connection& c) {
              c.insert(ProductsTable(),
                       ProductsCompanion::insert(QStringLiteral("m1"), QStringLiteral("Es Kopi Susu Gula Aren"), 18000,
                                                 QStringLiteral("0000000000001-00000-00000000"))
                           .withTracked(true));
              c.execute(QStringLiteral("BEGIN"), {});
              for (int i = 0; i < kMovements - 60; ++i) {
                  const QString at = now.addSecs(-qint64(i) * 600).toString(Qt::ISODateWithMs);
                  c.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
                                           " VALUES (?, 'm1', ?, ?, ?)"),
                            {QStringLiteral("mv%1").arg(i), qint64(i % 7 == 0 ? 40 : -1),
                             i % 7 == 0 ? QStringLiteral("incoming") : QStringLiteral("adjustment"), at});
              }
              c.execute(QStringLiteral("COMMIT"), {});
          })
            .waitForFinished();
        QString last;
        for (int i = 0; i < 60; ++i)
            last = wait(dao.checkout(0, {CartLine("m1", "Es Kopi Susu Gula Aren", 18000, 1 + i % 3)}, "cash",
                                     54000, std::nullopt, "Pemilik"));
        wait(dao.voidSale(last, QStringLiteral("Salah input")));
        auto live = dao.watchProductList();
        spinUntil([&] { return live->value().has_value(); });
        products = live->value()->shared();
    }
    ~DetailStore() { db.close().waitForFinished(); }

    QTemporaryDir dir;
    PosDatabase db;
    PosDao dao;
    std::shared_ptr<const std::vector<StockedProduct>> products;
};

void BM_DetailFirstFrame(benchmark::State& state)
{
    bench::ensureGuiApplication("Catalog_bench");
    DetailStore store;
    Window w;
    w.catalog.dao = store.dao;
    w.catalog.reporting.emplace(store.db);
    w.catalog.detailProducts = store.products;
    w.frame();
    double createMs = 0;
    double dataMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QQuickItem* item = w.load("ProductDetailPane { catalog: benchCatalog; productId: \"m1\" }");
        if (!item) {
            state.SkipWithError("no detail");
            return;
        }
        createMs += double(timer.nsecsElapsed()) / 1e6;
        // Full: the summary, the chart's sales and the history section's
        // entries are in.
        const auto full = [&] {
            auto* detail = item->property("c").value<ProductDetailController*>();
            if (!detail || !detail->found() || detail->salesWaiting())
                return false;
            const auto histories = item->findChildren<ProductHistoryController*>();
            if (histories.isEmpty())
                return false;
            for (const ProductHistoryController* h : histories) {
                if (h->loading())
                    return false;
            }
            return true;
        };
        spinUntil([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            return full();
        });
        dataMs += double(timer.nsecsElapsed()) / 1e6;
        w.frame();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        delete item;
        w.frame();
    }
    // Creating the pane's items, and until the store's answers are in.
    state.counters["create_ms"] = createMs / double(state.iterations());
    state.counters["data_in_ms"] = dataMs / double(state.iterations());
}
BENCHMARK(BM_DetailFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

#include "Catalog_bench.moc"
