#pragma once

namespace varnoq {

class ShellRoot;

// The settings panels that reach the cloud and the updater: "BackupPanel",
// "SyncSettingsPanel" and "AboutPanel", each a QML file over its controller.
void registerCloudSettingsScreens(ShellRoot& shell);

} // namespace varnoq
