#pragma once

#include <QByteArray>
#include <QString>

namespace varnoq {

// The few file-system steps the store files and picture stores are built
// from. Each throws FileOperationException with the path and the system's
// reason when it fails.
class FileOperations
{
public:
    // Writes bytes to path (replacing it), then flushes them to the disk.
    static void writeDurably(const QString& path, const QByteArray& bytes);
    // Renames from to to, replacing an existing to in one step.
    static void renameReplacing(const QString& from, const QString& to);
    // Renames from to to; fails when to exists, which is never replaced.
    static void renameKeeping(const QString& from, const QString& to);
    // Deletes the file when it exists.
    static void removeIfExists(const QString& path);
};

} // namespace varnoq
