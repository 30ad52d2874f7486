/*
 * Turns file-system steps into calls that either succeed or throw through fail(), which joins the
 * step, the path and the reason. The two renames share one path: renameKeeping checks the target,
 * then hands over to renameReplacing.
 */
#include "data/db/FileOperations.h"

#include "data/db/FileOperationException.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace varnoq {

namespace {

std::filesystem::path nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason)
{
    throw FileOperationException(QStringLiteral("%1 %2: %3").arg(what, path, reason));
}

} // namespace

void FileOperations::writeDurably(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("Cannot write"), path, file.errorString());
    // write() may only fill QFile's buffer, so flush() must pass the bytes to the system before
    // the sync below can push them to the disk.
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail(QStringLiteral("Cannot write"), path, file.errorString());
#ifdef Q_OS_WIN
    const int synced = _commit(file.handle());
#else
    const int synced = ::fsync(file.handle());
#endif
    if (synced != 0)
        fail(QStringLiteral("Cannot flush"), path, QString::fromLocal8Bit(std::strerror(errno)));
    file.close();
    // close() returns nothing, so a failure shows only in error().
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("Cannot write"), path, file.errorString());
}

void FileOperations::renameReplacing(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        fail(QStringLiteral("Cannot rename"), from + QStringLiteral(" to ") + to, QString::fromStdString(error.message()));
}

void FileOperations::renameKeeping(const QString& from, const QString& to)
{
    // exists() follows links, so a link whose target is gone counts as missing; isSymLink() still
    // finds it.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        fail(QStringLiteral("Cannot rename"), from + QStringLiteral(" to ") + to, QStringLiteral("the target exists"));
    renameReplacing(from, to);
}

void FileOperations::removeIfExists(const QString& path)
{
    const QFileInfo info(path);
    // A dangling link is still deleted, while a path with nothing behind it is no error.
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file(path);
    if (!file.remove())
        fail(QStringLiteral("Cannot delete"), path, file.errorString());
}

} // namespace varnoq
