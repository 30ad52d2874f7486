/*
 * Detects a picture's type from its first bytes, reads its size from the header, then either
 * returns the input as it came or decodes it scaled and encodes it in the target format.
 * PictureDecoder does the scaling; PngEncoder or encodeJpeg does the writing. When one of these
 * steps fails, the original bytes come back with the detected suffix, not the target's.
 */
#include "data/images/PhotoEncoder.h"

#include "data/images/PictureDecoder.h"
#include "data/images/PngEncoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace varnoq {

namespace {

// The length test must come first, since sliced needs a range inside the bytes: "WEBP" at 8 needs
// at least 12 bytes.
bool hasAt(const QByteArray& bytes, qsizetype offset, QByteArrayView signature)
{
    return bytes.size() >= offset + signature.size() && QByteArrayView(bytes).sliced(offset, signature.size()) == signature;
}

std::optional<QByteArray> encodeJpeg(const QImage& image)
{
    QImage opaque = image;
    // JPEG stores no alpha, so transparent parts are blended over white first; half-transparent
    // black becomes mid grey.
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
    }
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(PhotoEncoder::jpegQuality);
    if (!writer.write(opaque))
        return std::nullopt;
    return out;
}

} // namespace

QString PhotoEncoder::photoSuffix(const QByteArray& bytes)
{
    if (hasAt(bytes, 0, "\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (hasAt(bytes, 0, "\x89PNG"))
        return QStringLiteral("png");
    if (hasAt(bytes, 8, "WEBP"))
        return QStringLiteral("webp");
    if (hasAt(bytes, 4, "ftyp"))
        return QStringLiteral("heic");
    return QStringLiteral("jpg");
}

StoredPhoto PhotoEncoder::menuPhoto(const QByteArray& bytes)
{
    return encode(bytes, QStringLiteral("jpg"));
}

StoredPhoto PhotoEncoder::shopLogo(const QByteArray& bytes)
{
    return encode(bytes, QStringLiteral("png"));
}

StoredPhoto PhotoEncoder::encode(const QByteArray& bytes, const QString& target)
{
    const QString detected = photoSuffix(bytes);
    const StoredPhoto unchanged{bytes, detected};

    // The size from the header alone, without decoding the pixels.
    QSize size;
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader header(&buffer);
        // This is the stored size, before any EXIF turn. Only the longer side is compared below,
        // so swapped sides make no difference.
        size = header.size();
    }
    if (!size.isValid() || size.isEmpty())
        return unchanged;
    // All three conditions must hold: a 600 x 400 PNG logo of 100,000 bytes is kept, while one of
    // 130,000 bytes is encoded again at the same size.
    if (detected == target && std::max(size.width(), size.height()) <= maxSide && bytes.size() <= maxPassThroughBytes)
        return unchanged;

    // Scaled while it is decoded: a photo of any size fits in memory.
    const std::optional<QImage> decoded = PictureDecoder::decode(bytes, maxSide);
    if (!decoded)
        return unchanged;
    const QImage image = *decoded;

    const std::optional<QByteArray> encoded =
        target == QStringLiteral("png") ? PngEncoder::encode(image) : encodeJpeg(image);
    if (!encoded)
        return unchanged;
    return StoredPhoto{*encoded, target};
}

} // namespace varnoq
