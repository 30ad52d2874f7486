/*
 * Asks the file selector plug-in for one path and returns the answer as a future that is already
 * finished. The plug-in call runs synchronously, so pickCsvFile() returns only once the call has.
 * A missing plug-in or a failed call becomes a failed future, while a call that yields no path is
 * a normal, empty result.
 */
#include "features/catalog_import/HostFilePicker.h"

#include "../../../platform/UiEngine.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <stdexcept>

namespace varnoq {

HostFilePicker::HostFilePicker(std::shared_ptr<const AppLocalizations> strings)
    : _strings(std::move(strings))
{ }

QFuture<std::optional<QString>> HostFilePicker::pickCsvFile()
{
    QObject* plugin = platform::plugin(platform::kFileSelectorPlugin);
    if (!plugin)
        return QtFuture::makeExceptionalFuture<std::optional<QString>>(
            std::make_exception_ptr(std::runtime_error("no file selector")));
    const QVariantList groups { QVariantMap {
        { QStringLiteral("label"), _strings->importPickerGroup() },
        { QStringLiteral("extensions"), QStringList { "csv", "txt", "tsv" } },
        { QStringLiteral("mimeTypes"), QStringList { "text/csv", "text/plain" } },
    } };
    QString path;
    // The direct connection makes the call fill `path` before invokeMethod returns. The argument
    // types and their order must match the plug-in's method, otherwise the call returns false.
    const bool called = QMetaObject::invokeMethod(plugin, "openFile", Qt::DirectConnection, Q_RETURN_ARG(QString, path),
        Q_ARG(QString, _strings->importIntroPick()), Q_ARG(QVariantList, groups),
        Q_ARG(QString, _strings->importPickerAccept()), Q_ARG(QString, _strings->importCancel()));
    if (!called)
        return QtFuture::makeExceptionalFuture<std::optional<QString>>(
            std::make_exception_ptr(std::runtime_error("file selector call failed")));
    if (path.isEmpty())
        return QtFuture::makeReadyFuture(std::optional<QString>());
    return QtFuture::makeReadyFuture(std::optional<QString>(path));
}

} // namespace varnoq
