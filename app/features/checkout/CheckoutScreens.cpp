/*
 * Tells the shell how to open the checkout tab by registering a QML address and a controller
 * factory under one name. The name must be the same in both calls.
 */
#include "CheckoutScreens.h"

#include "CheckoutScreenController.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "features/auth/QmlSheetHost.h"
#include "features/session/AccessGateProvider.h"
#include "features/shell/ShellRoot.h"

#include <QQuickItem>

namespace varnoq {

void registerCheckoutScreens(ShellRoot& shell)
{
    shell.setScreenUrl(QStringLiteral("CheckoutScreen"),
                       QUrl(QStringLiteral("qrc:/varnoq/features/checkout/qml/CheckoutScreen.qml")));
    shell.setControllerFactory(QStringLiteral("CheckoutScreen"), [](ShellRoot& root, QObject* owner) -> QObject* {
        Container& container = root.container();
        auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner), owner);
        CheckoutScreenController::Services services;
        services.container = &container;
        services.scanClock = container.read(scanClockProvider);
        const AccessGateFactory gates = container.read(accessGateProvider);
        // The gate factory is captured by value because it is a local, while host is a raw
        // pointer, so makeGate may only be called while the host lives.
        services.makeGate = [gates, host] { return gates(*host); };
        return new CheckoutScreenController(std::move(services), owner);
    });
}

} // namespace varnoq
