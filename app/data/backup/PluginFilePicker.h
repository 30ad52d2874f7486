#pragma once

#include "data/backup/BackupFilePicker.h"

#include <QObject>

#include <functional>

namespace varnoq {

// The file dialog step over the host's file-selector plug-in, which answers
// Q_INVOKABLE QString openFile(title, typeGroups, acceptLabel, rejectLabel)
// with a local path, or a null text when the person cancelled. The plug-in
// is looked up at each pick; without one the pick fails with
// FileOperationException.
class PluginFilePicker : public BackupFilePicker
{
public:
    struct Labels {
        QString title;
        QString accept;
        QString reject;
    };

    PluginFilePicker(std::function<QObject*()> plugin, Labels labels);

    QFuture<std::optional<QString>> pickFile(const BackupFileType& type) override;

private:
    std::function<QObject*()> _plugin;
    Labels _labels;
};

} // namespace varnoq
