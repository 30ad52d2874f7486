#pragma once

#include "data/update/AppUpdate.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

namespace varnoq {

// The update operations: read the feed, download and verify the installer,
// start it. Failures are AppUpdateException. Futures complete on the UI thread.
class AppUpdater
{
public:
    // A fraction of the download done, or none when unknown.
    using Progress = std::function<void(std::optional<double>)>;

    virtual ~AppUpdater() = default;

    // The running version as text, "" when there is none.
    virtual QString currentVersion() const = 0;
    // Whether the updater has a current version and a feed address.
    virtual bool hasFeed() const = 0;
    // Whether updates can be installed on this platform at all (a feed and
    // an installer launcher). The home shell starts no checks otherwise.
    virtual bool supported() const = 0;

    // The newer release, or none when the feed names this version or an older one.
    virtual QFuture<std::optional<AppUpdate>> check() = 0;
    // Downloads and verifies the installer; it is then remembered for install.
    virtual QFuture<void> download(const AppUpdate& update, Progress onProgress) = 0;
    // Starts the verified installer and ends the application; the future
    // fails when it could not be started.
    virtual QFuture<void> install() = 0;
    // Closes the HTTP client; later calls fail "network".
    virtual void dispose() = 0;
};

} // namespace varnoq
