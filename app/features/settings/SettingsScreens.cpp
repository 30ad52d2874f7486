/*
 * Registers the settings tab with the shell under one name: the address of its QML page and a
 * factory for the controller behind it. The two calls must use the same name.
 */
#include "features/settings/SettingsScreens.h"

#include "features/auth/QmlSheetHost.h"
#include "features/settings/SettingsScreenController.h"
#include "features/settings/SettingsServices.h"
#include "features/shell/ShellRoot.h"

#include <QQuickItem>

namespace varnoq {

void registerSettingsScreens(ShellRoot& shell)
{
    shell.setScreenUrl(QStringLiteral("SettingsScreen"),
                       QUrl(QStringLiteral("qrc:/varnoq/features/settings/qml/SettingsScreen.qml")));
    shell.setControllerFactory(QStringLiteral("SettingsScreen"), [](ShellRoot& root, QObject* owner) -> QObject* {
        // Gives null when owner is not a QQuickItem; the host is then built without an item.
        auto* item = qobject_cast<QQuickItem*>(owner);
        // Built before the controller, which takes it by reference. owner is its parent only until
        // the controller exists.
        auto* host = new QmlSheetHost(item, owner);
        auto* page = new SettingsScreenController(root.container(), settingsServicesOf(root.container(), root.timers()),
                                                  *host, owner);
        // The host goes with the controller that uses it.
        host->setParent(page);
        return page;
    });
}

} // namespace varnoq
