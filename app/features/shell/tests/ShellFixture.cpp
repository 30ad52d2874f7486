/*
 * Brings up the application, or only its container, inside a test and drives it through its
 * window. The data folder is redirected by an environment variable, tokens stay in memory, and
 * timers and the scan clock are the fixture's own. A test constructs the application, starts it,
 * waits for a gate, then finds and clicks items. The waits poll a condition, so a timeout comes
 * back as false or null.
 */
#include "ShellFixture.h"

#include "data/db/schema/SystemDatabase.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/store/StoreManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QTest>

namespace varnoq::shelltest {

void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // processEvents returns at once when nothing is pending, so the clock ends the loop, not the
    // number of passes.
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

DataFolder::DataFolder()
{
    _previous = qgetenv("XDG_DATA_HOME");
    // The variable belongs to the whole process, so nested folders must end in reverse order for
    // the first value to come back.
    qputenv("XDG_DATA_HOME", _dir.path().toUtf8());
}

DataFolder::~DataFolder()
{
    qputenv("XDG_DATA_HOME", _previous);
}

QString DataFolder::supportFolder() const
{
    return SystemDatabase::applicationSupportFolder();
}

ContainerUnderTest::ContainerUnderTest()
{
    system = SystemDatabase::open();
    StoreManager manager(SystemDao(*system), std::make_shared<InMemoryTokenStore>(), StoreFiles::inApplicationSupport());
    session = awaitFuture(manager.openActive());
    container = std::make_unique<Container>();
    container->supply(systemDatabaseProvider, *system);
    container->supply(initialStoreSessionProvider, *session);
    container->supply(tokenStoreProvider, std::shared_ptr<TokenStore>(std::make_shared<InMemoryTokenStore>()));
}

ContainerUnderTest::~ContainerUnderTest()
{
    // The container goes first, while the session and system database it was supplied with still
    // exist.
    container.reset();
    awaitFuture(session->database().close());
    awaitFuture(system->connection()->close());
}

void ContainerUnderTest::writeMeta(const QString& key, const QString& value)
{
    awaitFuture(dao().writeMeta(key, value));
    awaitStore(dao());
}

AppUnderTest::AppUnderTest(QSize size, std::function<void(Container&)> prepare)
{
    view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(size);
    view->setColor(Qt::white);
    AppStartUp::Options options;
    // Only the address is handed over, so the timers must outlive the start-up object; the scan
    // clock below is passed the same way.
    options.timers = &timers;
    options.prepare = [this, prepare = std::move(prepare)](Container& c) {
        c.supply(tokenStoreProvider, std::shared_ptr<TokenStore>(std::make_shared<InMemoryTokenStore>()));
        c.supply(scanClockProvider, static_cast<const Clock*>(&scanClock));
        if (prepare)
            prepare(c);
    };
    startUp = std::make_unique<AppStartUp>(view.get(), options);
}

AppUnderTest::~AppUnderTest()
{
    // The start-up object was given a raw pointer to the view, so it has to go before the view
    // does.
    startUp.reset();
    view.reset();
    // What the screens handed to deleteLater goes with them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void AppUnderTest::start()
{
    bool shown = false;
    // Connected before run(), so a root shown during that call is noticed too.
    QObject::connect(startUp.get(), &AppStartUp::rootShown, [&shown] { shown = true; });
    startUp->run();
    view->show();
    ASSERT_TRUE(waitUntil([&] { return shown; }));
}

QString AppUnderTest::gateScreen() const
{
    ShellRoot* root = startUp->shellRoot();
    // Without a root the name is empty, so waiting for a gate may begin before the shell exists.
    return root ? root->gateController().screenName() : QString();
}

bool AppUnderTest::waitForGate(const QString& screen, int milliseconds)
{
    return waitUntil([&] { return gateScreen() == screen; }, milliseconds);
}

namespace {

QQuickItem* findItem(QQuickItem* item, const QString& objectName)
{
    if (!item)
        return nullptr;
    // A hidden item with this name does not end the search, which goes on depth first through the
    // rest of the tree. Opacity is not looked at, so an item faded to zero is still found.
    if (item->objectName() == objectName && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickItem* AppUnderTest::find(const QString& objectName) const
{
    return findItem(view->contentItem(), objectName);
}

QQuickItem* AppUnderTest::waitForItem(const QString& objectName, int milliseconds)
{
    QQuickItem* item = nullptr;
    waitUntil([&] { return (item = find(objectName)) != nullptr; }, milliseconds);
    // Null after a timeout, so the caller has to check it.
    return item;
}

void AppUnderTest::resize(QSize size)
{
    view->resize(size);
    // Laid out at the new size, and what the new size set moving has ended.
    QQuickItem* root = view->rootObject();
    EXPECT_TRUE(waitUntil([&] { return !root || (root->width() == size.width() && root->height() == size.height()); }));
    EXPECT_TRUE(waitForStill()) << "still moving after the resize";
}

QImage AppUnderTest::grab()
{
    EXPECT_TRUE(waitForFrame());
    return view->grabWindow();
}

void AppUnderTest::screenshot(const QString& name)
{
    const QString dir = QStringLiteral(VARNOQ_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QSize size = view->size();
    // The size in the name keeps runs at different sizes apart: "session-open" at 400 by 800
    // becomes session-open-400x800.png.
    const QString file = QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(size.width()).arg(size.height());
    EXPECT_TRUE(grab().save(file)) << file.toStdString();
}

void AppUnderTest::click(QQuickItem* item)
{
    ASSERT_NE(item, nullptr);
    // The press goes to the window at the item's centre, so whatever lies on top there receives
    // it.
    clickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

void AppUnderTest::clickAt(QPointF point)
{
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, point.toPoint());
    EXPECT_TRUE(waitForFrame());
}

void enterDemo(AppUnderTest& app)
{
    // A failed ASSERT leaves only this function; the calling test carries on unless it checks for
    // the failure.
    ASSERT_TRUE(app.waitForGate(QStringLiteral("onboarding")));
    QQuickItem* tryDemo = app.waitForItem(QStringLiteral("tryDemo"));
    ASSERT_NE(tryDemo, nullptr);
    // The click point is computed once, so a button still moving could be missed.
    ASSERT_TRUE(app.waitForStill());
    app.click(tryDemo);
    ASSERT_TRUE(app.waitForGate(QStringLiteral("home"), 60000));
    ASSERT_NE(app.waitForItem(QStringLiteral("demoBanner")), nullptr);
    ASSERT_TRUE(app.waitForStill());
}

} // namespace varnoq::shelltest
