#pragma once

#include <QStringList>

namespace varnoq {

// Puts the application's root page into the engine's window.
class AppRoot {
public:
    // False when the engine has no window to show the root in.
    static bool start(const QStringList& arguments);
};

} // namespace varnoq
