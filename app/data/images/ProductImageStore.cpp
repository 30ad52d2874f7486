/*
 * Forwards file work to a PictureFolder for "product_images" and puts decoded pictures behind the
 * DecodedImages cache. image asks the cache by name and width and supplies the read and decode
 * steps as a callback; remove clears the name from the cache before the file is deleted.
 */
#include "data/images/ProductImageStore.h"

#include "data/images/BackgroundJob.h"

#include <QBuffer>
#include <QImageReader>

#include <stdexcept>

namespace varnoq {

namespace {

const QString kPhotoExtension = QStringLiteral("jpg");

// The first frame at most width pixels wide; throws when the bytes do not decode.
QImage decodeAtWidth(const QByteArray& bytes, int width)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The orientation is applied here, so the width tested below is the one seen on screen.
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("The photo cannot be decoded: " + reader.errorString().toStdString());
    if (width > 0 && image.width() > width) {
        // Rounds to nearest, with both terms doubled so that halves stay exact: 1000 x 335 at
        // width 100 gives (67000 + 1000) / 2000 = 34. A very flat photo keeps one row.
        const int height = std::max(1, int((2 * qint64(image.height()) * width + image.width()) / (2 * qint64(image.width()))));
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

} // namespace

ProductImageStore::ProductImageStore(std::function<QString()> supportDirectory, int decodedCapacity)
    : _folder(std::move(supportDirectory), QString::fromLatin1(folderName), kPhotoExtension),
      _decodedImages(decodedCapacity)
{
}

QString ProductImageStore::imageFileExtension(const std::optional<QString>& suffix)
{
    return PictureFolder::extensionOf(suffix, kPhotoExtension);
}

QFuture<QString> ProductImageStore::importBytes(const QByteArray& bytes, const std::optional<QString>& suffix)
{
    return _folder.importBytes(bytes, suffix);
}

QFuture<std::optional<QByteArray>> ProductImageStore::bytes(const std::optional<QString>& name)
{
    return _folder.bytes(name);
}

QFuture<void> ProductImageStore::remove(const std::optional<QString>& name)
{
    if (name)
        _decodedImages.forget(*name);
    return _folder.remove(name);
}

QFuture<std::optional<QImage>> ProductImageStore::image(const QString& name, int targetWidth)
{
    if (name.isEmpty())
        return QtFuture::makeReadyFuture(std::optional<QImage>());
    // The callback captures this, so the store must outlive its use.
    return _decodedImages.resolve(name, targetWidth, [this, name, targetWidth] {
        // With no context given, the decode runs on the thread that finishes the read, or at once
        // if the read is already done. A missing file gives no value, while undecodable bytes
        // throw and fail this future.
        return _folder.bytes(name).then([targetWidth](const std::optional<QByteArray>& bytes) -> std::optional<QImage> {
            if (!bytes)
                return std::nullopt;
            return decodeAtWidth(*bytes, targetWidth);
        });
    });
}

} // namespace varnoq
