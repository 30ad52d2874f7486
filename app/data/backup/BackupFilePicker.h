#pragma once

#include "data/backup/BackupFileType.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace varnoq {

// The file dialog step of picking a backup: the path chosen, or none when
// the user cancels. The settings backup panel supplies the real dialog.
class BackupFilePicker
{
public:
    virtual ~BackupFilePicker() = default;
    virtual QFuture<std::optional<QString>> pickFile(const BackupFileType& type) = 0;
};

} // namespace varnoq
