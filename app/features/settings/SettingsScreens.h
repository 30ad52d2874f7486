#pragma once

namespace varnoq {

class ShellRoot;

// The settings tab ("SettingsScreen") and its controller.
void registerSettingsScreens(ShellRoot& shell);

} // namespace varnoq
