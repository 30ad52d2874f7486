/*
 * Tells the shell how to open five settings screens: for each it registers the location of a QML
 * file and a factory that builds a controller. The factories share a pattern: a sheet host is
 * created over the owner item, passed on by reference or pointer, and then made the controller's
 * child. What a controller needs from the container is either handed over at once or wrapped in
 * lambdas that look it up when called.
 */
#include "CloudSettingsScreens.h"

#include "AboutPanelController.h"
#include "BackupPanelController.h"
#include "PhoneVerificationLauncher.h"
#include "SyncSettingsPanelController.h"
#include "TillsBodyController.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "core/Clock.h"
#include "data/sync/SyncService.h"
#include "data/update/UpdateController.h"
#include "data/session/SessionApi.h"
#include "data/session/TokenStore.h"
#include "data/store/StoreManager.h"
#include "features/auth/OwnerAuth.h"
#include "features/auth/QmlSheetHost.h"
#include "features/auth/Ticker.h"
#include "features/session/AccessGate.h"
#include "features/session/SessionContainerServices.h"
#include "features/session/AccessGateProvider.h"
#include "features/shell/ShellRoot.h"
#include "features/shell/SyncStatusDisplay.h"

#include <QPointer>
#include <QQuickItem>

namespace varnoq {

namespace {

// Takes the bare file name; the folder and the .qml ending are added here.
QUrl qmlFile(const char* name)
{
    return QUrl(QStringLiteral("qrc:/varnoq/features/settings/qml/%1.qml").arg(QLatin1String(name)));
}

} // namespace

void registerCloudSettingsScreens(ShellRoot& shell)
{
    shell.setScreenUrl(QStringLiteral("BackupPanel"), qmlFile("BackupPanel"));
    shell.setControllerFactory(QStringLiteral("BackupPanel"), [](ShellRoot& root, QObject* owner) -> QObject* {
        Container& container = root.container();
        // The cast gives null when the owner is not a QQuickItem.
        auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner));
        auto gate = container.read(accessGateProvider)(*host);
        auto* panel = new BackupPanelController(container, std::move(gate), *host, Clock::system(), owner);
        // As a child the host is deleted in the panel's QObject base destructor, after the panel's
        // own members, so the gate and the host reference stay usable until then.
        host->setParent(panel);
        return panel;
    });

    shell.setScreenUrl(QStringLiteral("SyncSettingsPanel"), qmlFile("SyncSettingsPanel"));
    shell.setControllerFactory(QStringLiteral("SyncSettingsPanel"), [](ShellRoot& root, QObject* owner) -> QObject* {
        Container& container = root.container();
        auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner));
        auto* display = new SyncStatusDisplay(container, root.timers());
        // The lambda may be called after the container is gone; the guarded pointer turns that
        // into a skipped report instead of a use of a deleted object.
        QPointer<Container> alive(&container);
        auto syncNow = [alive]() -> QFuture<SyncReport> {
            if (!alive)
                return QtFuture::makeReadyFuture(SyncReport::skipped());
            // The service is looked up at each call, not kept from the time the panel opened.
            return alive->read(syncServiceProvider)->syncNow();
        };
        auto* panel = new SyncSettingsPanelController(display, std::move(syncNow), *host, owner);
        host->setParent(panel);
        return panel;
    });

    shell.setScreenUrl(QStringLiteral("AboutPanel"), qmlFile("AboutPanel"));
    shell.setControllerFactory(QStringLiteral("AboutPanel"), [](ShellRoot& root, QObject* owner) -> QObject* {
        Container& container = root.container();
        auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner));
        QPointer<Container> alive(&container);
        AboutPanelController::Actions actions {
            [alive] {
                if (alive)
                    alive->controllerOf<UpdateController>(updateStateProvider)->checkAndDownload(false);
            },
            [alive] {
                if (alive)
                    alive->controllerOf<UpdateController>(updateStateProvider)->install();
            },
        };
        auto* panel = new AboutPanelController(std::move(actions), *host, owner);
        host->setParent(panel);
        // Set up once the panel exists; the states delivered here go to setState, which is how the
        // panel learns of them.
        container.follow<UpdateState>(updateStateProvider, panel, [panel](const UpdateState& state) { panel->setState(state); });
        return panel;
    });

    // The tills of the store, opened from the settings as a page.
    shell.setScreenUrl(QStringLiteral("TillsPage"), qmlFile("TillsPage"));
    // The controller is registered as TillsBody while the QML file above is under TillsPage; for
    // the other screens here the two names are the same.
    shell.setControllerFactory(QStringLiteral("TillsBody"), [](ShellRoot& root, QObject* owner) -> QObject* {
        Container& container = root.container();
        auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner));
        // Shared rather than unique, so that the lambda holding the gate can be copied; the gate
        // lives as long as the last copy.
        std::shared_ptr<AccessGate> gate = container.read(accessGateProvider)(*host);
        // The lambdas below depend on the container outliving the body.
        Container* c = &container;
        TillsBodyController::Services services {
            [c]() -> SessionApi& { return *c->read(sessionApiProvider); },
            [c]() -> TokenStore& { return *c->read(tokenStoreProvider); },
            [c] { return c->read(daoProvider); },
            [c](const QString& name) { return c->read(storeManagerProvider)->updateTillName(name); },
            [gate] { return gate->requireOwner(); },
            [host, signIn = signInServicesOf(container)] {
                // A sheet that ends without a verify result becomes false, so the caller gets a
                // plain yes or no.
                return showOwnerAuthSheet(*host, signIn).then([](const std::optional<VerifyResult>& result) {
                    return result.has_value();
                });
            },
        };
        auto* body = new TillsBodyController(std::move(services), Clock::system(), owner);
        host->setParent(body);
        // Started last, when the services are in place and the host has its parent.
        body->boot();
        return body;
    });

    // The owner's WhatsApp number verification, a sheet over the settings.
    shell.setScreenUrl(QStringLiteral("PhoneVerificationSheet"), qmlFile("PhoneVerificationSheet"));
    shell.setControllerFactory(QStringLiteral("PhoneVerificationSheet"), [](ShellRoot& root, QObject* owner) -> QObject* {
        auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner));
        const SignInServices signIn = signInServicesOf(root.container());
        PhoneVerificationSheetController::Services services {
            signIn.sessionApi, signIn.tokenStore, signIn.accountChanged, TimerTicker::factory()};
        auto* launcher = new PhoneVerificationLauncher(*host, std::move(services), owner);
        host->setParent(launcher);
        return launcher;
    });
}

} // namespace varnoq
