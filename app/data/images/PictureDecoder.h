#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace varnoq {

// Decodes a picked picture for storing, scaled to at most maxSide pixels on
// its longer side while it is decoded, so that a photo of any size (an
// 8000 x 6000 JPEG, a 9000 x 9000 PNG) takes at most memoryLimitBytes: JPEG
// through the decoder's own scaling, PNG row by row into the smaller image,
// other formats through Qt's readers within the same limit. EXIF orientation
// is applied. None when the picture cannot be read, is cut short, or the
// decoder reports it damaged (a JPEG with corrupt data in its middle would
// otherwise come out as a picture of garbage). Pure; runs on any thread.
class PictureDecoder
{
public:
    static constexpr qsizetype memoryLimitBytes = qsizetype(64) << 20;

    static std::optional<QImage> decode(const QByteArray& bytes, int maxSide);
};

} // namespace varnoq
