/*
 * Takes the window from empty to its first root page, either the shell or the boot-failure page.
 * run() prepares the system database, opens the active store asynchronously and hands the session
 * to showApp(); an error on that path goes to fail(), which records it where it can and ends in
 * showBootFailure(). Both pages are built on a container from replaceContainer(), which first
 * takes down whatever used the previous one.
 */
#include "AppStartUp.h"

#include "core/UiThread.h"

#include <QPointer>
#include "BootFailureController.h"
#include "ShellRoot.h"
#include "ShellStrings.h"
#include "ShellTimers.h"
#include "VarnoqApp.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "core/CrashReporter.h"
#include "data/db/LastErrorWriter.h"
#include "data/db/schema/NewerSchemaException.h"
#include "data/demo/DemoDatabase.h"
#include "data/session/SecureTokenStore.h"
#include "data/store/StoreManager.h"

#include <QDateTime>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>

namespace varnoq {

namespace {

QUrl bootFailurePage()
{
    return QUrl(QStringLiteral("qrc:/varnoq/features/shell/qml/BootFailureRoot.qml"));
}

} // namespace

AppStartUp::AppStartUp(QQuickView* view, Options options, QObject* parent)
    : QObject(parent)
    , _view(view)
    , _options(std::move(options))
{
    // showApp() dereferences this pointer, so it must be set from here on.
    if (!_options.timers)
        _options.timers = &ShellTimers::system();
}

AppStartUp::~AppStartUp()
{
    // Unloads the page while the objects it binds to still exist. The view may be gone already,
    // and the QPointer is then null.
    if (_view)
        _view->setSource(QUrl());
}

void AppStartUp::run()
{
    // All three recorded times count from here, so they are cumulative: 40 and then 120 means that
    // opening the store took 80 ms.
    _clock.start();
    try {
        // The system database: no I/O until its first statement.
        _system = _options.systemDatabase ? *_options.systemDatabase : SystemDatabase::open();
        _systemDao.emplace(*_system);
        // Every uncaught error from here on is kept as "lastError".
        static bool installed = false;
        // The flag is shared by every AppStartUp in the process, so a second run() installs no
        // second recorder.
        if (!installed) {
            installed = true;
            CrashReporter(LastErrorWriter(*_systemDao)).install();
        }
        VarnoqApp::applyFormats();
        // The demo store never survives a restart.
        DemoDatabase::inApplicationSupport().remove();
        _systemReadyAt = _clock.elapsed();
    } catch (...) {
        fail(std::current_exception());
        return;
    }
    std::shared_ptr<TokenStore> tokens = _options.tokenStore;
    if (!tokens)
        tokens = std::make_shared<SecureTokenStore>();
    const StoreManager manager(*_systemDao, tokens, StoreFiles::inApplicationSupport());
    // Taking the future instead of its value makes the continuation run after a failure too;
    // result() then rethrows the error. The QPointer is tested first because this object may be
    // destroyed while the store is opening.
    manager.openActive().then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<StoreSession> opened) {
        if (!alive)
            return;
        std::optional<StoreSession> session;
        try {
            session = opened.result();
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        _storeOpenAt = _clock.elapsed();
        // A root page that fails to load throws from showApp() and ends on the boot-failure page
        // as well.
        try {
            showApp(*session);
        } catch (...) {
            fail(std::current_exception());
        }
    });
}

// Needs _system to hold a database. The order matters: the page goes first because it binds to the
// root or controller, then those objects because they refer to the container, then the container.
// They are deleted at once, not with deleteLater, so none of them outlives it.
void AppStartUp::replaceContainer()
{
    if (_view)
        _view->setSource(QUrl());
    if (_shellRoot)
        delete _shellRoot.data();
    if (_bootController)
        delete _bootController.data();
    // Discarding the container runs the close actions of its values.
    _container.reset();
    _container = std::make_unique<Container>();
    _container->supply(systemDatabaseProvider, *_system);
    if (_options.prepare)
        _options.prepare(*_container);
}

void AppStartUp::showApp(const StoreSession& session)
{
    replaceContainer();
    _bootFailure = false;
    // Supplied before ShellRoot receives the container, so nothing built there can run without a
    // session.
    _container->supply(initialStoreSessionProvider, session);
    _shellRoot = new ShellRoot(*_container, *_options.timers, this);
    if (_view) {
        // Set before the source, so the page's bindings find "shell" when they are first
        // evaluated.
        _view->rootContext()->setContextProperty(QStringLiteral("shell"), _shellRoot.data());
        _view->setTitle(appStrings()->shellAppTitle());
        _view->setSource(ShellRoot::rootPage());
        // setSource() reports a broken page only through the status; throwing here passes it on
        // like any other start-up error.
        if (_view->status() == QQuickView::Error)
            throw std::runtime_error(_view->errors().isEmpty() ? "root page failed"
                                                               : _view->errors().first().toString().toStdString());
    }
    _rootBuiltAt = _clock.elapsed();
    emit rootShown();
}

void AppStartUp::fail(std::exception_ptr error)
{
    bool newerVersion = false;
    try {
        std::rethrow_exception(error);
    } catch (const NewerSchemaException&) {
        newerVersion = true;
    } catch (...) {
    }
    const QString text = CrashReporter::textOf(error);
    const QString stack = CrashReporter::currentStack();
    // With no database there is neither an id to read nor a place for the error line, so the
    // failure stays empty.
    if (!_system || !_systemDao) {
        showBootFailure(BootFailure{});
        return;
    }
    const SystemDao dao = *_systemDao;
    // The active store's id, then the boot line; either may fail when the
    // system database itself cannot be read: the screen then shows no
    // actions.
    dao.activeStoreId().then(uiThread(), [this, dao, text, stack, newerVersion, alive = QPointer<QObject>(this)](
                                             QFuture<std::optional<QString>> read) {
        if (!alive)
            return;
        std::optional<QString> storeId;
        bool readable = true;
        try {
            storeId = read.result();
        } catch (...) {
            readable = false;
        }
        const QString line = SystemDao::localTimeText(QDateTime::currentDateTime()) + QStringLiteral(" boot ") + text
            + QStringLiteral("\n") + stack;
        // The write is not waited for and its failure is ignored, so it cannot hold up the page.
        if (readable)
            dao.writeMeta(QString::fromLatin1(SystemDao::keyLastError), line).onFailed([] {});
        showBootFailure(BootFailure{storeId, newerVersion});
    });
}

void AppStartUp::showBootFailure(const BootFailure& failure)
{
    if (!_system) {
        // Without a system database there is nothing to recover with: the
        // screen shows its texts only.
        _system = SystemDatabase(Database::open(QStringLiteral(":memory:")));
    }
    replaceContainer();
    _bootFailure = true;
    // The controller calls this from inside its own continuation, and showApp() deletes that
    // controller through replaceContainer(). Waiting for the event loop keeps it alive until it
    // has returned.
    auto* controller = new BootFailureController(*_container, failure, [this](const StoreSession& session) {
        // After the screen's own continuation has finished.
        QTimer::singleShot(0, this, [this, session] { showApp(session); });
    }, this);
    _bootController = controller;
    if (_view) {
        _view->rootContext()->setContextProperty(QStringLiteral("boot"), controller);
        _view->rootContext()->setContextProperty(QStringLiteral("bootStrings"), fixedTextsOf(*appStrings()));
        _view->setSource(bootFailurePage());
    }
    emit rootShown();
}

} // namespace varnoq
