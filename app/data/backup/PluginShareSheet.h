#pragma once

#include "data/backup/BackupShareSheet.h"

#include <QObject>

#include <functional>

namespace varnoq {

// The share sheet of the host's "share_sheet" plug-in, which offers
// Q_INVOKABLE int shareFile(path, title, acceptLabel, rejectLabel): 1 when
// the file was handed on (on a desktop: saved where the person chose), 0
// when the person cancelled, -1 when it failed. The plug-in is looked up at
// each share (the application passes
// platform::plugin(platform::kShareSheetPlugin)). A cancel fails with
// ShareCancelledException; a missing plug-in or a failure with
// FileOperationException.
class PluginShareSheet : public BackupShareSheet
{
public:
    // The dialog's title and buttons, in the application's language.
    struct Labels {
        QString title;
        QString accept;
        QString reject;
    };

    PluginShareSheet(std::function<QObject*()> plugin, Labels labels = {});

    QFuture<void> shareFile(const QString& path, const QString& mimeType, const QString& name) override;

private:
    std::function<QObject*()> _plugin;
    Labels _labels;
};

} // namespace varnoq
