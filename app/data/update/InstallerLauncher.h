#pragma once

#include <QString>
#include <QStringList>

namespace varnoq {

// Starts a downloaded installer as a new process without waiting for it.
class InstallerLauncher
{
public:
    virtual ~InstallerLauncher() = default;
    // Whether the process started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

} // namespace varnoq
