#include "data/backup/PluginShareSheet.h"

#include "data/db/FileOperationException.h"

#include <QMetaObject>

namespace varnoq {

PluginShareSheet::PluginShareSheet(std::function<QObject*()> plugin) : _plugin(std::move(plugin)) {}

QFuture<void> PluginShareSheet::shareFile(const QString& path, const QString& mimeType, const QString& name)
{
    Q_UNUSED(mimeType);
    Q_UNUSED(name);
    QObject* plugin = _plugin ? _plugin() : nullptr;
    bool shared = false;
    if (!plugin || !QMetaObject::invokeMethod(plugin, "shareFile", Qt::DirectConnection, Q_RETURN_ARG(bool, shared),
                                              Q_ARG(QString, path)) ||
        !shared) {
        return QtFuture::makeExceptionalFuture<void>(
            std::make_exception_ptr(FileOperationException(QStringLiteral("The share sheet did not open for %1").arg(path))));
    }
    return QtFuture::makeReadyFuture();
}

} // namespace varnoq
