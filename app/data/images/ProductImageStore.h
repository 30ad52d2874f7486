#pragma once

#include "data/images/DecodedImages.h"
#include "data/images/PictureFolder.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace varnoq {

// The product photos: files in "product_images" in the application-support
// folder, named by a new UUID and a short extension ("jpg" by default), with
// a cache of the most recent decodes for the screens. One per process; call
// from the UI thread. The local backup reads and writes the folder directly.
class ProductImageStore
{
public:
    static constexpr const char* folderName = "product_images";

    explicit ProductImageStore(std::function<QString()> supportDirectory, int decodedCapacity = 32);

    // The extension a suffix gives for a photo ("jpg" when unusable).
    static QString imageFileExtension(const std::optional<QString>& suffix);

    // Writes the bytes under a new name, flushed to disk; the name. A write
    // error fails the future (FileOperationException).
    QFuture<QString> importBytes(const QByteArray& bytes, const std::optional<QString>& suffix);
    // The photo's bytes; none for an empty or path-carrying name or a missing file.
    QFuture<std::optional<QByteArray>> bytes(const std::optional<QString>& name);
    // Forgets the photo's decodes, then deletes its file; errors are ignored.
    QFuture<void> remove(const std::optional<QString>& name);
    // The photo decoded at most targetWidth pixels wide (never upscaled,
    // aspect kept, EXIF orientation applied), through the cache; none for
    // an empty name, a missing file or undecodable bytes.
    QFuture<std::optional<QImage>> image(const QString& name, int targetWidth);

    // The folder, created when missing (throws FileOperationException when it cannot be).
    QString directory() { return _folder.directory(); }
    DecodedImages& decodedImages() { return _decodedImages; }

private:
    PictureFolder _folder;
    DecodedImages _decodedImages;
};

} // namespace varnoq
