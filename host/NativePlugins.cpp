/*
 * Creates the native plug-ins as children of the QML engine and finds them again by a marker
 * property. The engine owns and deletes them, so no list is kept here.
 */
#include "NativePlugins.h"

#include "plugins/BluetoothPrinterPlugin.h"
#include "plugins/FileSelectorPlugin.h"
#include "plugins/SecureStoragePlugin.h"
#include "plugins/ShareSheetPlugin.h"
#include "plugins/SqliteLoaderPlugin.h"
#include "plugins/UrlLauncherPlugin.h"

#include <QQmlEngine>

namespace varnoq::host {

void registerNativePlugins(QQmlEngine* engine)
{
    // Children are listed in creation order, so this sequence is what registeredPluginNames
    // reports.
    FileSelectorPlugin::registerWith(engine);
    SecureStoragePlugin::registerWith(engine);
    BluetoothPrinterPlugin::registerWith(engine);
    SqliteLoaderPlugin::registerWith(engine);
    UrlLauncherPlugin::registerWith(engine);
    ShareSheetPlugin::registerWith(engine);
}

QStringList registeredPluginNames(const QQmlEngine* engine)
{
    QStringList names;
    if (!engine)
        return names;
    // The engine may have other children; NativePlugin's constructor sets the marker.
    for (QObject* child : engine->children()) {
        if (child->property("varnoqPlugin").toBool())
            names << child->objectName();
    }
    return names;
}

} // namespace varnoq::host
