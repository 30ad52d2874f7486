/*
 * Registers the page address and the controller factory under the name "CatalogueImport", so the
 * shell can build the import flow on demand. The factory collects the flow's services from the
 * container: the daos and the access gate are read once, while business mode, category names and
 * the sync scheduler are asked for at each use. Those later reads go through a QPointer and yield
 * false, an empty list or nothing once the container is gone.
 */
#include "features/catalog_import/CatalogImportScreens.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "core/BusinessMode.h"
#include "data/sync/SyncScheduler.h"
#include "features/auth/QmlSheetHost.h"
#include "features/catalog_import/CatalogueImportFlow.h"
#include "features/catalog_import/HostFilePicker.h"
#include "features/catalog_import/ImportSheets.h"
#include "features/session/AccessGateProvider.h"
#include "features/shell/ShellRoot.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPointer>
#include <QQuickItem>

namespace varnoq {

namespace {

// Asks the scheduler of the moment: the store may be swapped (demo mode, a
// restored backup) while the flow runs.
class ImportSyncTrigger final : public SyncTrigger {
public:
    explicit ImportSyncTrigger(Container& container)
        : _container(&container)
    { }
    void trigger() override
    {
        // Does nothing if the container has been destroyed or there is no scheduler at this
        // moment; the caller is not told.
        if (_container)
            if (const auto& scheduler = _container->read(syncSchedulerProvider))
                scheduler->trigger();
    }

private:
    QPointer<Container> _container;
};

} // namespace

void registerCatalogImportScreens(ShellRoot& shell)
{
    shell.setScreenUrl(QStringLiteral("CatalogueImport"), importQmlUrl(QStringLiteral("CatalogueImport")));
    shell.setControllerFactory(QStringLiteral("CatalogueImport"), [](ShellRoot& root, QObject* owner) -> QObject* {
        Container& container = root.container();
        // Created before the services because the access gate is built on this host. The owner
        // serves both as the visual item, or null if it is not a QQuickItem, and as the parent.
        auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner), owner);
        const auto strings = lookupAppLocalizations(QStringLiteral("id"));
        QPointer<Container> guard(&container);
        CatalogueImportFlow::Services services {
            .host = host,
            .gate = std::shared_ptr<AccessGate>(container.read(accessGateProvider)(*host)),
            .system = container.read(systemDaoProvider),
            .dao = container.read(daoProvider),
            .foodAndBeverage = [guard] { return guard && guard->read(businessModeProvider) == BusinessMode::fnb; },
            .sync = std::make_shared<ImportSyncTrigger>(container),
            .picker = std::make_shared<HostFilePicker>(strings),
            .storeCategoryNames =
                [guard] {
                    QStringList names;
                    if (!guard)
                        return names;
                    // The value is empty while the categories have not been read, which gives the
                    // flow an empty list of names.
                    const auto& categories = guard->read(categoriesProvider);
                    if (categories.value)
                        for (const CategoryRow& category : *categories.value)
                            names.append(category.name);
                    return names;
                },
            .strings = strings,
        };
        return new CatalogueImportFlow(std::move(services), owner);
    });
}

} // namespace varnoq
