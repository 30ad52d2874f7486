#pragma once

// The shell's tests run the real application library: a temporary data
// folder (XDG_DATA_HOME) with a real system database and store files, an
// in-memory token store, the real container, and QML in an offscreen view.

#include "ManualTimers.h"
#include "container/Container.h"
#include "data/db/tests/DeviceTestSupport.h"
#include "container/Providers.h"
#include "features/shell/AppStartUp.h"
#include "features/shell/ShellRoot.h"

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

// Lets events and animations run for a while.
void settle(int milliseconds);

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
    QImage grab();
    // Saves a screenshot into the build folder's screenshot directory.
    void screenshot(const QString& name);
    void click(QQuickItem* item);
    void clickAt(QPointF scenePoint);
    void settle(int milliseconds) { shelltest::settle(milliseconds); }

    DataFolder folder;
    varnoq::testing::ManualTimers timers;
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<AppStartUp> startUp;
};

// Starts the demo from the onboarding screen, as a person would, and waits
// for the home shell with its demo banner.
void enterDemo(AppUnderTest& app);

} // namespace varnoq::shelltest
