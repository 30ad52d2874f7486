#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace varnoq {

// A folder of this user's own inside a shared temporary folder, where
// another account could plant or link names beforehand. The folder is made
// with mode 0700 and its files with 0600; an existing name that is a link,
// no folder, or another user's is refused. Failures are
// FileOperationException.
class PrivateFolder
{
public:
    // Creates the folder (not its parents) when missing; checks an existing one.
    static void ensure(const QString& path);
    // A new file of mode 0600 at path (an earlier file or link of that name
    // is removed first, never followed), open for writing.
    static std::unique_ptr<QFile> createFile(const QString& path);
    // Writes the bytes to a new private file and flushes them to the disk.
    static void writeFile(const QString& path, const QByteArray& bytes);
    // Deletes every entry of the folder that is not a folder (links are
    // removed, never followed). Errors are ignored.
    static void clear(const QString& path);
    // Deletes the folder and everything in it, without following links.
    // Errors are ignored.
    static void removeTree(const QString& path);
};

} // namespace varnoq
