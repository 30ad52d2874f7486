// The checkout screen as the application shows it (the real root and QML in
// an offscreen window, software scene graph) over a store file of 100,000
// products in 40 categories (Release build):
//   SearchStepToSync    - queries typed one key at a time (1 to 12
//                         characters, common and rare) and pasted whole; each
//                         step from the key to the end of the window's next
//                         polish and sync, rasterising left out
//                         (target: one 60 Hz frame, 16.7 ms, worst step)
//   PayToSuccessStage   - a click on "Bayar" (cash, exact amount, a cart of
//                         three lines) until the end of the sync of the first
//                         frame showing the success stage, while the products
//                         live query re-runs on the store worker after a
//                         product was saved (target: 100 ms)
//
// Steps over one frame are printed with where their time went: the filter
// (until the shown page's rows are about to change), the list's new rows,
// the rest of the controller's change, polish and sync. Each sale prints the
// same; the products value of the saved product coming after the success
// frame shows the query was still running.
//
// The window asks for its frames with no idle delay (QT_QPA_UPDATE_IDLE_TIME
// = 0): a frame comes as soon as the event loop is free, so the figures are
// the application's work and not the platform's frame pacing.
//
//   build/<dir>/bench/CheckoutScreen_bench
#include "GuiBench.h"
#include "container/AsyncValue.h"
#include "core/ActiveOperator.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "data/db/PosDao.h"
#include "data/db/ProductDraft.h"
#include "data/db/ProductList.h"
#include "data/db/engine/Connection.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/store/StoreManager.h"
#include "features/checkout/CheckoutCatalogue.h"
#include "features/checkout/CheckoutScreenController.h"
#include "features/checkout/PaymentController.h"
#include "features/shell/AppStartUp.h"
#include "features/shell/ShellRoot.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

Q_IMPORT_QML_PLUGIN(Varnoq_UiPlugin)

using namespace varnoq;

namespace {

constexpr int kProducts = 100'000;
constexpr int kCategories = 40;

void ensureApp()
{
    // Frames are drawn as soon as they are asked for: Qt's default pause
    // before each one would be counted as our work.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    bench::ensureGuiApplication("CheckoutScreen_bench");
}

using bench::spinUntil;
using bench::wait;

void spinFor(int ms)
{
    spinUntil([] { return false; }, ms);
}

// A data folder holding one onboarded retail store of 100,000 products in
// 40 categories: names of brand, kind, variant and size, four in five with a
// barcode, seven in ten tracked with an opening stock. Every thousandth
// product is a rare local one ("... Sidoarjo").
class DataHome
{
public:
    DataHome()
    {
        qputenv("XDG_DATA_HOME", _dir.path().toUtf8());
        SystemDatabase system = SystemDatabase::open();
        StoreManager manager(SystemDao(system), std::make_shared<InMemoryTokenStore>(),
                             StoreFiles::inApplicationSupport());
        StoreSession session = wait(manager.openActive());
        PosDao dao(session.database(), {}, QStringLiteral("bench-till"));
        wait(dao.ensureLocalIdentity());
        wait(dao.ensureProfile());
        const QString categories = QStringLiteral(
            R"(["Mie Instan","Air Mineral","Minuman Ringan","Kopi","Teh","Susu","Biskuit","Makanan Ringan","Permen",)"
            R"("Roti","Beras","Minyak Goreng","Gula","Tepung","Bumbu Dapur","Kecap & Saus","Telur","Makanan Kaleng",)"
            R"("Frozen Food","Es Krim","Sabun Mandi","Sampo","Pasta Gigi","Deterjen","Pewangi","Pembersih Lantai",)"
            R"("Tisu","Popok","Obat Ringan","Vitamin","Rokok","Alat Tulis","Baterai","Lampu","Plastik & Kemasan",)"
            R"("Peralatan Dapur","Makanan Bayi","Makanan Hewan","Kosmetik","Lain-lain"])");
        const QString brands = QStringLiteral(
            R"(["Indomie","Aqua","Sosro","Ultra","Kapal Api","ABC","Sedaap","Bimoli","Rinso","Lifebuoy","Pepsodent",)"
            R"("Gulaku","Roma","Khong Guan","Teh Pucuk","Indofood","Sariwangi","Frisian Flag","Dancow","Chitato",)"
            R"("Qtela","Taro","Oreo","Tango","Beng-Beng","SilverQueen","Good Day","Torabika","Luwak White Koffie",)"
            R"("Le Minerale","Nestle","Sunlight","So Klin","Molto","Downy","Wings","Zwitsal","Sunsilk","Clear","Pantene"])");
        const QString kinds = QStringLiteral(
            R"(["Goreng","Kuah","Susu","Kopi","Teh","Sabun","Minyak","Biskuit","Sirup","Kecap","Saus","Beras","Gula",)"
            R"("Tepung","Sampo","Deterjen","Permen","Roti","Wafer","Keripik","Cokelat","Jus","Krimer","Pasta","Bubuk"])");
        const QString variants = QStringLiteral(
            R"(["Original","Rasa Ayam Bawang","Soto","Rendang","Pedas","Jeruk","Stroberi","Vanila","Cokelat","Melon",)"
            R"("Lemon","Mocca","Keju","Balado","Rumput Laut","Extra","Premium","Lite","Gold","Jumbo"])");
        const QString sizes =
            QStringLiteral(R"(["250 ml","330 ml","600 ml","1 L","1,5 L","85 g","200 g","400 g","1 kg","5 kg","isi 10",)"
                           R"("sachet","renteng","pouch","botol","kaleng","dus"])");
        wait(session.database().transaction([&](Connection& c) {
            const QString hlc = QStringLiteral("0000000000001-00000-00000000");
            c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
                                     "INSERT INTO categories (id, name, sort_order, active, hlc, synced) "
                                     "SELECT printf('cat%02d', i), json_extract(?1, '$[' || i || ']'), i * 10, 1, ?3, 1"
                                     " FROM n"),
                      {categories, qint64(kCategories), hlc});
            // Fixed hashes of the position keep the catalogue the same on
            // every run.
            c.execute(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?6 - 1), "
                    "h(i, a, b, c, d) AS (SELECT i, (i * 2654435761) % 4294967291, (i * 40503 + 12345) % 65521,"
                    " (i * 1103515245 + 12345) % 2147483647, (i * 69069 + 1) % 1000003 FROM n) "
                    "INSERT INTO products (id, name, barcode, price, cost_price, category_id, tracked, hlc, synced) "
                    "SELECT printf('p%06d', i), "
                    " CASE WHEN i % 1000 = 7 THEN 'Kerupuk Udang Sidoarjo ' || (i / 1000) || ' ' ||"
                    "  json_extract(?5, '$[' || (d % json_array_length(?5)) || ']') ELSE "
                    " json_extract(?1, '$[' || (a % json_array_length(?1)) || ']') || ' ' ||"
                    " json_extract(?2, '$[' || (b % json_array_length(?2)) || ']') || ' ' ||"
                    " json_extract(?3, '$[' || (c % json_array_length(?3)) || ']') || ' ' ||"
                    " json_extract(?4, '$[' || (d % json_array_length(?4)) || ']') END, "
                    " CASE WHEN i % 5 = 4 THEN NULL ELSE printf('899%010d', 1000000 + i) END, "
                    " 500 * (2 + c % 200), CASE WHEN i % 3 = 0 THEN NULL ELSE 400 * (2 + c % 200) END, "
                    " printf('cat%02d', (a / 7) % ?7), i % 10 < 7, ?8, 1 FROM h"),
                {brands, kinds, variants, sizes, sizes, qint64(kProducts), qint64(kCategories), hlc});
            c.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced) "
                                     "SELECT 'open:' || id, id, 20 + abs(price) % 480, 'opening', "
                                     "'2024-01-01T00:00:00.000Z', 1 FROM products WHERE tracked = 1"));
        }));
        wait(dao.writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
        // The owner is at the till: no session page over the shell.
        wait(dao.writeMeta(QStringLiteral("activeOperator"),
                           ActiveOperator(std::nullopt, QStringLiteral("Pemilik"),
                                          QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))
                               .encode()));
        wait(session.database().close());
        wait(system.connection()->close());
    }

private:
    QTemporaryDir _dir;
};

DataHome& dataHome()
{
    static DataHome home;
    return home;
}

QQuickItem* shownItem(QQuickItem* from, const QString& name)
{
    if (!from || !from->isVisible())
        return nullptr;
    if (from->objectName() == name)
        return from;
    for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = shownItem(child, name))
            return found;
    }
    return nullptr;
}

// The application in a 1280x720 offscreen window, on its checkout tab with
// the whole catalogue loaded.
struct RunningCheckout {
    QQuickView view;
    std::unique_ptr<AppStartUp> startUp;
    CheckoutScreenController* screen = nullptr;

    RunningCheckout()
    {
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 720);
        AppStartUp::Options options;
        options.prepare = [](Container& c) {
            c.supply(tokenStoreProvider, std::shared_ptr<TokenStore>(std::make_shared<InMemoryTokenStore>()));
        };
        options.tokenStore = std::make_shared<InMemoryTokenStore>();
        startUp = std::make_unique<AppStartUp>(&view, options);
        bool shown = false;
        QObject::connect(startUp.get(), &AppStartUp::rootShown, [&shown] { shown = true; });
        startUp->run();
        view.show();
        view.requestActivate();
        if (!spinUntil([&] { return shown; }))
            throw std::runtime_error("the root never came");
        // The screen's root item holds its controller as `page`.
        spinUntil([&] {
            for (QQuickItem* item = find(QStringLiteral("searchField")); item && !screen; item = item->parentItem())
                screen = qobject_cast<CheckoutScreenController*>(item->property("page").value<QObject*>());
            return screen && screen->catalogue().hasProducts() && int(screen->catalogue().products().size()) == kProducts;
        });
        if (!screen)
            throw std::runtime_error(("no checkout screen; gate: "
                                      + startUp->shellRoot()->gateController().screenName().toStdString()));
        spinFor(500);
    }
    ~RunningCheckout()
    {
        startUp.reset();
        QCoreApplication::processEvents();
    }

    Container& container() { return *startUp->container(); }
    QQuickItem* find(const QString& name) { return shownItem(view.contentItem(), name); }
};

// Times from the start of an action to the end of the sync of the first
// frame for which `ready` holds (checked at the end of each sync), with the
// moments in between: the controller's change, the end of polish, the start
// of sync.
class SyncClock
{
public:
    struct Step {
        double filtered = -1;  // the shown page's rows are about to change
        double rowsMade = -1;  // its list made its new rows
        double changed = -1;   // the controller applied the change
        double polished = -1;  // polish done
        double syncing = -1;   // sync begins
        double synced = -1;    // sync done: the step's figure
    };

    SyncClock(QQuickWindow& window, CheckoutScreenController& screen) : _window(window)
    {
        const auto at = [this](double Step::*field, bool last) {
            return [this, field, last] {
                if (!_running)
                    return;
                if (last && _ready && !_ready())
                    return;
                _step.*field = double(_timer.nsecsElapsed()) / 1e6;
                if (last)
                    _running = false;
            };
        };
        _connections << QObject::connect(&screen, &CheckoutScreenController::changed, &window, [this] {
            if (_running && _step.changed < 0)
                _step.changed = double(_timer.nsecsElapsed()) / 1e6;
        });
        _connections << QObject::connect(&window, &QQuickWindow::afterAnimating, &window,
                                         at(&Step::polished, false), Qt::DirectConnection);
        _connections << QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window,
                                         at(&Step::syncing, false), Qt::DirectConnection);
        _connections << QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window,
                                         at(&Step::synced, true), Qt::DirectConnection);
    }
    // Notes when the rows of a page change (before and after the view
    // made its delegates: called after the view took the model, so that it
    // listens first).
    void watchRows(QAbstractItemModel* model)
    {
        for (const auto& c : _rowConnections)
            QObject::disconnect(c);
        _rowConnections.clear();
        if (!model)
            return;
        _rowConnections << QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, &_window, [this] {
            if (_running && _step.filtered < 0)
                _step.filtered = double(_timer.nsecsElapsed()) / 1e6;
        });
        _rowConnections << QObject::connect(model, &QAbstractItemModel::modelReset, &_window, [this] {
            if (_running && _step.rowsMade < 0)
                _step.rowsMade = double(_timer.nsecsElapsed()) / 1e6;
        });
    }
    ~SyncClock()
    {
        for (const auto& c : _connections + _rowConnections)
            QObject::disconnect(c);
    }

    void start(std::function<bool()> ready = {})
    {
        _ready = std::move(ready);
        _step = Step();
        _running = true;
        _timer.start();
    }
    // Waits for the frame (asking for one); synced is -1 when it never came.
    Step finish(int timeoutMs = 10000)
    {
        _window.update();
        spinUntil([this] { return !_running; }, timeoutMs);
        _running = false;
        return _step;
    }

private:
    QQuickWindow& _window;
    QList<QMetaObject::Connection> _connections;
    QList<QMetaObject::Connection> _rowConnections;
    QElapsedTimer _timer;
    std::function<bool()> _ready;
    bool _running = false;
    Step _step;
};

void printSteps(const char* what, std::vector<double> steps)
{
    std::sort(steps.begin(), steps.end());
    std::printf("%s: %zu steps, worst %.2f ms, median %.2f ms, 90th %.2f ms\n", what, steps.size(), steps.back(),
                steps[steps.size() / 2], steps[steps.size() * 9 / 10]);
}

const QStringList kQueries{QStringLiteral("indomie goreng"), QStringLiteral("kapal api kop"),
                           QStringLiteral("8990001056"), QStringLiteral("sidoarjo"), QStringLiteral("rasa ayam"),
                           QStringLiteral("zzqx")};

void SearchStepToSync(benchmark::State& state)
{
    ensureApp();
    dataHome();
    RunningCheckout app;
    CheckoutScreenController& screen = *app.screen;
    QQuickItem* field = app.find(QStringLiteral("searchField"));
    if (!field) {
        state.SkipWithError("no search field");
        return;
    }
    field->forceActiveFocus();
    spinFor(100);
    SyncClock clock(app.view, screen);
    std::vector<double> typed;
    std::vector<double> pasted;
    bool reached = true;
    const auto noteSlow = [](const QString& text, const SyncClock::Step& step) {
        if (step.synced > 16.7)
            std::printf("  slow step \"%s\": filtered %.2f, rows made %.2f, changed %.2f, polished %.2f,"
                        " sync from %.2f to %.2f ms\n",
                        qPrintable(text), step.filtered, step.rowsMade, step.changed, step.polished, step.syncing,
                        step.synced);
    };
    const auto clear = [&] {
        screen.clearSearch();
        spinFor(150);
        field->forceActiveFocus();
        QQuickItem* list = app.find(QStringLiteral("productList"));
        clock.watchRows(list ? list->property("model").value<QAbstractItemModel*>() : nullptr);
    };
    for (auto _ : state) {
        for (const QString& query : kQueries) {
            clear();
            for (int n = 1; n <= std::min<int>(12, int(query.size())); ++n) {
                const QChar c = query.at(n - 1);
                const QString expected = query.left(n).trimmed();
                clock.start([&] { return screen.query() == expected; });
                QTest::keyClick(&app.view, c.toLatin1());
                const SyncClock::Step step = clock.finish();
                if (step.synced < 0 || screen.query() != query.left(n).trimmed())
                    reached = false;
                typed.push_back(step.synced);
                noteSlow(query.left(n), step);
                // A quick typist: a key every 80 ms or so.
                spinFor(60);
            }
            clear();
            QGuiApplication::clipboard()->setText(query);
            // Control goes down first; the clock starts at the V.
            QTest::keyPress(&app.view, Qt::Key_Control);
            spinFor(20);
            clock.start([&] { return screen.query() == query.trimmed(); });
            QTest::keyClick(&app.view, Qt::Key_V, Qt::ControlModifier);
            const SyncClock::Step step = clock.finish();
            QTest::keyRelease(&app.view, Qt::Key_Control);
            if (step.synced < 0 || screen.query() != query.trimmed())
                reached = false;
            pasted.push_back(step.synced);
            noteSlow(QStringLiteral("paste ") + query, step);
        }
    }
    clear();
    if (!reached) {
        state.SkipWithError("a step never reached the controller or never synced");
        return;
    }
    std::vector<double> all = typed;
    all.insert(all.end(), pasted.begin(), pasted.end());
    std::sort(all.begin(), all.end());
    state.counters["worst_ms"] = all.back();
    state.counters["median_ms"] = all[all.size() / 2];
    printSteps("typed", typed);
    printSteps("pasted", pasted);
    printSteps("all steps (key to end of sync)", all);
}
BENCHMARK(SearchStepToSync)->Iterations(3)->Unit(benchmark::kMillisecond);

void PayToSuccessStage(benchmark::State& state)
{
    ensureApp();
    dataHome();
    RunningCheckout app;
    CheckoutScreenController& screen = *app.screen;
    PosDao dao = app.container().read(daoProvider);
    SyncClock clock(app.view, screen);

    // Every new products value from the store worker, with when it came.
    QElapsedTimer since;
    since.start();
    qint64 productsAt = 0;
    int productsValues = 0;
    QObject context;
    app.container().listen<AsyncValue<ProductList>>(
        productsProvider, &context, [&](const AsyncValue<ProductList>&, const AsyncValue<ProductList>& next) {
            if (!next.loading) {
                productsAt = since.nsecsElapsed();
                ++productsValues;
            }
        });

    const QStringList cart{QStringLiteral("p000010"), QStringLiteral("p000021"), QStringLiteral("p000032")};
    std::vector<double> figures;
    double rerunAfterSuccess = 0;
    int rerunsAfterSuccess = 0;
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& id : cart)
            screen.add(id);
        spinFor(100);
        screen.pay();
        spinUntil([&] { return screen.payment() != nullptr; }, 5000);
        PaymentController* payment = screen.payment();
        payment->pickAmount(payment->total());
        spinFor(400);
        QQuickItem* button = nullptr;
        const auto findButton = [&](QQuickItem* from, const auto& self) -> void {
            if (!from || !from->isVisible() || button)
                return;
            if (from->objectName() == QLatin1String("payButton") && from->isEnabled()
                && from->property("text").toString() == payment->payLabel()) {
                button = from;
                return;
            }
            for (QQuickItem* child : from->childItems())
                self(child, self);
        };
        findButton(app.view.contentItem(), findButton);
        if (!button || !payment->valid()) {
            state.SkipWithError("no enabled pay button in the payment stage");
            return;
        }
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();

        // A product saved just before: the products query runs again on
        // the store worker while the sale is recorded.
        ProductDraft draft;
        // An untracked product, saved untracked.
        draft.id = QStringLiteral("p%1").arg(50007 + 10 * edit, 6, 10, QLatin1Char('0'));
        draft.name = QStringLiteral("Teh Pucuk Harum Melati %1").arg(edit);
        draft.price = 4000 + 500 * (edit % 5);
        draft.categoryId = QStringLiteral("cat04");
        ++edit;
        const int valuesBefore = productsValues;
        wait(dao.saveProduct(draft));
        state.ResumeTiming();

        const qint64 clickAt = since.nsecsElapsed();
        clock.start([&] { return screen.stage() == CartStage::success; });
        QTest::mouseClick(&app.view, Qt::LeftButton, Qt::NoModifier, centre);
        const SyncClock::Step step = clock.finish();
        const double ms = step.synced;
        state.PauseTiming();
        std::printf("  sale: changed %.2f, polished %.2f, sync from %.2f to %.2f ms\n", step.changed,
                    step.polished, step.syncing, step.synced);
        if (ms < 0) {
            state.SkipWithError("the success stage never showed");
            return;
        }
        figures.push_back(ms);
        // When the products value of the write came (it may come after the
        // success stage: then the query was still running).
        spinUntil([&] { return productsValues > valuesBefore; }, 10000);
        const double valueMs = double(productsAt - clickAt) / 1e6;
        if (valueMs > ms) {
            rerunAfterSuccess += valueMs;
            ++rerunsAfterSuccess;
        }
        screen.dismissSuccess();
        // Let the re-runs of the sale settle before the next cart.
        spinFor(1500);
        state.ResumeTiming();
    }
    std::sort(figures.begin(), figures.end());
    state.counters["worst_ms"] = figures.back();
    state.counters["median_ms"] = figures[figures.size() / 2];
    std::printf("Bayar to success stage: %zu sales, worst %.2f ms, median %.2f ms; products value came after the "
                "success frame in %d of them (on average %.0f ms after the click)\n",
                figures.size(), figures.back(), figures[figures.size() / 2], rerunsAfterSuccess,
                rerunsAfterSuccess ? rerunAfterSuccess / rerunsAfterSuccess : 0.0);
}
BENCHMARK(PayToSuccessStage)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
