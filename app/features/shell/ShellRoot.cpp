/*
 * Maps screen names to QML addresses and controller names to factories, and builds the shell's
 * controllers over one shared container. The constructor fills the address table with defaults and
 * then lets the feature screens overwrite them, so the table is ready before QML first asks. The
 * create methods take the requesting QML item and hand it to the new controller as its owner. The
 * navigation measures are forwarded to shellnav, which holds the formulas.
 */
#include "ShellRoot.h"

#include "DemoBannerController.h"
#include "FeatureScreens.h"
#include "HomeShellController.h"
#include "OnboardingStandInController.h"
#include "ShellNavGeometry.h"
#include "SyncDetailController.h"
#include "SessionRailIdentityController.h"
#include "SyncStatusDisplay.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "features/auth/QmlSheetHost.h"
#include "features/auth/Ticker.h"
#include "features/session/OwnerPinSetup.h"
#include "features/session/SessionContainerServices.h"
#include "features/session/SessionScreenController.h"

#include <QQuickItem>

namespace varnoq {

ShellRoot::ShellRoot(Container& container, ShellTimers& timers, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _timers(timers)
    , _blinkRest(timers)
    , _app(container)
    , _gate(container)
{
    // Stand-ins until the screens of their own areas land.
    for (const char* name : {"CheckoutScreen", "CatalogScreen", "HistoryScreen", "SummaryScreen", "SettingsScreen",
             "OnboardingScreen", "ReconnectScreen", "PrepareDataScreen"}) {
        // The screen's name doubles as its file name: CheckoutScreen becomes
        // qml/CheckoutScreen.qml. These entries must go in before registerFeatureScreens runs,
        // because a later insert under the same name replaces the earlier address.
        const QString screen = QString::fromLatin1(name);
        _screens.insert(screen, QUrl(QStringLiteral("qrc:/varnoq/features/shell/qml/%1.qml").arg(screen)));
    }
    // The session page and the rail's face, each over its controller.
    _screens.insert(QStringLiteral("SessionScreen"), QUrl(QStringLiteral("qrc:/varnoq/features/shell/qml/SessionPageSlot.qml")));
    _screens.insert(QStringLiteral("SessionRailIdentity"),
        QUrl(QStringLiteral("qrc:/varnoq/features/shell/qml/SessionRailIdentitySlot.qml")));
    // The screens of every area replace their stand-ins here.
    registerFeatureScreens(*this);
}

void ShellRoot::setControllerFactory(const QString& name, ControllerFactory make)
{
    // Registering a name again replaces the earlier factory.
    _factories.insert(name, std::move(make));
}

QObject* ShellRoot::createController(const QString& name, QObject* owner)
{
    // The lookup happens at call time, so a factory must be registered before QML asks for its
    // controller. The factory receives this root and can reach the container and timers through
    // it.
    const auto make = _factories.constFind(name);
    if (make == _factories.cend()) {
        qWarning("No screen controller named %s", qPrintable(name));
        return nullptr;
    }
    return (*make)(*this, owner);
}

QUrl ShellRoot::screenUrl(const QString& name) const
{
    // An unknown name gives an empty URL, with no warning.
    return _screens.value(name);
}

qreal ShellRoot::navLabelHeight(qreal textScale) const
{
    // Labels have size 12, so a text scale of 1 gives 12 * 1.3 = 15.6. QML passes this result to
    // the measures that take a labelHeight.
    return shellnav::labelHeight(12, textScale);
}

qreal ShellRoot::navBarHeight(qreal labelHeight) const
{
    return shellnav::barHeight(labelHeight);
}

qreal ShellRoot::navSlotWidth(qreal width, int count) const
{
    return shellnav::slotWidth(width, count);
}

qreal ShellRoot::navDropOffset(qreal barHeight) const
{
    // Takes the result of navBarHeight and returns a fraction of the pill height, which navShift
    // turns into pixels.
    return shellnav::dropOffset(barHeight);
}

qreal ShellRoot::navPillLeft(int selected, qreal slotWidth) const
{
    return shellnav::barPillLeft(selected, slotWidth);
}

qreal ShellRoot::navShift(qreal dropOffset, qreal appear) const
{
    return shellnav::barShift(dropOffset, appear);
}

qreal ShellRoot::railRowHeight(qreal labelHeight) const
{
    return shellnav::railRowHeight(labelHeight);
}

qreal ShellRoot::railPitch(qreal labelHeight) const
{
    return shellnav::railPitch(labelHeight);
}

qreal ShellRoot::railHeight(int count, qreal labelHeight) const
{
    return shellnav::railHeight(count, labelHeight);
}

qreal ShellRoot::railPillTop(int position, qreal labelHeight) const
{
    return shellnav::railPillTop(position, labelHeight);
}

QUrl ShellRoot::rootPage()
{
    return QUrl(QStringLiteral("qrc:/varnoq/features/shell/qml/AppRootPage.qml"));
}

QObject* ShellRoot::values()
{
    // The object is a child of this root and later calls return the same one, which the CONSTANT
    // property relies on.
    if (!_values)
        _values = new ContainerValues(_container, this);
    return _values;
}

QObject* ShellRoot::createHomeShell(QObject* owner)
{
    HomeShellServices services;
    // A function set through setHomeShellServices takes precedence, and then no sheet host is made
    // here.
    if (_homeShellServices) {
        services = _homeShellServices();
    } else {
        // The owner-PIN offer shows its sheets over the shell item.
        auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner), owner);
        services = HomeShellServices::of(_container, host);
    }
    auto* shell = new HomeShellController(_container, _timers, std::move(services), owner);
    // The member is a QPointer, so homeShell() becomes null by itself once the shell is destroyed.
    // If a second shell is made, homeShell() returns the newer one.
    _homeShell = shell;
    return shell;
}

QObject* ShellRoot::createOnboarding(QObject* owner)
{
    return new OnboardingStandInController(_container, owner);
}

QObject* ShellRoot::createSyncDisplay(QObject* owner)
{
    return new SyncStatusDisplay(_container, _timers, owner);
}

QObject* ShellRoot::createSyncDetail(QObject* owner)
{
    return new SyncDetailController(_container, owner);
}

QObject* ShellRoot::createSessionPage(QObject* owner)
{
    auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner), owner);
    const OwnerPinServices ownerPin = ownerPinServicesOf(_container);
    // The system clock is not owned here, so its shared_ptr gets a deleter that does nothing. The
    // sheet callback holds a plain pointer to the host, which relies on the host and the page
    // being given the same owner.
    SessionScreenController::Services services {
        _container.read(daoProvider),
        std::shared_ptr<const Clock>(&Clock::system(), [](const Clock*) {}),
        TimerTicker::factory(),
        [host, ownerPin] { return showOwnerPinSetupSheet(*host, ownerPin); },
    };
    auto* page = new SessionScreenController(std::move(services), owner);
    // The page belongs to a QML item and may outlive the container. The callbacks test this
    // guarded pointer, so a signal that arrives after the container is gone does nothing.
    QPointer<Container> container(&_container);
    connect(page, &SessionScreenController::resumeRequested, page, [container] {
        if (container)
            container->set(sessionPageOpenProvider, false);
    });
    connect(page, &SessionScreenController::flightEnded, page, [container] {
        if (container)
            container->set(sessionAvatarFlightProvider, QVariant());
    });
    // The page may be left whenever the till is not locked.
    _container.follow<bool>(tillLockedProvider, page, [page](const bool& locked) { page->setCanLeave(!locked); });
    // The flight with which the page opens, read once.
    const QVariant flight = _container.read(sessionAvatarFlightProvider);
    // Ending a flight stores an empty QVariant, so the type is tested first: the cast of
    // constData() is valid when the variant holds exactly a SessionAvatarFlight. Otherwise the
    // page opens without a flight.
    if (flight.metaType() == QMetaType::fromType<SessionAvatarFlight>())
        page->setFlight(*static_cast<const SessionAvatarFlight*>(flight.constData()));
    return page;
}

QObject* ShellRoot::createRailIdentity(QObject* owner)
{
    return new SessionRailIdentityController(_container, owner);
}

QObject* ShellRoot::createDemoBanner(QObject* owner)
{
    return new DemoBannerController(_container, owner);
}

} // namespace varnoq
