/*
 * Connects the history tab to the shell: its QML address and a factory that builds the controller
 * from the shell's container. For every opened detail the factory's callback gathers a fresh set
 * of services, including an access gate tied to that detail's own sheet host. The sync trigger is
 * shared by the details of one screen, and the logo cache by all of them. Container values are
 * looked up when needed, and the guarded pointers cover a container that has gone.
 */
#include "features/history/HistoryScreens.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "data/sync/SyncTrigger.h"
#include "features/auth/QmlSheetHost.h"
#include "features/history/HistoryController.h"
#include "features/session/AccessGateProvider.h"
#include "features/shell/ShellRoot.h"
#include "ui/feedback/Haptics.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPointer>
#include <QPromise>
#include <QQuickItem>

namespace varnoq {

namespace {

// Asks the container's scheduler to sync, while there is one.
class HistorySyncTrigger final : public SyncTrigger
{
public:
    explicit HistorySyncTrigger(Container& container) : _container(&container) {}
    void trigger() override
    {
        if (!_container)
            return;
        if (const auto scheduler = _container->read(syncSchedulerProvider))
            scheduler->trigger();
    }

private:
    // Becomes null with the container, so a void that finishes late can still call trigger()
    // without effect.
    QPointer<Container> _container;
};

// The stored logo's bytes once the container's deferred value has them.
QFuture<std::optional<QByteArray>> storedLogoBytes(Container& container)
{
    const auto& current = container.read(receiptLogoBytesProvider);
    // The value is an optional inside an optional: value_or turns a missing outer one into "no
    // logo", so callers see a single kind of absence.
    if (!current.loading)
        return QtFuture::makeReadyFuture(current.value.value_or(std::nullopt));
    auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
    promise->start();
    // Exists only to bound the listening: it is a child of the container and is removed once the
    // value has arrived.
    auto* context = new QObject(&container);
    container.listen<AsyncValue<std::optional<QByteArray>>>(
        receiptLogoBytesProvider, context, [promise, context](const auto&, const auto& next) {
            if (next.loading)
                return;
            promise->addResult(next.value.value_or(std::nullopt));
            promise->finish();
            // Deleted later, not at once, because this callback is still running on its behalf.
            context->deleteLater();
        });
    return promise->future();
}

ReceiptSources receiptSourcesOf(Container& container)
{
    // Static, so moving from sale to sale reuses the same raster instead of making it again for
    // each detail.
    static const auto cache = std::make_shared<ReceiptLogoCache>();
    QPointer<Container> alive(&container);
    ReceiptSources sources{container.read(daoProvider), container.read(systemDaoProvider)};
    // Called when a receipt needs the logo, possibly long after this setup, hence the guarded
    // pointer and the empty answer without a container.
    sources.logoBytes = [alive]() {
        if (!alive)
            return QtFuture::makeReadyFuture(std::optional<QByteArray>());
        return storedLogoBytes(*alive);
    };
    sources.logoCache = cache;
    return sources;
}

} // namespace

void registerHistoryScreens(ShellRoot& shell)
{
    shell.setScreenUrl(QStringLiteral("HistoryScreen"),
                       QUrl(QStringLiteral("qrc:/varnoq/features/history/qml/HistoryScreen.qml")));
    shell.setControllerFactory(QStringLiteral("HistoryScreen"), [](ShellRoot& root, QObject* owner) -> QObject* {
        Container& container = root.container();
        auto strings = lookupAppLocalizations(QStringLiteral("id"));
        auto* history = new HistoryController(container, strings, {}, owner);
        auto trigger = std::make_shared<HistorySyncTrigger>(container);
        history->setDetailServices([&container, strings, trigger](QObject* detailOwner) {
            // The gate needs somewhere to show its sheets. The cast gives null when the owner is
            // not a visual item.
            auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(detailOwner), detailOwner);
            HistorySaleDetailController::Services services{
                container.read(daoProvider),
                trigger,
                std::shared_ptr<AccessGate>(container.read(accessGateProvider)(*host)),
                receiptSourcesOf(container),
                strings,
                [] { Haptics::instance()->hapticSaleVoided(); },
            };
            return services;
        });
        return history;
    });
}

} // namespace varnoq
