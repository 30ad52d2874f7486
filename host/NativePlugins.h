#pragma once

#include <QStringList>

class QQmlEngine;

namespace varnoq::host {

// Registers the six native plug-ins with the engine, in this order: file
// selector, secure credential storage, Bluetooth thermal printer bridge,
// SQLite library loader, URL launcher, share sheet.
void registerNativePlugins(QQmlEngine* engine);

// The names of the plug-ins registered with the engine, in registration order.
QStringList registeredPluginNames(const QQmlEngine* engine);

} // namespace varnoq::host
