/*
 * Registers two QML screens with the shell by name, and a factory that builds the catalogue's
 * controllers and their host for the owner it is given.
 */
#include "features/catalog/CatalogScreens.h"

#include "features/catalog/CatalogControllers.h"
#include "features/catalog/ContainerCatalogHost.h"
#include "features/shell/ShellRoot.h"

#include <QQuickItem>

namespace varnoq {

void registerCatalogScreens(ShellRoot& shell)
{
    shell.setScreenUrl(QStringLiteral("CatalogScreen"),
                       QUrl(QStringLiteral("qrc:/varnoq/features/catalog/qml/CatalogScreen.qml")));
    shell.setScreenUrl(QStringLiteral("ProductWizard"),
                       QUrl(QStringLiteral("qrc:/varnoq/features/catalog/qml/ProductWizardPage.qml")));
    shell.setControllerFactory(QStringLiteral("CatalogControllers"), [](ShellRoot& root, QObject* owner) -> QObject* {
        // The cast gives null when the owner is not a QQuickItem, so the host can receive a null
        // item here.
        auto* host = new ContainerCatalogHost(root.container(), qobject_cast<QQuickItem*>(owner), owner);
        return new CatalogControllers(root.container(), host, owner);
    });
}

} // namespace varnoq
