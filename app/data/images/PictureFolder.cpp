/*
 * Maps bare file names to paths in one folder and runs reads, writes and deletions there as
 * background jobs. The folder is resolved on the calling thread, and each job captures only its
 * own copies of path, name and bytes, so it never touches this object. A bad name or a folder that
 * cannot be made gives an empty read or a deletion that does nothing, but a folder failure on
 * import fails the future.
 */
#include "data/images/PictureFolder.h"

#include "core/Identifiers.h"
#include "data/db/FileOperationException.h"
#include "data/db/FileOperations.h"
#include "data/images/BackgroundJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace varnoq {

PictureFolder::PictureFolder(std::function<QString()> supportDirectory, QString folderName, QString defaultExtension)
    : _supportDirectory(std::move(supportDirectory)),
      _folderName(std::move(folderName)),
      _defaultExtension(std::move(defaultExtension))
{
}

QString PictureFolder::extensionOf(const std::optional<QString>& suffix, const QString& defaultExtension)
{
    if (!suffix)
        return defaultExtension;
    QString cleaned;
    // Examples: ".JPEG" gives "jpeg"; "jpeg-xl" leaves six characters and so gives the default.
    for (const QChar ch : suffix->toLower()) {
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'))
            cleaned += ch;
    }
    if (cleaned.isEmpty() || cleaned.size() > 5)
        return defaultExtension;
    return cleaned;
}

bool PictureFolder::isBareName(const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return false;
    // Both separators, whatever the platform: a name comes from the
    // database and from other tills, never from this file system.
    if (name->contains(u'/') || name->contains(u'\\') || name->contains(QChar(0)))
        return false;
    // "." and ".." contain no separator but name folders, so they are refused separately. The last
    // comparison refuses whatever this platform itself still reads as a folder part.
    return *name != QStringLiteral(".") && *name != QStringLiteral("..") && QFileInfo(*name).fileName() == *name;
}

QString PictureFolder::directory()
{
    if (_directory.isEmpty()) {
        const QString support = _supportDirectory();
        if (support.isEmpty())
            throw FileOperationException(QStringLiteral("No application-support folder for %1").arg(_folderName));
        const QString folder = QDir(support).filePath(_folderName);
        if (!QDir().mkpath(folder))
            throw FileOperationException(QStringLiteral("Cannot create the folder %1").arg(folder));
        // Kept only once the folder exists, so a failed attempt is repeated on the next call.
        // After that the folder is not checked again.
        _directory = folder;
    }
    return _directory;
}

std::optional<QString> PictureFolder::pathOf(const std::optional<QString>& name)
{
    if (!isBareName(name))
        return std::nullopt;
    try {
        return QDir(directory()).filePath(*name);
    } catch (const FileOperationException&) {
        return std::nullopt;
    }
}

QFuture<QString> PictureFolder::importBytes(const QByteArray& bytes, const std::optional<QString>& suffix)
{
    QString folder;
    try {
        folder = directory();
    } catch (...) {
        // Reported through the future, so a caller handles a folder failure and a write failure in
        // the same way.
        return QtFuture::makeExceptionalFuture<QString>(std::current_exception());
    }
    const QString name = newId() + u'.' + extensionOf(suffix, _defaultExtension);
    const QString path = QDir(folder).filePath(name);
    return BackgroundJob::run([path, bytes, name] {
        FileOperations::writeDurably(path, bytes);
        // The name is handed out only after the write has returned, so a caller cannot record a
        // name whose write failed.
        return name;
    });
}

QFuture<std::optional<QByteArray>> PictureFolder::bytes(const std::optional<QString>& name)
{
    const auto path = pathOf(name);
    if (!path)
        return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    return BackgroundJob::run([path = *path]() -> std::optional<QByteArray> {
        QFile file(path);
        // A missing file gives no value, whereas an existing empty file gives an empty byte array.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    });
}

QFuture<void> PictureFolder::remove(const std::optional<QString>& name)
{
    const auto path = pathOf(name);
    if (!path)
        return QtFuture::makeReadyFuture();
    return BackgroundJob::run([path = *path] {
        // Already gone or locked: the file stays an orphan, which is harmless.
        if (QFileInfo(path).isFile())
            QFile::remove(path);
    });
}

} // namespace varnoq
