#pragma once

#include "core/scanner/HardwareKeyboard.h"

#include <QFuture>
#include <QPointer>

#include <functional>
#include <optional>

namespace varnoq {

class Container;
class SheetHost;

// What the home shell starts and asks besides the container's values: the
// sync scheduler it keeps while open, the update check, and the owner-PIN
// setup sheet. Tests give their own.
struct HomeShellServices {
    // The scheduler read once when the shell opens.
    std::function<void()> startScheduler;
    std::function<void()> stopScheduler;
    // Whether the updater knows its version and feed; the silent check.
    std::function<bool()> updaterSupported;
    std::function<void()> checkForUpdates;
    // Calls fn now and whenever the sync phase turns failed or back, or an
    // update becomes ready or stops being ready, for as long as context lives.
    std::function<void(QObject* context, std::function<void(bool)> fn)> followSyncFailed;
    std::function<void(QObject* context, std::function<void(bool)> fn)> followUpdateReady;
    // True only when an owner PIN was saved.
    std::function<QFuture<std::optional<bool>>()> showOwnerPinSetupSheet;
    // The keyboard whose scans stop while the session page covers the shell.
    QPointer<HardwareKeyboard> keyboard = HardwareKeyboard::instance();

    // The services of the container: its scheduler and updater, and the
    // owner-PIN setup sheet shown over `host` (which must outlive the
    // shell; without one the offer answers none).
    static HomeShellServices of(Container& container, SheetHost* host = nullptr);
};

} // namespace varnoq
