#pragma once

#include <QString>
#include <QUrl>

namespace varnoq {

// The installer a feed names: its https address, SHA-256 (64 lower-case
// hexadecimal characters) and size in bytes.
struct AppInstaller
{
    QUrl url;
    QString sha256;
    qint64 size = 0;

    bool operator==(const AppInstaller&) const = default;
};

} // namespace varnoq
