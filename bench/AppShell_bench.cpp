// The application's start and its shell, offscreen, on an onboarded store of
// 20,000 products with their stock movements and 200,000 sales (Release
// build):
//   StartUpToSettledHome    - a new process of this program started until its
//                             home screen stands settled: the home shell shown,
//                             the product list with stock loaded and the frame
//                             after it drawn (as a person starting the till
//                             sees it; every start pays the libraries, the QML
//                             engine and the store's first reads again)
//   StartUpToGateFirstFrame - from start-up to the gate's first frame, split
//                             into the system database, opening the store and
//                             building the root; against a one-rectangle page's
//                             first frame in the same program (target: the
//                             difference within 300 ms)
//   TabClickToFrame         - a visited tab chosen until its frame
//                             (target: one 60 Hz frame, 16.7 ms)
//   StoreSwap               - the demo store swapped in while every live value
//                             of the container is followed, until each has
//                             its new value
#include "GuiBench.h"
#include "container/AsyncValue.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "data/db/PosDao.h"
#include "data/db/engine/Connection.h"
#include "data/demo/DemoSessionController.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/store/StoreManager.h"
#include "features/shell/AppStartUp.h"
#include "features/shell/HomeShellController.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

#include <set>

Q_IMPORT_QML_PLUGIN(Varnoq_UiPlugin)

using namespace varnoq;

namespace {

void ensureApp()
{
    bench::ensureGuiApplication("AppShell_bench");
}

using bench::spinUntil;
using bench::wait;

// A data folder holding one onboarded store with a year of trade.
class DataHome {
public:
    DataHome()
    {
        qputenv("XDG_DATA_HOME", _dir.path().toUtf8());
        SystemDatabase system = SystemDatabase::open();
        StoreManager manager(SystemDao(system), std::make_shared<InMemoryTokenStore>(), StoreFiles::inApplicationSupport());
        StoreSession session = wait(manager.openActive());
        PosDao dao(session.database(), {}, QStringLiteral("bench-till"));
        wait(dao.ensureLocalIdentity());
        wait(session.database().transaction([](Connection& c) {
            c.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                      "INSERT INTO products (id, name, price, tracked, hlc, synced) "
                      "SELECT printf('p%05d', i), 'Barang ' || i, 1000 + i % 90 * 500, 1, "
                      "'0000000000001-00000-00000000', 1 FROM n");
            c.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                      "INSERT INTO sales (id, created_at, total, method, paid, staff_name, synced) "
                      "SELECT printf('s%06d', i), strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (i % 365) || ' days'), "
                      "15000, 'cash', 15000, 'Ani', 1 FROM n");
            c.execute("INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity) "
                      "SELECT s.id, l.n, printf('p%05d', 1 + (abs(random()) % 20000)), 'Barang', 5000, 1 FROM sales s, "
                      "(SELECT 0 AS n UNION ALL SELECT 1 UNION ALL SELECT 2) l");
            // The stock ledger a year of trade leaves: each product's opening
            // stock and one movement per line sold.
            c.execute("INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced) "
                      "SELECT 'open:' || id, id, 1000, 'opening', '2023-01-01T00:00:00.000Z', 1 FROM products");
            c.execute("INSERT INTO stock_movements (id, product_id, quantity, reason, sale_id, at, synced) "
                      "SELECT 'sale:' || si.sale_id || ':' || si.line_no, si.product_id, -si.quantity, 'sale', "
                      "si.sale_id, s.created_at, 1 FROM sale_items si JOIN sales s ON s.id = si.sale_id");
        }));
        // The idle work a first open starts (the search index) done once
        // here, so that every timed start finds the store as a till does.
        while (wait(session.database().run([](Connection& c) { return c.hasIdleWork(); })))
            spinUntil([] { return false; }, 20);
        wait(dao.writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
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

// The time on `timer` at the window's next frame swap, stamped in the swap
// itself: the event loop may go on with other work before a wait sees it.
// `start` runs once the stamp is armed (an update request, a show, a click).
double nextSwapMs(QQuickWindow& window, const QElapsedTimer& timer, const std::function<void()>& start)
{
    qint64 swappedAt = -1;
    auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        if (swappedAt < 0)
            swappedAt = timer.nsecsElapsed();
    });
    start();
    spinUntil([&] { return swappedAt >= 0; });
    QObject::disconnect(c);
    return swappedAt / 1e6;
}

// The application in an offscreen window of its own.
struct RunningApp {
    QQuickView view;
    std::unique_ptr<AppStartUp> startUp;
    bool shown = false;

    RunningApp()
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
        QObject::connect(startUp.get(), &AppStartUp::rootShown, [this] { shown = true; });
    }
    ~RunningApp()
    {
        startUp.reset();
        QCoreApplication::processEvents();
    }

    // Runs start-up; the milliseconds until the first frame of the root.
    double startToFirstFrame()
    {
        QElapsedTimer timer;
        timer.start();
        startUp->run();
        view.show();
        spinUntil([&] { return shown; });
        return nextSwapMs(view, timer, [this] { view.update(); });
    }

    HomeShellController* home()
    {
        HomeShellController* found = nullptr;
        spinUntil([&] {
            if (view.rootObject())
                found = view.rootObject()->findChild<HomeShellController*>();
            return found != nullptr;
        }, 10000);
        return found;
    }
};

double oneRectangleFirstFrame()
{
    QQuickView view;
    view.resize(1280, 720);
    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nRectangle { color: \"white\" }", QUrl(QStringLiteral("qrc:/bench/Rect.qml")));
    auto* item = qobject_cast<QQuickItem*>(component.create());
    item->setParentItem(view.contentItem());
    item->setSize(QSizeF(1280, 720));
    const double ms = nextSwapMs(view, timer, [&view] { view.show(); });
    delete item;
    return ms;
}

void StartUpToGateFirstFrame(benchmark::State& state)
{
    ensureApp();
    dataHome();
    double system = 0, store = 0, root = 0, rect = 0;
    for (auto _ : state) {
        RunningApp app;
        const double total = app.startToFirstFrame();
        state.SetIterationTime(total / 1e3);
        system += double(app.startUp->systemReadyAt());
        store += double(app.startUp->storeOpenAt() - app.startUp->systemReadyAt());
        root += double(app.startUp->rootBuiltAt() - app.startUp->storeOpenAt());
        rect += oneRectangleFirstFrame();
    }
    const double n = double(state.iterations());
    state.counters["system_db_ms"] = system / n;
    state.counters["open_active_ms"] = store / n;
    state.counters["root_build_ms"] = root / n;
    state.counters["one_rect_frame_ms"] = rect / n;
}
BENCHMARK(StartUpToGateFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The child's side of StartUpToSettledHome: run in a new process of this
// program (kSettledHomeChild set, the data folder in XDG_DATA_HOME); starts
// the application and prints "settled <ms>" once the home screen stands
// settled, the milliseconds counted from the child's own start-up code.
constexpr const char* kSettledHomeChild = "VARNOQ_BENCH_SETTLED_HOME_CHILD";

void SettledHomeChild(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ensureApp();
        RunningApp app;
        app.startToFirstFrame();
        HomeShellController* home = app.home();
        Container* c = app.startUp->container();
        const bool settled = home && spinUntil([c] { return !c->read(productsProvider).loading; });
        const double ms = nextSwapMs(app.view, timer, [&app] { app.view.update(); });
        if (!settled || !c->read(productsProvider).value) {
            std::printf("failed\n");
        } else {
            std::printf("settled %.3f products %zu\n", ms, c->read(productsProvider).value->size());
        }
        std::fflush(stdout);
    }
}
[[maybe_unused]] const int kSettledHomeChildRegistered = qEnvironmentVariableIsSet(kSettledHomeChild)
    ? (benchmark::RegisterBenchmark("SettledHomeChild", SettledHomeChild)->Iterations(1), 1)
    : 0;

void StartUpToSettledHome(benchmark::State& state)
{
    ensureApp();
    dataHome();
    double inChild = 0;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kSettledHomeChild), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--benchmark_filter=^SettledHomeChild/"), QStringLiteral("--benchmark_format=json"),
                     QStringLiteral("--benchmark_out=/dev/null")});
        QByteArray line;
        while (!line.startsWith("settled") && !line.startsWith("failed")) {
            if (!child.waitForReadyRead(60000))
                break;
            while (child.canReadLine() && !line.startsWith("settled") && !line.startsWith("failed"))
                line = child.readLine();
        }
        const double total = double(timer.nsecsElapsed()) / 1e6;
        child.waitForFinished(60000);
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() < 2 || words[0] != "settled") {
            state.SkipWithError("the child never reached a settled home screen");
            return;
        }
        state.SetIterationTime(total / 1e3);
        inChild += words[1].toDouble();
    }
    state.counters["in_child_ms"] = inChild / double(state.iterations());
}
BENCHMARK(StartUpToSettledHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void TabClickToFrame(benchmark::State& state)
{
    ensureApp();
    dataHome();
    RunningApp app;
    app.startToFirstFrame();
    HomeShellController* home = app.home();
    if (!home) {
        state.SkipWithError("no home shell");
        return;
    }
    // Every tab once, so that each is built before the timing starts.
    const int tabs = int(home->tabs().size());
    for (int p = 0; p < tabs; ++p) {
        home->selectPosition(p);
        spinUntil([] { return false; }, 300);
    }
    int position = 0;
    for (auto _ : state) {
        position = (position + 1) % tabs;
        QElapsedTimer timer;
        timer.start();
        state.SetIterationTime(nextSwapMs(app.view, timer, [&] { home->selectPosition(position); }) / 1e3);
        // Let the cross-fade finish before the next click.
        spinUntil([] { return false; }, 250);
    }
    state.counters["tabs"] = tabs;
}
BENCHMARK(TabClickToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Follows a live value; notes when it holds data again. Only values of the
// store count (`expected`): the device's own settings and the sync status
// stay as they are across a swap.
template <class T>
void followLive(Container& c, const Provider<AsyncValue<T>>& provider, QObject* context, int id, std::set<int>& settled,
    int& expected, bool ofTheStore = true)
{
    if (ofTheStore)
        ++expected;
    c.listen<AsyncValue<T>>(provider, context, [&settled, id, ofTheStore](const AsyncValue<T>&, const AsyncValue<T>& next) {
        if (!next.loading && ofTheStore)
            settled.insert(id);
    });
}

void StoreSwap(benchmark::State& state)
{
    ensureApp();
    dataHome();
    RunningApp app;
    app.startToFirstFrame();
    Container& c = *app.startUp->container();
    QObject context;
    std::set<int> settled;
    int followers = 0;
    int id = 0;
    // Every live value (20), each followed three times over (as screens do).
    for (int copy = 0; copy < 3; ++copy) {
        followLive(c, syncStatusProvider, &context, id++, settled, followers, false);
        followLive(c, pendingCountProvider, &context, id++, settled, followers);
        followLive(c, lastSyncProvider, &context, id++, settled, followers);
        followLive(c, profileProvider, &context, id++, settled, followers);
        followLive(c, brandColorHexProvider, &context, id++, settled, followers, false);
        followLive(c, shopLogoNameProvider, &context, id++, settled, followers);
        followLive(c, receiptLogoNameProvider, &context, id++, settled, followers);
        followLive(c, receiptColumnsProvider, &context, id++, settled, followers, false);
        followLive(c, printerAddressProvider, &context, id++, settled, followers, false);
        followLive(c, printerNameProvider, &context, id++, settled, followers, false);
        followLive(c, autoPrintProvider, &context, id++, settled, followers, false);
        followLive(c, lowStockThresholdProvider, &context, id++, settled, followers);
        followLive(c, ownerLockProvider, &context, id++, settled, followers);
        followLive(c, ownerPinPromptProvider, &context, id++, settled, followers);
        followLive(c, onboardedProvider, &context, id++, settled, followers);
        followLive(c, bootstrapPendingProvider, &context, id++, settled, followers);
        followLive(c, unlinkedProvider, &context, id++, settled, followers);
        followLive(c, categoriesProvider, &context, id++, settled, followers);
        followLive(c, productsProvider, &context, id++, settled, followers);
        followLive(c, staffProvider, &context, id++, settled, followers);
    }
    spinUntil([] { return false; }, 500);
    auto* demo = c.controllerOf<DemoSessionController>(demoModeProvider);
    bool inDemo = false;
    for (auto _ : state) {
        settled.clear();
        QElapsedTimer timer;
        timer.start();
        wait(inDemo ? demo->stop() : demo->start(QStringLiteral("IDR")));
        inDemo = !inDemo;
        if (!spinUntil([&] { return int(settled.size()) == followers; }, 30000)) {
            std::string missing;
            for (int i = 0; i < id; ++i) {
                if (!settled.count(i))
                    missing += " " + std::to_string(i);
            }
            static std::string message;
            message = "values never re-emitted:" + missing;
            state.SkipWithError(message.c_str());
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    if (inDemo)
        wait(demo->stop());
    state.counters["followers"] = id;
    state.counters["store_values"] = followers;
}
BENCHMARK(StoreSwap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
