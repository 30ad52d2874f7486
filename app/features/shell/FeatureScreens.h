#pragma once

namespace varnoq {

class ShellRoot;

// Lets every screen area plug its screens and controllers into the shell
// (`ShellRoot::setScreenUrl`, `ShellRoot::setControllerFactory`).
void registerFeatureScreens(ShellRoot& shell);

} // namespace varnoq
