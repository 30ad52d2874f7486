#pragma once

#include <QFuture>
#include <QString>

namespace varnoq {

// The platform's share sheet for one file.
class BackupShareSheet
{
public:
    virtual ~BackupShareSheet() = default;
    // Offers the file to the user; name is the shared file's name and subject.
    virtual QFuture<void> shareFile(const QString& path, const QString& mimeType, const QString& name) = 0;
};

} // namespace varnoq
