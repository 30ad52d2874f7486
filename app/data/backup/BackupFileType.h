#pragma once

#include <QString>
#include <QStringList>

namespace varnoq {

// The type group a file dialog offers for backup packages.
struct BackupFileType
{
    QString label = QStringLiteral("Varnoq backup");
    QString mimeType = QStringLiteral("application/zip");
    QStringList extensions{QStringLiteral("varnoqbackup"), QStringLiteral("noqvarbackup"), QStringLiteral("zip")};
};

} // namespace varnoq
