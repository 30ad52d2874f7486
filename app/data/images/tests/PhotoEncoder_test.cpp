/*
 * Checks how a picture's bytes become the photo or logo that is stored. The suffix comes from the
 * leading bytes; menuPhoto aims at JPEG and shopLogo at PNG, and both bring the longer side down
 * to 640. Input that is small and already in the wanted format, or that can't be decoded, must
 * come back byte for byte. The inputs are generated in memory, and the results are decoded again
 * to compare sizes and pixels.
 */
#include "PictureTestSupport.h"

#include "data/images/PhotoEncoder.h"

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::picturetest;

namespace {

// A 500 x 400 JPEG padded to exactly size bytes.
QByteArray jpegOfSize(qsizetype size)
{
    // Tries quality 90, 85 and so on down to 10 until at least 10 bytes are left to fill, enough
    // for a comment segment with its 4 bytes of framing. If nothing fits, the result is empty and
    // the callers' size assertions stop the test.
    for (int quality = 90; quality > 5; quality -= 5) {
        const QByteArray jpeg = encodeAs(pattern(500, 400), "jpeg", quality);
        if (jpeg.size() + 10 <= size)
            return paddedJpeg(jpeg, size);
    }
    return {};
}

} // namespace

TEST(PhotoEncoderTest, SuffixFollowsTheFirstBytes)
{
    // Lengths are given where the literal holds zero bytes, as it would otherwise end at the first
    // one. Signatures cut short fall back to jpg: "RIFF....WEB" with 11 bytes is jpg, with the
    // twelfth byte it is webp. For heic "ftyp" at offset 4 is enough, even with the brand cut off
    // after "he".
    const std::vector<std::pair<QByteArray, QString>> cases{
        {QByteArray(), "jpg"},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), "jpg"},
        {QByteArray("\xFF\xD8", 2), "jpg"},
        {QByteArray("\x89PNG\r\n\x1a\n", 8), "png"},
        {QByteArray("\x89PN", 3), "jpg"},
        {QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), "webp"},
        {QByteArray("RIFF\0\0\0\0WEB", 11), "jpg"},
        {QByteArray("RIFF\0\0\0\0WEBP", 12), "webp"},
        {QByteArray("\0\0\0\x18" "ftyp" "he", 10), "heic"},
        {QByteArray("\0\0\0\x18" "fty", 7), "jpg"},
        {QByteArray("GIF89a"), "jpg"},
    };
    for (const auto& [bytes, suffix] : cases)
        EXPECT_EQ(PhotoEncoder::photoSuffix(bytes), suffix) << bytes.toHex().toStdString();
}

TEST(PhotoEncoderTest, SmallJpegPassesThroughAndALargerOneIsReencoded)
{
    const QByteArray small = jpegOfSize(100000);
    ASSERT_EQ(small.size(), 100000);
    EXPECT_EQ(menuPhoto(small), (StoredPhoto{small, "jpg"}));

    // Again 500 x 400, within the 640 limit, so the byte count alone forces a new encoding and the
    // pixel size must stay.
    const QByteArray large = jpegOfSize(130000);
    ASSERT_EQ(large.size(), 130000);
    const StoredPhoto stored = menuPhoto(large);
    EXPECT_EQ(stored.suffix, QStringLiteral("jpg"));
    EXPECT_NE(stored.bytes, large);
    EXPECT_LT(stored.bytes.size(), 100000);
    EXPECT_EQ(decode(stored.bytes).size(), QSize(500, 400));
}

TEST(PhotoEncoderTest, LargeTransparentPngBecomesWhiteBackedJpegOrTransparentLogo)
{
    const QByteArray png = encodeAs(halfTransparent(1280, 960), "png");
    ASSERT_EQ(PhotoEncoder::photoSuffix(png), QStringLiteral("png"));

    const StoredPhoto photo = menuPhoto(png);
    EXPECT_EQ(photo.suffix, QStringLiteral("jpg"));
    EXPECT_EQ(PhotoEncoder::photoSuffix(photo.bytes), QStringLiteral("jpg"));
    const QImage jpeg = decode(photo.bytes);
    ASSERT_EQ(jpeg.size(), QSize(640, 480));
    EXPECT_FALSE(jpeg.hasAlphaChannel());
    // This pixel lies in the transparent left half and must turn white, not black. The bounds here
    // and for the red half leave room for JPEG's losses.
    const QColor corner = jpeg.pixelColor(10, 10);
    EXPECT_GE(corner.red(), 250);
    EXPECT_GE(corner.green(), 250);
    EXPECT_GE(corner.blue(), 250);
    EXPECT_GE(jpeg.pixelColor(600, 240).red(), 180);
    EXPECT_LE(jpeg.pixelColor(600, 240).green(), 40);

    const StoredPhoto logo = shopLogo(png);
    EXPECT_EQ(logo.suffix, QStringLiteral("png"));
    const auto facts = pngFacts(logo.bytes);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->size, QSize(640, 480));
    EXPECT_EQ(facts->colorType, 6) << "RGBA: transparency kept";
    EXPECT_EQ(facts->zlibLevelFlag, 2) << "zlib level 6";
    EXPECT_TRUE(facts->everyRowPaeth);
    const QImage decoded = decode(logo.bytes);
    // PNG is lossless, so the colours can be compared exactly. Column 600 is far from the edge at
    // 320, where scaling may blend the two halves.
    EXPECT_EQ(qAlpha(decoded.pixel(10, 10)), 0);
    EXPECT_EQ(decoded.pixelColor(600, 240), QColor(200, 0, 0));
}

TEST(PhotoEncoderTest, LongerSideIsScaledTo640WithHalvesRoundedUp)
{
    // 333 * 640 / 1000 = 213.12; 250 * 640 / 1280 = 125; 999 * 640 / 1000 = 639.36
    const std::vector<std::pair<QSize, QSize>> cases{
        {{1000, 333}, {640, 213}}, {{333, 1000}, {213, 640}}, {{1280, 250}, {640, 125}}, {{1000, 999}, {640, 639}},
        {{2000, 5}, {640, 2}}, // 1.6
        {{2000, 3}, {640, 1}}, // 0.96
    };
    // Cutting off the decimals would give heights of 1 and 0 for the last two cases, and an image
    // can't be 0 high. The 639.36 case shows that fractions below a half are not rounded up.
    for (const auto& [from, to] : cases) {
        const StoredPhoto photo = menuPhoto(encodeAs(pattern(from.width(), from.height()), "png"));
        EXPECT_EQ(decode(photo.bytes).size(), to) << from.width() << "x" << from.height();
    }
}

TEST(PhotoEncoderTest, ExifOrientationIsAppliedBeforeScaling)
{
    // Orientation 6: the stored pixels are turned a quarter clockwise for display.
    const QByteArray jpeg = withExifOrientation(encodeAs(pattern(800, 400), "jpeg", 90), 6);
    // The stored 800 x 400 is shown as 400 x 800, which scales to 320 x 640. Without the turn the
    // result would be 640 x 320.
    const StoredPhoto photo = menuPhoto(jpeg);
    EXPECT_EQ(decode(photo.bytes).size(), QSize(320, 640));
}

TEST(PhotoEncoderTest, FormatDecidesBesidesSizeAndUnreadablePicturesPassThrough)
{
    const QByteArray smallPng = encodeAs(halfTransparent(200, 100), "png");
    EXPECT_EQ(shopLogo(smallPng), (StoredPhoto{smallPng, "png"})) << "a small PNG logo is kept byte for byte";
    // Neither side exceeds 640 here; the format alone makes the menu photo be encoded anew.
    const StoredPhoto photo = menuPhoto(smallPng);
    EXPECT_EQ(photo.suffix, QStringLiteral("jpg")) << "a PNG menu photo becomes JPEG";
    EXPECT_EQ(decode(photo.bytes).size(), QSize(200, 100));

    const QByteArray smallJpeg = encodeAs(pattern(300, 200), "jpeg", 80);
    EXPECT_EQ(shopLogo(smallJpeg).suffix, QStringLiteral("png"));

    // The header is enough to name the format, but the filler behind it holds no picture, so
    // decoding fails even where HEIC is supported.
    const QByteArray heic = QByteArray("\0\0\0\x18" "ftypheic", 12) + QByteArray(5000, '\x07');
    EXPECT_EQ(menuPhoto(heic), (StoredPhoto{heic, "heic"}));
    EXPECT_EQ(shopLogo(heic), (StoredPhoto{heic, "heic"}));
    EXPECT_EQ(menuPhoto(QByteArray()), (StoredPhoto{QByteArray(), "jpg"}));

    // A header that reads but pixels that do not: passes through as well.
    QByteArray broken = encodeAs(pattern(900, 900), "png");
    broken.truncate(broken.size() / 3);
    // The suffix stays png although menuPhoto otherwise turns PNG into JPEG, because it has to
    // match the untouched bytes.
    EXPECT_EQ(menuPhoto(broken), (StoredPhoto{broken, "png"}));
}
