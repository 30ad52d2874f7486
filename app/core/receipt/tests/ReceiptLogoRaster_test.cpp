/*
 * Checks how a picture becomes printer raster bytes and an on-screen preview. Solid-colour
 * pictures are encoded in memory, sent through the asynchronous receiptLogoRaster() and read back
 * dot by dot from the returned bytes. The bit helpers take the row length from the header inside
 * those bytes, so the header comparison in the size test underpins the dot checks. Scaling is also
 * tested on its own, through a probe class, where exact channel values can be compared before
 * dithering.
 */
#include "core/receipt/ReceiptLogoRaster.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace varnoq {

class ReceiptLogoRasterProbe {
public:
    static std::optional<QByteArray> scaledPixels(const QImage& image, int width, int height)
    {
        return ReceiptLogoRaster::_scaledPixels(image, width, height);
    }
};

namespace {

    QByteArray encoded(const QImage& image, const char* format = "PNG")
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format));
        return bytes;
    }

    QByteArray picture(int width, int height, QColor color, const char* format = "PNG")
    {
        QImage image(width, height, QImage::Format_RGBA8888);
        image.fill(color);
        return encoded(image, format);
    }

    // Blocks until the future is done, which also keeps the caller's `bytes` alive for as long as
    // the work may read them.
    std::optional<ReceiptLogo> raster(const QByteArray& bytes, int dotWidth)
    {
        auto future = receiptLogoRaster(bytes, dotWidth);
        future.waitForFinished();
        return future.result();
    }

    QByteArray header(const ReceiptLogo& logo) { return logo.rasterBytes.left(8); }

    bool bitSet(const ReceiptLogo& logo, int row, int dot)
    {
        // Bytes 4 and 5 hold the bytes per row, low byte first. The uchar casts matter because a
        // plain char may be signed, and a byte such as 0xc0 would then turn negative.
        const int perRow = uchar(logo.rasterBytes[4]) | (uchar(logo.rasterBytes[5]) << 8);
        // Rows follow the 8 header bytes, and the leftmost dot is the highest bit: dot 10 is in
        // the second byte of its row under the mask 0x80 >> 2 = 0x20.
        return uchar(logo.rasterBytes[8 + row * perRow + dot / 8]) & (0x80 >> (dot % 8));
    }

    int rowCount(const ReceiptLogo& logo) { return uchar(logo.rasterBytes[6]) | (uchar(logo.rasterBytes[7]) << 8); }

} // namespace

TEST(ReceiptLogoRaster, SizesLandscapePortraitAndThinPictures)
{
    // The height is capped at half the paper width and the picture is centred. 500 x 1000 at 576
    // dots becomes 144 x 288, so it starts at (576 - 144) / 2 = 216. 10 x 1 gives 57.6 rows,
    // rounded to 58 (0x3a).
    const struct {
        int w, h, dots;
        QByteArray header;
        int firstDot, lastDot; // the columns the picture covers
    } cases[] = {
        { 1000, 500, 576, QByteArray::fromHex("1d76300048002001"), 0, 575 },
        { 500, 1000, 576, QByteArray::fromHex("1d76300048002001"), 216, 359 },
        { 10, 1, 576, QByteArray::fromHex("1d7630004800" "3a00"), 0, 575 },
        { 300, 300, 384, QByteArray::fromHex("1d7630003000" "c000"), 96, 287 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.dots);
        const auto logo = raster(picture(c.w, c.h, Qt::black), c.dots);
        ASSERT_TRUE(logo.has_value());
        EXPECT_EQ(header(*logo).toHex(), c.header.toHex());
        const int rows = rowCount(*logo);
        EXPECT_EQ(logo->rasterBytes.size(), 8 + (c.dots / 8) * rows);
        EXPECT_EQ(logo->preview.size(), QSize(c.dots, rows));
        for (int row : { 0, rows - 1 }) {
            // At full width there is no dot to the left, and an index of -1 would read outside the
            // row. The check after lastDot is guarded for the same reason.
            if (c.firstDot > 0) {
                EXPECT_FALSE(bitSet(*logo, row, c.firstDot - 1));
            }
            EXPECT_TRUE(bitSet(*logo, row, c.firstDot));
            EXPECT_TRUE(bitSet(*logo, row, c.lastDot));
            if (c.lastDot < c.dots - 1) {
                EXPECT_FALSE(bitSet(*logo, row, c.lastDot + 1));
            }
        }
    }
}

TEST(ReceiptLogoRaster, WhiteAndTransparentPrintNothing)
{
    // The second colour is black with zero alpha, so it prints nothing only if alpha is taken into
    // account.
    for (QColor color : { QColor(Qt::white), QColor(0, 0, 0, 0) }) {
        const auto logo = raster(picture(40, 20, color), 384);
        ASSERT_TRUE(logo.has_value());
        EXPECT_EQ(logo->rasterBytes.mid(8).count('\0'), logo->rasterBytes.size() - 8);
        EXPECT_EQ(logo->preview.pixelColor(0, 0), QColor(255, 255, 255, 255));
    }
}

TEST(ReceiptLogoRaster, MidGreyFollowsTheDitherMatrix)
{
    const auto logo = raster(picture(64, 32, QColor(128, 128, 128)), 384);
    ASSERT_TRUE(logo.has_value());
    // Cells of the 4 x 4 matrix holding 8 or more print black.
    const bool expected[4][4] = {
        { false, true, false, true },
        { true, false, true, false },
        { false, true, false, true },
        { true, false, true, false },
    };
    for (int row = 0; row < 8; ++row) {
        for (int dot = 0; dot < 8; ++dot) {
            EXPECT_EQ(bitSet(*logo, row, dot), expected[row % 4][dot % 4]) << row << "," << dot;
            const QColor shown = logo->preview.pixelColor(dot, row);
            EXPECT_EQ(shown, expected[row % 4][dot % 4] ? QColor(0, 0, 0) : QColor(255, 255, 255));
        }
    }
}

TEST(ReceiptLogoRaster, DitherIsIndexedByThePictureNotThePaper)
{
    // 199 x 100 at 384 dots is 382 dots wide at offset 1.
    const auto logo = raster(picture(199, 100, QColor(128, 128, 128)), 384);
    // With paper indexing, dot 1 would be black and dot 2 white, the reverse of what is expected
    // here.
    ASSERT_TRUE(logo.has_value());
    EXPECT_FALSE(bitSet(*logo, 0, 0)); // left of the picture
    EXPECT_FALSE(bitSet(*logo, 0, 1)); // picture column 0: matrix 0
    EXPECT_TRUE(bitSet(*logo, 0, 2)); // picture column 1: matrix 8
}

TEST(ReceiptLogoRaster, BoxFilterAveragesAndRepeats)
{
    // This format is not premultiplied, so the fully transparent pixel keeps its blue of 254.
    QImage image(2, 1, QImage::Format_RGBA8888);
    image.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    image.setPixelColor(1, 0, QColor(0, 0, 254, 0));
    const auto shrunk = ReceiptLogoRasterProbe::scaledPixels(image, 1, 1);
    ASSERT_TRUE(shrunk.has_value());
    // Each channel is averaged separately and rounded down: 255 / 2 gives 127 (7f), and blue 254 /
    // 2 gives 127 although its pixel is transparent.
    EXPECT_EQ(shrunk->toHex(), QByteArray("7f007f7f"));

    const auto grown = ReceiptLogoRasterProbe::scaledPixels(image, 4, 2);
    ASSERT_TRUE(grown.has_value());
    // Enlarging repeats pixels without blending: each source column appears twice, and the single
    // row twice.
    EXPECT_EQ(grown->toHex(), QByteArray("ff0000ffff0000ff0000fe000000fe00"
                                         "ff0000ffff0000ff0000fe000000fe00"));
}

TEST(ReceiptLogoRaster, ReadsJpegToo)
{
    const auto logo = raster(picture(200, 100, Qt::black, "JPEG"), 384);
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(rowCount(*logo), 192);
    EXPECT_TRUE(bitSet(*logo, 100, 200));
}

TEST(ReceiptLogoRaster, UnreadableBytesGiveNoLogo)
{
    EXPECT_FALSE(raster(QByteArray("not a picture"), 576).has_value());
    EXPECT_FALSE(raster(QByteArray(), 576).has_value());
    QByteArray cut = picture(100, 100, Qt::black);
    // Twenty bytes keep the PNG signature but end in the middle of the header chunk, so the format
    // is recognisable and the picture still cannot be decoded.
    cut.truncate(20);
    EXPECT_FALSE(raster(cut, 576).has_value());
}

} // namespace varnoq
