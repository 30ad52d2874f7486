#pragma once

namespace varnoq {

class ShellRoot;

// The gate's first-run, prepare-data and reconnect screens with their
// controllers ("OnboardingScreen", "PrepareDataScreen", "ReconnectScreen").
void registerOnboardingScreens(ShellRoot& shell);

} // namespace varnoq
