/*
 * Passes a file path to a plug-in object by a direct meta-object call and turns its integer answer
 * into a future that is already finished.
 */
#include "data/backup/PluginShareSheet.h"

#include "data/backup/ShareCancelledException.h"
#include "data/db/FileOperationException.h"

#include <QMetaObject>

namespace varnoq {

PluginShareSheet::PluginShareSheet(std::function<QObject*()> plugin, Labels labels)
    : _plugin(std::move(plugin)), _labels(std::move(labels))
{
}

QFuture<void> PluginShareSheet::shareFile(const QString& path, const QString& mimeType, const QString& name)
{
    // The plug-in's method takes the path and the dialog texts only; the name still shows as the
    // last part of the path when LocalBackup calls this.
    Q_UNUSED(mimeType);
    Q_UNUSED(name);
    QObject* plugin = _plugin ? _plugin() : nullptr;
    int outcome = -1;
    if (!plugin || !QMetaObject::invokeMethod(plugin, "shareFile", Qt::DirectConnection, Q_RETURN_ARG(int, outcome),
                                              Q_ARG(QString, path), Q_ARG(QString, _labels.title),
                                              Q_ARG(QString, _labels.accept), Q_ARG(QString, _labels.reject)))
        outcome = -1;
    if (outcome == 0)
        return QtFuture::makeExceptionalFuture<void>(std::make_exception_ptr(ShareCancelledException()));
    // Catches -1, which also stands for a plug-in that is missing or could not be called, and any
    // unknown answer such as 2.
    if (outcome != 1)
        return QtFuture::makeExceptionalFuture<void>(std::make_exception_ptr(
            FileOperationException(QStringLiteral("The share sheet did not take %1").arg(path))));
    return QtFuture::makeReadyFuture();
}

} // namespace varnoq
