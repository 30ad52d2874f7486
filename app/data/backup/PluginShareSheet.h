#pragma once

#include "data/backup/BackupShareSheet.h"

#include <QObject>

#include <functional>

namespace varnoq {

// The share sheet of the host's "share_sheet" plug-in, which offers
// Q_INVOKABLE bool shareFile(QString path). The plug-in is looked up at each
// share (the application passes platform::plugin(platform::kShareSheetPlugin)).
// A missing plug-in or a refusal fails with FileOperationException.
class PluginShareSheet : public BackupShareSheet
{
public:
    explicit PluginShareSheet(std::function<QObject*()> plugin);

    QFuture<void> shareFile(const QString& path, const QString& mimeType, const QString& name) override;

private:
    std::function<QObject*()> _plugin;
};

} // namespace varnoq
