#pragma once

// Pictures made on the fly for the photo and logo tests.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace varnoq::picturetest {

// A colourful opaque picture (gradients and noise, so JPEG has work to do).
QImage pattern(int width, int height);
// A picture whose left half is fully transparent and right half opaque red.
QImage halfTransparent(int width, int height);

QByteArray encodeAs(const QImage& image, const char* format, int quality = -1);
// The JPEG grown to exactly size bytes with comment segments (size must not
// be below the JPEG's own).
QByteArray paddedJpeg(const QByteArray& jpeg, qsizetype size);
// The JPEG with an EXIF block carrying the given orientation (1 to 8).
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);

QImage decode(const QByteArray& bytes);

// What a PNG stream says of itself.
struct PngFacts
{
    QSize size;
    int colorType = -1;       // 2 RGB, 6 RGBA
    int zlibLevelFlag = -1;   // FLEVEL of the zlib header: 2 for level 6
    bool everyRowPaeth = false;
};
std::optional<PngFacts> pngFacts(const QByteArray& png);

} // namespace varnoq::picturetest
