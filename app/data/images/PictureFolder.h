#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

namespace varnoq {

// One folder of picture files in the application-support folder, shared by
// the product-photo and logo stores. Files are named by a new UUID, ".",
// and a short extension; the database keeps only such bare names. A name
// that is empty or carries a folder part refers to no file, so nothing
// outside the folder can be read or deleted through it.
//
// The folder is created (with its parents) the first time it is needed and
// then kept. File work runs off the UI thread; call from the UI thread.
class PictureFolder
{
public:
    // folderName below the folder that supportDirectory yields;
    // defaultExtension when the caller's suffix is unusable.
    PictureFolder(std::function<QString()> supportDirectory, QString folderName, QString defaultExtension);

    // Lower-cased, every character but a-z and 0-9 dropped; 1 to 5
    // characters are used, anything else gives defaultExtension.
    static QString extensionOf(const std::optional<QString>& suffix, const QString& defaultExtension);
    // True when the name is a bare file name that can lie in the folder.
    static bool isBareName(const std::optional<QString>& name);

    // Writes the bytes under a new name, flushed to disk; the name. A write
    // error fails the future (FileOperationException).
    QFuture<QString> importBytes(const QByteArray& bytes, const std::optional<QString>& suffix);
    // The file's bytes; none for a name that refers to no file, or a
    // missing or unreadable file.
    QFuture<std::optional<QByteArray>> bytes(const std::optional<QString>& name);
    // Deletes the file when it exists; file-system errors are ignored.
    QFuture<void> remove(const std::optional<QString>& name);

    // The full path of a bare name (the folder is created when missing);
    // none for any other name or when the folder cannot be made.
    std::optional<QString> pathOf(const std::optional<QString>& name);
    // The folder, created when missing; throws FileOperationException when
    // it cannot be made.
    QString directory();

private:
    std::function<QString()> _supportDirectory;
    QString _folderName;
    QString _defaultExtension;
    QString _directory;
};

} // namespace varnoq
