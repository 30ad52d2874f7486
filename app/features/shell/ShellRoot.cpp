#include "ShellRoot.h"

#include "DemoBannerController.h"
#include "HomeShellController.h"
#include "OnboardingStandInController.h"
#include "ShellNavGeometry.h"
#include "SyncDetailController.h"
#include "SyncStatusDisplay.h"

namespace varnoq {

ShellRoot::ShellRoot(Container& container, ShellTimers& timers, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _timers(timers)
    , _app(container)
    , _gate(container)
{
    _homeShellServices = [this] { return HomeShellServices::of(_container); };
    // Stand-ins until the screens of their own areas land.
    for (const char* name : {"CheckoutScreen", "CatalogScreen", "HistoryScreen", "SummaryScreen", "SettingsScreen",
                             "SessionScreen", "SessionRailIdentity"}) {
        const QString screen = QString::fromLatin1(name);
        _screens.insert(screen, QUrl(QStringLiteral("qrc:/varnoq/features/shell/qml/%1.qml").arg(screen)));
    }
}

QUrl ShellRoot::screenUrl(const QString& name) const
{
    return _screens.value(name);
}

qreal ShellRoot::navLabelHeight(qreal textScale) const
{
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

QObject* ShellRoot::createHomeShell(QObject* owner)
{
    auto* shell = new HomeShellController(_container, _timers, _homeShellServices(), owner);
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

QObject* ShellRoot::createDemoBanner(QObject* owner)
{
    return new DemoBannerController(_container, owner);
}

} // namespace varnoq
