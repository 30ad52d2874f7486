#pragma once

#include "data/images/StoredPhoto.h"

#include <QByteArray>
#include <QString>

namespace varnoq {

// Turns a picked picture into what is stored: at most 640 pixels on the
// longer side, EXIF orientation applied, as JPEG (menu photos, quality 78,
// transparency over white) or PNG (logos, transparency kept). A picture
// already in the target format, within 640 pixels and 122,880 bytes is kept
// byte for byte. Never fails: whatever cannot be read or encoded passes
// through unchanged under the suffix its first bytes give. Pure; runs on
// the calling thread.
class PhotoEncoder
{
public:
    static constexpr int maxSide = 640;
    static constexpr qsizetype maxPassThroughBytes = 120 * 1024;
    static constexpr int jpegQuality = 78;

    // Target "jpg".
    static StoredPhoto menuPhoto(const QByteArray& bytes);
    // Target "png"; for both logo slots.
    static StoredPhoto shopLogo(const QByteArray& bytes);
    // "jpg" for FF D8 FF, "png" for 89 50 4E 47, "webp" for "WEBP" at byte 8,
    // "heic" for "ftyp" at byte 4, else "jpg".
    static QString photoSuffix(const QByteArray& bytes);

private:
    static StoredPhoto encode(const QByteArray& bytes, const QString& target);
};

// The free forms the screens and the sync engine call.
inline StoredPhoto menuPhoto(const QByteArray& bytes)
{
    return PhotoEncoder::menuPhoto(bytes);
}
inline StoredPhoto shopLogo(const QByteArray& bytes)
{
    return PhotoEncoder::shopLogo(bytes);
}
inline QString photoSuffix(const QByteArray& bytes)
{
    return PhotoEncoder::photoSuffix(bytes);
}

} // namespace varnoq
