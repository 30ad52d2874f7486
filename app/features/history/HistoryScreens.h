#pragma once

namespace varnoq {

class ShellRoot;

// The history tab ("HistoryScreen") and its controller.
void registerHistoryScreens(ShellRoot& shell);

} // namespace varnoq
