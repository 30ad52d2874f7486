#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace varnoq {

// Encodes pictures as PNG with zlib level 6 and the Paeth filter on every
// row: 8-bit RGBA when the image has an alpha channel (transparency kept),
// else 8-bit RGB.
class PngEncoder
{
public:
    // The PNG bytes, or none when the image is null or encoding fails.
    static std::optional<QByteArray> encode(const QImage& image);
};

} // namespace varnoq
