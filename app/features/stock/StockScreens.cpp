/*
 * Registers the receiving and counting pages with the shell: a QML address and a controller
 * factory under the same screen name. When a factory runs, makePage() gathers the page's services
 * from the container through servicesOf() and gives the controller to the owner object as its
 * parent. The receiving controller also follows the permission to see profit.
 */
#include "features/stock/StockScreens.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "data/sync/SyncScheduler.h"
#include "features/auth/QmlSheetHost.h"
#include "features/session/AccessGateProvider.h"
#include "features/shell/ShellRoot.h"
#include "features/shell/ShellStrings.h"
#include "features/stock/AppStockFeedback.h"
#include "features/stock/AppStockNeighbours.h"
#include "features/stock/IncomingController.h"
#include "features/stock/OpnameController.h"

#include <QPointer>
#include <QQuickItem>

namespace varnoq {

namespace {

// Asks the container's current scheduler, whichever store is open.
class StockSyncTrigger : public SyncTrigger
{
public:
    explicit StockSyncTrigger(Container& container) : _container(&container) {}
    void trigger() override
    {
        // The QPointer turns null once the container is destroyed, so a late trigger does nothing.
        // The scheduler is read on each call and may be null as well.
        if (_container)
            if (const auto scheduler = _container->read(syncSchedulerProvider))
                scheduler->trigger();
    }

private:
    QPointer<Container> _container;
};

StockPageServices servicesOf(ShellRoot& shell, QObject* owner)
{
    Container& container = shell.container();
    auto host = std::make_shared<QmlSheetHost>(qobject_cast<QQuickItem*>(owner));
    StockPageServices services(container.read(daoProvider));
    // The gate is made over a reference to the host, so the services hold the host to keep that
    // reference valid.
    services.owned = host;
    services.sync = std::make_shared<StockSyncTrigger>(container);
    services.gate = std::shared_ptr<AccessGate>(container.read(accessGateProvider)(*host));
    services.strings = appStrings();
    // Without a registered wizard screen the address is empty, and the pane address is then left
    // empty too.
    const QString wizardPage = shell.screenUrl(QStringLiteral("ProductWizard")).toString();
    services.neighbours = std::make_shared<AppStockNeighbours>(
        services.strings, wizardPage,
        wizardPage.isEmpty() ? QString() : QStringLiteral("qrc:/varnoq/features/catalog/qml/ProductWizardPane.qml"));
    services.feedback = std::make_shared<AppStockFeedback>();
    return services;
}

template <class Page>
QObject* makePage(ShellRoot& shell, QObject* owner)
{
    auto* page = new Page(servicesOf(shell, owner), owner);
    // Decided at compile time, because the callback needs setCanViewProfit() on the page type and
    // must not be compiled for the counting page.
    if constexpr (std::is_same_v<Page, IncomingController>) {
        shell.container().follow<bool>(canViewProfitProvider, page,
                                       [page](const bool& can) { page->setCanViewProfit(can); });
    }
    return page;
}

} // namespace

void registerStockScreens(ShellRoot& shell)
{
    shell.setScreenUrl(QStringLiteral("IncomingScreen"), QUrl(QStringLiteral("qrc:/varnoq/features/stock/qml/IncomingScreen.qml")));
    shell.setScreenUrl(QStringLiteral("OpnameScreen"), QUrl(QStringLiteral("qrc:/varnoq/features/stock/qml/OpnameScreen.qml")));
    shell.setControllerFactory(QStringLiteral("IncomingScreen"), makePage<IncomingController>);
    shell.setControllerFactory(QStringLiteral("OpnameScreen"), makePage<OpnameController>);
}

} // namespace varnoq
