/*
 * Reads a picked file into memory under a size limit, hands the bytes to menuPhoto, and can turn
 * the result into a base64 URL for display without a file on disk.
 */
#include "features/catalog/MenuPhotoPicker.h"

#include "data/images/PhotoEncoder.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace varnoq {

std::optional<StoredPhoto> MenuPhotoPicker::load(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.isFile())
        throw std::runtime_error("picked photo is not a file");
    if (info.size() > maxFileBytes)
        throw std::runtime_error("picked photo is too large");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("picked photo cannot be read");
    // One byte past the limit is asked for, so a file that grew after the size check shows up as
    // too large instead of being cut off silently.
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (bytes.size() > maxFileBytes)
        throw std::runtime_error("picked photo is too large");
    return menuPhoto(bytes);
}

QString MenuPhotoPicker::dataUrl(const std::optional<StoredPhoto>& photo)
{
    if (!photo)
        return QString();
    // A suffix other than png is labelled JPEG.
    const QString mime = photo->suffix == QStringLiteral("png") ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
    return QStringLiteral("data:%1;base64,%2").arg(mime, QString::fromLatin1(photo->bytes.toBase64()));
}

} // namespace varnoq
