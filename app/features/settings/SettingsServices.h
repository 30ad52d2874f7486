#pragma once

#include "data/db/PosDao.h"
#include "data/db/SystemDao.h"
#include "data/images/LogoManager.h"
#include "data/session/AccountStore.h"
#include "features/history/ReceiptSources.h"
#include "features/session/AccessGate.h"
#include "features/session/OwnerPinServices.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

class AppLocalizations;
class Container;
class SheetHost;
class ShellTimers;

// What the settings screens reach of the application. Each service is
// looked up when it is used, so a swapped store database is followed.
struct SettingsServices {
    // Sign-in, session API, token store, store data access, sync soon.
    OwnerPinServices pin;
    std::function<SystemDao()> system;
    std::function<std::shared_ptr<LogoManager>()> logos;
    std::function<std::shared_ptr<LogoStore>()> logoStore;
    // The access gates, their sheets shown over the given host.
    std::function<std::unique_ptr<AccessGate>(SheetHost&)> gate;
    // The owner PIN sheets: the lock (true on a matching PIN) and the setup
    // (first setting after the owner's sign-in, or a change).
    std::function<QFuture<std::optional<bool>>(SheetHost&)> ownerLockSheet;
    std::function<QFuture<std::optional<bool>>(SheetHost&, bool changing, std::optional<QString> ownerName)>
        ownerPinSetup;
    // The file dialog with image filters: the picked file's path, or none.
    std::function<QFuture<std::optional<QString>>()> pickImage;
    // The one-code scanner: the scanned text, or none.
    std::function<QFuture<std::optional<QString>>(SheetHost&)> scanCode;
    // The owner's cloud sign-in sheet (its token then stored), the stores of
    // an account, and the release of this till on the server.
    std::function<QFuture<std::optional<QString>>(SheetHost&)> ownerSignIn;
    std::function<QFuture<std::vector<AccountStore>>(const QString& ownerToken)> accountStores;
    std::function<QFuture<void>(const QString& tillToken)> releaseTill;
    // The device reset of the store session (the store swap).
    std::function<QFuture<void>()> resetTerminal;
    // Receipt data, printer and logo raster.
    std::function<ReceiptSources()> receipts;
    // The footer's debounce.
    ShellTimers* timers = nullptr;
    std::shared_ptr<const AppLocalizations> strings;
};

// The services over the application's container.
SettingsServices settingsServicesOf(Container& container, ShellTimers& timers);

// The scanner route in single-code mode, as a page over the host's screen:
// the first code given, or none when the route is closed.
QFuture<std::optional<QString>> scanOneCode(SheetHost& host);

// The file dialog of the "file_selector" plug-in with image filters; none
// when the person cancels or no dialog can be shown.
QFuture<std::optional<QString>> pickImageFile();

// Reads a picked picture; refuses bytes Qt cannot decode as an image (a
// text file named .png, a cut-off JPEG), throwing a refusal with the photo
// message.
QByteArray readPictureFile(const QString& path);

} // namespace varnoq
