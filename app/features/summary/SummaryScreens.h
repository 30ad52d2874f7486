#pragma once

namespace varnoq {

class ShellRoot;

// Plugs the summary tab ("SummaryScreen") into the home shell.
void registerSummaryScreens(ShellRoot& shell);

// The chart painters as QML types of the module "Varnoq.Summary" (once per
// process; the screens' QML imports it).
void registerSummaryQmlTypes();

} // namespace varnoq
