#pragma once

// The shell's tests run the real application library: a temporary data
// folder (XDG_DATA_HOME) with a real system database and store files, an
// in-memory token store, the real container, and QML in an offscreen view.

#include "AnimationWatch.h"
#include "ManualTimers.h"
#include "container/Container.h"
#include "data/db/tests/DeviceTestSupport.h"
#include "container/Providers.h"
#include "core/ManualClock.h"
#include "features/shell/AppStartUp.h"
#include "features/shell/ShellRoot.h"
#include "data/db/PosDao.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace varnoq::shelltest {

using devicetest::awaitFuture;
using devicetest::waitUntil;

// Lets events and animations run for a while. Only for a wait whose length
// is the behaviour itself; anything else waits for its condition.
void settle(int milliseconds);

using testing::waitForAnimations;

// Waits until the store (or the system database) ran every job sent before
// this, and the live values those jobs made dirty have their new rows.
template <class Dao>
void awaitStore(const Dao& dao)
{
    awaitFuture(dao.database().connection()->settled());
    // The rows were posted before it ended: deliver them, and what they set off.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}

// A fresh data folder for the test's lifetime.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    QString path() const { return _dir.path(); }
    // The application-support folder inside it.
    QString supportFolder() const;

private:
    QTemporaryDir _dir;
    QByteArray _previous;
};

// A container over a fresh data folder with an opened store and an
// in-memory token store, without any screen.
class ContainerUnderTest {
public:
    ContainerUnderTest();
    ~ContainerUnderTest();

    PosDao dao() { return container->read(daoProvider); }
    // Writes a store meta entry and waits until the live values saw it.
    void writeMeta(const QString& key, const QString& value);

    DataFolder folder;
    std::optional<SystemDatabase> system;
    std::optional<StoreSession> session;
    std::unique_ptr<Container> container;
};

// The whole application in an offscreen view: start-up, container, root.
class AppUnderTest {
public:
    // `prepare` runs on every container after the in-memory token store is
    // supplied (tests point the cloud services at a server of their own).
    explicit AppUnderTest(QSize size = QSize(1280, 720), std::function<void(Container&)> prepare = {});
    ~AppUnderTest();

    // Runs start-up and waits for the root.
    void start();
    // The gate's screen name ("" before the root).
    QString gateScreen() const;
    bool waitForGate(const QString& screen, int milliseconds = 30000);

    Container& container() { return *startUp->container(); }
    ShellRoot& shell() { return *startUp->shellRoot(); }
    QQuickItem* find(const QString& objectName) const;
    void resize(QSize size);
    // The window as drawn in a frame after every pending event.
    QImage grab();
    // Saves a screenshot into the build folder's screenshot directory.
    void screenshot(const QString& name);
    void click(QQuickItem* item);
    void clickAt(QPointF scenePoint);
    void settle(int milliseconds) { shelltest::settle(milliseconds); }
    // A new frame drawn after the events before (false after the bound).
    bool waitForFrame(int milliseconds = 30000) { return testing::waitForFrame(view.get(), milliseconds); }
    // No animation runs and a frame is drawn: the screen at its end state.
    bool waitForStill(int milliseconds = 30000) { return testing::waitForStill(view.get(), milliseconds); }
    // Waits until an item of that name is visible, and returns it (null
    // after the bound).
    QQuickItem* waitForItem(const QString& objectName, int milliseconds = 30000);

    DataFolder folder;
    varnoq::testing::ManualTimers timers;
    // Times the keys of a wedge scan: it stands still, so the typed keys of
    // a scan stay one scan however slowly a busy machine delivers them.
    ManualClock scanClock{QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::UTC)};
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<AppStartUp> startUp;
};

// Starts the demo from the onboarding screen, as a person would, and waits
// for the home shell with its demo banner.
void enterDemo(AppUnderTest& app);

} // namespace varnoq::shelltest
