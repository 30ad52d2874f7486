/*
 * Makes the pictures the tests feed in and takes encoded ones apart. Images are drawn in memory
 * and encoded by Qt; padding and orientation are then spliced into the finished JPEG as extra
 * segments. PNG streams are read chunk by chunk, because a decoded image no longer tells its
 * compression level or row filters.
 */
#include "PictureTestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

namespace varnoq::picturetest {

QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each run, so encoded sizes don't vary between runs.
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(48));
            // Gradient plus noise can pass 255 and wraps: 254 + 47 = 301 becomes 45.
            line[x] = qRgb((x * 255 / width + noise) % 256, (y * 255 / height + noise) % 256, (x + y + noise) % 256);
        }
    }
    return image;
}

QImage halfTransparent(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Taking the rest of the width covers odd sizes: at width 5 the red starts at column 2 and is
    // 3 wide.
    painter.fillRect(width / 2, 0, width - width / 2, height, QColor(200, 0, 0));
    painter.end();
    return image;
}

QByteArray encodeAs(const QImage& image, const char* format, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the writer's default in place.
    if (quality >= 0)
        writer.setQuality(quality);
    writer.write(image);
    return out;
}

namespace {

QByteArray segment(char marker, const QByteArray& payload)
{
    QByteArray out;
    out.append('\xFF').append(marker);
    // The length counts its own two bytes but not the marker, so a payload may have at most 65533
    // bytes.
    const quint16 length = quint16(payload.size() + 2);
    out.append(char(length >> 8)).append(char(length & 0xFF));
    out.append(payload);
    return out;
}

} // namespace

QByteArray paddedJpeg(const QByteArray& jpeg, qsizetype size)
{
    QByteArray padding;
    qsizetype missing = size - jpeg.size();
    while (missing > 0) {
        // A segment costs 4 bytes of framing; keep each between 5 and 65537 bytes.
        qsizetype take = std::min<qsizetype>(missing, 65537);
        // Avoids a rest too small for a segment. With 65540 bytes missing, a full segment would
        // leave 3; taking 65532 leaves 8.
        if (missing - take > 0 && missing - take < 5)
            take -= 5;
        padding += segment('\xFE', QByteArray(take - 4, 'p'));
        missing -= take;
    }
    // The first two bytes are the start-of-image marker, which must stay in front.
    return jpeg.left(2) + padding + jpeg.mid(2);
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    // Big-endian TIFF header, whose last four bytes say that the directory starts at offset 8,
    // right behind it.
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff.append("\0\x01", 2);                               // one entry
    tiff.append("\x01\x12\0\x03\0\0\0\x01", 8);             // orientation, SHORT, count 1
    // A SHORT fills the front of the four-byte value field, so orientation 6 is written 00 06 00
    // 00.
    tiff.append(char(0)).append(char(orientation)).append("\0\0", 2);
    tiff.append("\0\0\0\0", 4);                             // no next IFD
    return jpeg.left(2) + segment('\xE1', QByteArray("Exif\0\0", 6) + tiff) + jpeg.mid(2);
}

QImage decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

std::optional<PngFacts> pngFacts(const QByteArray& png)
{
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    PngFacts facts;
    QByteArray idat;
    qsizetype at = 8;
    // A chunk has 12 bytes besides its data: length, type and checksum. The checksum is skipped,
    // not verified.
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        const QByteArray data = png.mid(at + 8, length);
        if (type == "IHDR") {
            facts.size = QSize(int(qFromBigEndian<quint32>(data.constData())), int(qFromBigEndian<quint32>(data.constData() + 4)));
            facts.colorType = quint8(data[9]);
        } else if (type == "IDAT") {
            idat += data;
        }
        at += 12 + length;
    }
    if (idat.size() < 2 || facts.size.isEmpty())
        return std::nullopt;
    // The top two bits of the second zlib byte: 0x9C gives 2.
    facts.zlibLevelFlag = (quint8(idat[1]) >> 6) & 3;
    const int channels = facts.colorType == 6 ? 4 : 3;
    // Each row starts with a filter byte, and 8 bits a channel are assumed. At 640 x 480 RGBA a
    // row takes 1 + 640 * 4 = 2561 bytes, 1229280 in all.
    const qsizetype stride = 1 + qsizetype(facts.size.width()) * channels;
    const quint32 expected = quint32(stride * facts.size.height());
    QByteArray framed(4, '\0');
    // qUncompress wants the unpacked size as four big-endian bytes before the zlib data, which PNG
    // doesn't have.
    qToBigEndian<quint32>(expected, framed.data());
    const QByteArray raw = qUncompress(framed + idat);
    if (raw.size() != qsizetype(expected))
        return std::nullopt;
    facts.everyRowPaeth = true;
    // Filter type 4 is Paeth; a single row with another filter makes the result false.
    for (int y = 0; y < facts.size.height(); ++y)
        facts.everyRowPaeth = facts.everyRowPaeth && raw[y * stride] == 4;
    return facts;
}

} // namespace varnoq::picturetest
