// The session page and the sign-in roads, offscreen (Release build):
//   SessionPageFirstFrame  - the session page with 500 active staff, from
//                            creating the page to its first frame
//                            (target: within two 60 Hz frames, 33 ms)
//   FourthDigitToSession   - from the fourth PIN digit to the session stored
//   FormSignIn             - an account form sign-in from submit to the token
//                            stored, against SessionApi::login plus
//                            writeOwnerToken on the same loopback server
//                            (target: ratio <= 1.2)
#include "GuiBench.h"
#include "CloudTestServer.h"
#include "PairTimer.h"
#include "core/ManualClock.h"
#include "core/PinVerifier.h"
#include "data/api/ApiClient.h"
#include "data/db/PosDao.h"
#include "data/db/StoreFiles.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/session/SessionApi.h"
#include "features/auth/AuthFormController.h"
#include "features/session/SessionScreenController.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(Varnoq_UiPlugin)

using namespace varnoq;

namespace {

void ensureApp()
{
    bench::ensureGuiApplication("SignIn_bench");
}

using bench::spinUntil;
using bench::wait;

struct Store {
    QTemporaryDir dir;
    StoreFiles files {[d = dir.path()] { return d; }};
    PosDatabase db = files.open(QStringLiteral("bench"));
    std::shared_ptr<ManualClock> clock
        = std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 2), QTime(1, 0), Qt::UTC));
    PosDao dao {db, clock, QStringLiteral("till-bench")};
    std::vector<QString> staff;

    explicit Store(int people)
    {
        wait(dao.ensureLocalIdentity());
        wait(dao.writeMeta(QStringLiteral("storeId"), QStringLiteral("store-bench")));
        wait(dao.saveOwnerLock(QStringLiteral("Sari"), pinVerifierOf(QStringLiteral("store-bench"), "1234")));
        for (int i = 0; i < people; ++i)
            staff.push_back(wait(dao.saveStaff(std::nullopt, QStringLiteral("Kasir %1").arg(i, 3, 10, QChar('0')), true,
                QStringLiteral("4321"))));
    }
    ~Store() { wait(db.close()); }

    SessionScreenController::Services services()
    {
        return {dao, clock, [] { return std::unique_ptr<Ticker>(new TimerTicker); }, {}};
    }
};

void SessionPageFirstFrame(benchmark::State& state)
{
    ensureApp();
    Store store(500);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
        import "qrc:/varnoq/features/session/qml"
        SessionScreen { page: sessionPage })",
        QUrl(QStringLiteral("qrc:/bench/Session.qml")));
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    struct Shown {
        double total = 0;
        double load = 0;
        double create = 0;
    };
    // One show of the page: from making its controller to the first frame's
    // swap, stamped in the swap itself (the event loop may go on with other
    // work before the wait below sees it).
    const auto show = [&] {
        Shown shown;
        QElapsedTimer timer;
        timer.start();
        SessionScreenController page(store.services());
        spinUntil([&] { return page.loaded() && page.peopleCount() == 501; });
        shown.load = timer.nsecsElapsed() / 1e6;
        engine.rootContext()->setContextProperty(QStringLiteral("sessionPage"), &page);
        const qint64 createStart = timer.nsecsElapsed();
        auto* item = qobject_cast<QQuickItem*>(component.create());
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(1280, 720));
        shown.create = (timer.nsecsElapsed() - createStart) / 1e6;
        qint64 swappedAt = -1;
        auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
            if (swappedAt < 0)
                swappedAt = timer.nsecsElapsed();
        });
        window.update();
        spinUntil([&] { return swappedAt >= 0; });
        shown.total = swappedAt / 1e6;
        QObject::disconnect(c);
        delete item;
        return shown;
    };
    // The first show in the program compiles the page's QML and loads its
    // fonts and images: reported apart. The next two settle the caches.
    const Shown cold = show();
    show();
    show();
    Shown sum;
    for (auto _ : state) {
        const Shown shown = show();
        state.SetIterationTime(shown.total / 1e3);
        sum.load += shown.load;
        sum.create += shown.create;
    }
    state.counters["first_show_ms"] = cold.total;
    // The part spent reading the store (staff, owner lock, profile, operator).
    state.counters["store_read_ms"] = sum.load / double(state.iterations());
    // The part spent creating the page's items (before the frame is drawn).
    state.counters["create_ms"] = sum.create / double(state.iterations());
}
BENCHMARK(SessionPageFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void FourthDigitToSession(benchmark::State& state)
{
    ensureApp();
    Store store(20);
    SessionScreenController page(store.services());
    spinUntil([&] { return page.loaded(); });
    for (auto _ : state) {
        page.pickStaff(store.staff[7]);
        int signedIn = 0;
        auto c = QObject::connect(&page, &SessionScreenController::signedIn, [&] { ++signedIn; });
        QElapsedTimer timer;
        timer.start();
        page.unlock(QStringLiteral("4321"));
        spinUntil([&] { return signedIn == 1; });
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        QObject::disconnect(c);
    }
}
BENCHMARK(FourthDigitToSession)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

void FormSignIn(benchmark::State& state)
{
    ensureApp();
    CloudTestServer server;
    server.start();
    server.createOwner(QStringLiteral("pemilik@warung.id"), QStringLiteral("rahasia123"));
    SessionApi api(std::make_unique<ApiClient>(server.baseUrl()));
    InMemoryTokenStore tokens;
    SignInServices services;
    services.sessionApi = [&]() -> SessionApi& { return api; };
    services.tokenStore = [&]() -> TokenStore& { return tokens; };
    services.tickers = [] { return std::unique_ptr<Ticker>(new TimerTicker); };
    bench::PairTimer timer;
    for (auto _ : state) {
        timer.dao([&] {
            AuthFormController form(services, AuthMode::login);
            form.setEmail(QStringLiteral("pemilik@warung.id"));
            form.setPassword(QStringLiteral("rahasia123"));
            bool done = false;
            QObject::connect(&form, &AuthFormController::authenticated, [&] { done = true; });
            form.submit();
            spinUntil([&] { return done; });
        });
        timer.raw([&] {
            const VerifyResult r = wait(api.login(QStringLiteral("pemilik@warung.id"), QStringLiteral("rahasia123")));
            wait(tokens.writeOwnerToken(r.token));
        });
    }
    timer.report(state);
}
BENCHMARK(FormSignIn)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
