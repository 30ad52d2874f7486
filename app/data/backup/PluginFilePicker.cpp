/*
 * Asks a plug-in object for a file path by a run-time call through Qt's meta-object system and
 * wraps the answer in a future that is already finished. The call is direct, so pickFile returns
 * only after openFile has.
 */
#include "data/backup/PluginFilePicker.h"

#include "data/db/FileOperationException.h"

#include <QMetaObject>
#include <QVariantMap>

namespace varnoq {

PluginFilePicker::PluginFilePicker(std::function<QObject*()> plugin, Labels labels)
    : _plugin(std::move(plugin))
    , _labels(std::move(labels))
{
}

QFuture<std::optional<QString>> PluginFilePicker::pickFile(const BackupFileType& type)
{
    QObject* plugin = _plugin ? _plugin() : nullptr;
    QVariantMap group;
    group.insert(QStringLiteral("label"), type.label);
    group.insert(QStringLiteral("extensions"), type.extensions);
    group.insert(QStringLiteral("mimeTypes"), QStringList{type.mimeType});
    QString path;
    // The method is looked up by name and argument types, so a changed signature fails here at run
    // time, not at build time.
    if (!plugin
        || !QMetaObject::invokeMethod(plugin, "openFile", Qt::DirectConnection, Q_RETURN_ARG(QString, path),
            Q_ARG(QString, _labels.title), Q_ARG(QVariantList, QVariantList{group}), Q_ARG(QString, _labels.accept),
            Q_ARG(QString, _labels.reject))) {
        return QtFuture::makeExceptionalFuture<std::optional<QString>>(
            std::make_exception_ptr(FileOperationException(QStringLiteral("The file dialog is not available"))));
    }
    // Null means cancelled; an empty but non-null text would count as a chosen path.
    if (path.isNull())
        return QtFuture::makeReadyFuture(std::optional<QString>());
    return QtFuture::makeReadyFuture(std::optional<QString>(path));
}

} // namespace varnoq
