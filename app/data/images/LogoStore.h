#pragma once

#include "data/images/PictureFolder.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

namespace varnoq {

// The logo files of the two logo slots: files in "logo" in the
// application-support folder, named by a new UUID and a short extension
// ("png" by default). One per process; call from the UI thread. LogoManager
// keeps exactly one file per slot in step with the store's logo metas.
class LogoStore
{
public:
    static constexpr const char* folderName = "logo";

    explicit LogoStore(std::function<QString()> supportDirectory);

    // The extension a suffix gives for a logo ("png" when unusable).
    static QString logoFileExtension(const std::optional<QString>& suffix);

    // Writes the bytes under a new name, flushed to disk; the name. A write
    // error fails the future (FileOperationException).
    QFuture<QString> importBytes(const QByteArray& bytes, const std::optional<QString>& suffix);
    // The logo's bytes; none for an empty or path-carrying name or a missing file.
    QFuture<std::optional<QByteArray>> bytes(const std::optional<QString>& name);
    // Deletes the logo's file; errors are ignored.
    QFuture<void> remove(const std::optional<QString>& name);

    // The folder, created when missing (throws FileOperationException when it cannot be).
    QString directory() { return _folder.directory(); }

private:
    PictureFolder _folder;
};

} // namespace varnoq
