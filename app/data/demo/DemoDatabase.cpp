/*
 * Locates, deletes and opens the demo store file, asking the supplied function for the folder at
 * each use instead of keeping a path.
 */
#include "data/demo/DemoDatabase.h"

#include "data/db/FileOperationException.h"
#include "data/db/FileOperations.h"
#include "data/db/StoreFiles.h"
#include "data/db/schema/SystemDatabase.h"

#include <QDir>

namespace varnoq {

DemoDatabase::DemoDatabase(std::function<QString()> supportDirectory) : _supportDirectory(std::move(supportDirectory)) {}

DemoDatabase DemoDatabase::inApplicationSupport()
{
    return DemoDatabase([] { return SystemDatabase::applicationSupportFolder(); });
}

QString DemoDatabase::file() const
{
    return QDir(_supportDirectory()).filePath(QString::fromLatin1(fileName));
}

void DemoDatabase::remove() const
{
    const QString path = file();
    FileOperations::removeIfExists(path);
    // Companions and index are named after the main file's path, so they are removed even when
    // that file is already gone.
    for (const QString& suffix : StoreFiles::companionSuffixes())
        FileOperations::removeIfExists(path + suffix);
    StoreFiles::removeIndexOf(path);
}

PosDatabase DemoDatabase::open() const
{
    // Captures a copy of the function and not this, because the lambda may run after the
    // DemoDatabase is gone.
    return PosDatabase(Database::openLazily([supportDirectory = _supportDirectory] {
        const QString folder = supportDirectory();
        // An empty folder name would otherwise lead to a relative path.
        if (folder.isEmpty() || !QDir().mkpath(folder))
            throw FileOperationException(QStringLiteral("Cannot create the folder %1").arg(folder));
        return QDir(folder).filePath(QString::fromLatin1(fileName));
    }));
}

} // namespace varnoq
