/*
 * Turns picture bytes into a printer command and a matching preview in one pass. _raster decodes
 * the picture, picks a size that keeps it within half the paper width in height, and centres it.
 * _scaledPixels then averages the source into that size, _rasterRows dithers the result to one bit
 * per dot, and _paintable draws the preview from those same bits, so both show the same dots.
 */
#include "core/receipt/ReceiptLogoRaster.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace varnoq {

namespace {

    constexpr int kMaxRows = 1200;

    // The 4 x 4 ordered-dither matrix, rows top to bottom.
    constexpr int kBayer[4][4] = {
        { 0, 8, 2, 10 },
        { 12, 4, 14, 6 },
        { 3, 11, 1, 9 },
        { 15, 7, 13, 5 },
    };

    // numerator / denominator for non-negative values, rounded half away from zero.
    qint64 roundedDiv(qint64 numerator, qint64 denominator)
    {
        // Adding half the denominator before dividing does the rounding: 5 / 2 gives (10 + 2) / 4
        // = 3.
        return (2 * numerator + denominator) / (2 * denominator);
    }

    // A started byte counts as a whole one: 576 dots need 72 bytes, 577 need 73.
    int bytesPerRow(int dotWidth) { return (dotWidth + 7) / 8; }

} // namespace

QFuture<std::optional<ReceiptLogo>> receiptLogoRaster(const QByteArray& pictureBytes, int dotWidth)
{
    // The work is done before this returns, on the calling thread. The future is already finished
    // and carries either the result or the exception.
    try {
        return QtFuture::makeReadyFuture(ReceiptLogoRaster::_raster(pictureBytes, dotWidth));
    } catch (...) {
        return QtFuture::makeExceptionalFuture<std::optional<ReceiptLogo>>(std::current_exception());
    }
}

std::optional<ReceiptLogo> ReceiptLogoRaster::_raster(const QByteArray& pictureBytes, int dotWidth)
{
    // The command stores the bytes per row in two bytes, so a wider row could not be expressed.
    if (dotWidth < 1 || bytesPerRow(dotWidth) > 0xFFFF)
        return std::nullopt;

    QImage image;
    {
        QBuffer buffer;
        buffer.setData(pictureBytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        image = reader.read(); // the first frame
    }
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return std::nullopt;

    const qint64 w = image.width();
    const qint64 h = image.height();
    const qint64 d = dotWidth;
    // At 576 dots the limit is 288 rows. A 300 x 100 picture gives 192 rows and keeps the full
    // width. A 200 x 400 picture would give 1152, so it is cut to 288 rows and 144 dots wide, with
    // 216 blank dots on its left.
    const qint64 limit = roundedDiv(d, 2);
    qint64 rows = std::clamp<qint64>(roundedDiv(d * h, w), 1, kMaxRows);
    qint64 width = d;
    if (rows > limit) {
        width = std::clamp<qint64>(roundedDiv(w * limit, h), 1, d);
        rows = limit;
    }
    const qint64 left = std::clamp<qint64>(roundedDiv(d - width, 2), 0, d - width);

    const auto pixels = _scaledPixels(image, int(width), int(rows));
    // The scaled bytes are a separate array, so the decoded picture can be released before the
    // raster is built.
    image = QImage();
    if (!pixels)
        return std::nullopt;

    const QByteArray raster = _rasterRows(*pixels, int(width), int(rows), dotWidth, int(left));
    const int perRow = bytesPerRow(dotWidth);
    QByteArray command;
    command.reserve(8 + raster.size());
    command.append(char(0x1D)).append(char(0x76)).append(char(0x30)).append(char(0x00));
    // Width in bytes and row count follow low byte first: 72 becomes 48 00 and 288 becomes 20 01
    // in hex.
    command.append(char(perRow & 0xFF)).append(char((perRow >> 8) & 0xFF));
    command.append(char(rows & 0xFF)).append(char((rows >> 8) & 0xFF));
    command.append(raster);
    return ReceiptLogo { command, _paintable(raster, dotWidth, int(rows)) };
}

std::optional<QByteArray> ReceiptLogoRaster::_scaledPixels(const QImage& image, int width, int height)
{
    // This format fixes the byte order as red, green, blue, alpha, which the sums below and
    // _rasterRows index by position.
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888);
    if (source.isNull() || width < 1 || height < 1)
        return std::nullopt;
    const qint64 w = source.width();
    const qint64 h = source.height();

    QByteArray out(qsizetype(width) * height * 4, Qt::Uninitialized);
    uchar* target = reinterpret_cast<uchar*>(out.data());
    for (qint64 i = 0; i < height; ++i) {
        const qint64 y0 = h * i / height;
        // Each target row covers at least one source row, also when enlarging, so count is never
        // 0. Shrinking 10 rows to 4, target row 1 averages source rows 2 to 4.
        const qint64 y1 = std::min(std::max(h * (i + 1) / height, y0 + 1), h);
        for (qint64 j = 0; j < width; ++j) {
            const qint64 x0 = w * j / width;
            const qint64 x1 = std::min(std::max(w * (j + 1) / width, x0 + 1), w);
            quint64 sum[4] = { 0, 0, 0, 0 };
            for (qint64 y = y0; y < y1; ++y) {
                const uchar* line = source.constScanLine(int(y));
                for (qint64 x = x0; x < x1; ++x) {
                    const uchar* p = line + x * 4;
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
            const quint64 count = quint64((y1 - y0) * (x1 - x0));
            uchar* t = target + (i * width + j) * 4;
            for (int c = 0; c < 4; ++c)
                t[c] = uchar(sum[c] / count);
        }
    }
    return out;
}

QByteArray ReceiptLogoRaster::_rasterRows(const QByteArray& pixels, int width, int height, int dotWidth, int left)
{
    const int perRow = bytesPerRow(dotWidth);
    // Rows start out white and only black dots set a bit, so margins and the spare bits of the
    // last byte stay 0.
    QByteArray rows(qsizetype(perRow) * height, '\0');
    const uchar* p = reinterpret_cast<const uchar*>(pixels.constData());
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            const uchar* px = p + (qsizetype(i) * width + j) * 4;
            const double a = px[3] / 255.0;
            // The pixel is laid over white paper: a fully transparent one becomes 255, which is
            // above the highest threshold of about 247 and does not print.
            const double luminance = (0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2]) * a + (1.0 - a) * 255.0;
            // The matrix gives 16 thresholds from about 8 to 247. A grey of 128 falls below those
            // of cells 8 to 15, so half the dots print.
            const double threshold = (kBayer[i % 4][j % 4] + 0.5) * 255.0 / 16.0;
            if (luminance < threshold) {
                const int dot = left + j;
                // The leftmost dot is the highest bit: dot 10 sets 0x20 in byte 1.
                rows[qsizetype(i) * perRow + dot / 8] = char(uchar(rows[qsizetype(i) * perRow + dot / 8]) | (0x80 >> (dot % 8)));
            }
        }
    }
    return rows;
}

QImage ReceiptLogoRaster::_paintable(const QByteArray& rows, int dotWidth, int rowCount)
{
    const int perRow = bytesPerRow(dotWidth);
    QImage preview(dotWidth, rowCount, QImage::Format_RGBA8888);
    for (int i = 0; i < rowCount; ++i) {
        uchar* line = preview.scanLine(i);
        for (int x = 0; x < dotWidth; ++x) {
            const bool black = uchar(rows[qsizetype(i) * perRow + x / 8]) & (0x80 >> (x % 8));
            const uchar v = black ? 0 : 255;
            line[x * 4] = v;
            line[x * 4 + 1] = v;
            line[x * 4 + 2] = v;
            line[x * 4 + 3] = 255;
        }
    }
    return preview;
}

} // namespace varnoq
