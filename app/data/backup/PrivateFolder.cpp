/*
 * Creates, checks, fills and empties a folder that only the current user can enter. On Unix it
 * uses system calls directly, because the checks on links, owner and mode need them; elsewhere
 * Qt's file classes do a simpler version. A caller runs ensure before it puts files in the folder,
 * as createFile does not check the folder itself.
 */
#include "data/backup/PrivateFolder.h"

#include "data/db/FileOperationException.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varnoq {

namespace {

[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw FileOperationException(what + QStringLiteral(": ") + path);
}

#ifdef Q_OS_UNIX
QString reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
#endif

} // namespace

void PrivateFolder::ensure(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is no failure yet: the checks below decide whether the existing name is acceptable.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        fail(QStringLiteral("Cannot create the folder (") + reason() + u')', path);
    struct stat info;
    // lstat describes the name itself; stat would follow a link and report its target, so the link
    // test below would never match.
    if (::lstat(native.constData(), &info) != 0)
        fail(QStringLiteral("Cannot inspect the folder (") + reason() + u')', path);
    if (S_ISLNK(info.st_mode))
        fail(QStringLiteral("Refused a folder that is a symbolic link"), path);
    if (!S_ISDIR(info.st_mode))
        fail(QStringLiteral("Refused a folder name held by something else"), path);
    if (info.st_uid != ::geteuid())
        fail(QStringLiteral("Refused a folder that belongs to another user"), path);
    // Comes after the owner check. An existing folder of mode 0755 is narrowed to 0700, and bits
    // that the umask took from mkdir are put back.
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        fail(QStringLiteral("Cannot restrict the folder (") + reason() + u')', path);
#else
    const QFileInfo info(path);
    if (info.isSymLink())
        fail(QStringLiteral("Refused a folder that is a link"), path);
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        fail(QStringLiteral("Cannot create the folder"), path);
#endif
}

std::unique_ptr<QFile> PrivateFolder::createFile(const QString& path)
{
    auto file = std::make_unique<QFile>();
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // unlink removes a link, not its target; ENOENT just means there was no earlier file.
    if (::unlink(native.constData()) != 0 && errno != ENOENT)
        fail(QStringLiteral("Cannot remove the earlier file (") + reason() + u')', path);
    // O_EXCL makes the open fail if the name has reappeared since the unlink, so the file written
    // is always a new one.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(QStringLiteral("Cannot create the file (") + reason() + u')', path);
    // From here the QFile owns the descriptor and closes it; when open fails, ownership stays
    // here, hence the explicit close.
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(QStringLiteral("Cannot open the file"), path);
    }
#else
    QFile::remove(path);
    file->setFileName(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(QStringLiteral("Cannot create the file (") + file->errorString() + u')', path);
#endif
    return file;
}

void PrivateFolder::writeFile(const QString& path, const QByteArray& bytes)
{
    const std::unique_ptr<QFile> file = createFile(path);
    // flush empties Qt's own buffer into the system, and must come before fsync, which knows
    // nothing of that buffer.
    if (file->write(bytes) != bytes.size() || !file->flush())
        fail(QStringLiteral("Cannot write the file (") + file->errorString() + u')', path);
#ifdef Q_OS_UNIX
    if (::fsync(file->handle()) != 0)
        fail(QStringLiteral("Cannot flush the file (") + reason() + u')', path);
#endif
    file->close();
}

void PrivateFolder::clear(const QString& path)
{
    // QDir::System is needed to list broken links too.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        QFile::remove(entry.filePath());
    }
    // Links to folders are listed neither as files nor removed above.
    QDirIterator links(path, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (links.hasNext()) {
        const QFileInfo entry = links.nextFileInfo();
        // Real subfolders stay, with their contents.
        if (entry.isSymLink())
            QFile::remove(entry.filePath());
    }
}

void PrivateFolder::removeTree(const QString& path)
{
    const QFileInfo info(path);
    // Tested first because isDir follows links and would be true for a link to a folder.
    if (info.isSymLink()) {
        QFile::remove(path);
        return;
    }
    if (info.isDir())
        QDir(path).removeRecursively(); // removes links, never follows them
}

} // namespace varnoq
