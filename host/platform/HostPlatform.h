#pragma once

#include <QVariant>
#include <optional>

class QWindow;

namespace varnoq::host {

// The steps of the host that only mean something on Windows: the parent's
// console, COM, and a title bar that follows the user's app theme. Elsewhere
// they leave the process and the window as they are.
class HostPlatform {
public:
    // Attaches to the parent's console, or under a debugger opens one of its own.
    static void attachConsole();
    static void initializeCom();
    static void uninitializeCom();

    // Sets the window's dark title bar from the user's "AppsUseLightTheme" value.
    static void applySystemTheme(QWindow* window);

    // Whether the title bar should be dark for a read "AppsUseLightTheme" value:
    // none when the value is missing or unreadable, true for 0, false otherwise.
    static std::optional<bool> darkTitleBarFor(const QVariant& appsUseLightTheme);
};

} // namespace varnoq::host
