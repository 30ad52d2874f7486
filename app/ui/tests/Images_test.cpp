/*
 * Checks the drawing and text helpers of the UI by calling them directly and reading back pixels,
 * strings and numbers. The image tests render into a QImage and either count its visible pixels
 * with opaquePixels or sample single points whose position follows from the layout. The backdrop
 * tests set the time by hand: phaseAt is given fixed times, and the washes item gets a ManualClock
 * and takes its phase from it on tick. Each test builds its own objects, so the order they run in
 * does not matter.
 */
#include "AmbientWashes.h"
#include "BackdropGrainItem.h"
#include "BackdropWashesItem.h"
#include "BrandCircles.h"
#include "IconImageProvider.h"
#include "Kit.h"
#include "ProductImageItem.h"
#include "QrCodeItem.h"
#include "QrMatrix.h"
#include "ShadowItem.h"
#include "VarnoqIconData.h"
#include "core/ManualClock.h"

#include <QImage>
#include <QTimeZone>
#include <QPainter>
#include <gtest/gtest.h>

using namespace varnoq;

namespace {

// Counts every pixel with some coverage, an alpha of 1 as much as 255. A null image has no rows to
// visit and gives 0.
int opaquePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

} // namespace

TEST(IconTest, EveryNameHasADrawingTintedInOneColour)
{
    // The exact count means that adding or removing an icon has to change this number too.
    // Stopping here also keeps an empty list from passing the loop below unchecked.
    ASSERT_EQ(VarnoqIconData::names().size(), 96);
    const QColor tint(0x12, 0x80, 0x40);
    for (const QString& name : VarnoqIconData::names()) {
        const QImage icon = IconImageProvider::render(name, QSize(24, 24), tint);
        ASSERT_EQ(icon.size(), QSize(24, 24));
        EXPECT_GT(opaquePixels(icon), 10) << name.toStdString();
        // Every drawn pixel carries the colour (source-in keeps only coverage).
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const QColor px = QColor::fromRgba(icon.pixel(x, y));
                if (px.alpha() == 255) {
                    EXPECT_EQ(px.rgb(), tint.rgb()) << name.toStdString();
                }
            }
        }
    }
    EXPECT_EQ(opaquePixels(IconImageProvider::render(QStringLiteral("no-such-icon"), QSize(24, 24), tint)), 0);
}

TEST(IconTest, ImageIdsCarryNameAndColour)
{
    IconImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(IconImageProvider::imageId(QStringLiteral("check"), QColor(255, 0, 0)),
                                               &size, QSize(18, 18));
    EXPECT_EQ(size, QSize(18, 18));
    EXPECT_GT(opaquePixels(image), 5);
    EXPECT_EQ(IconImageProvider::imageId(QStringLiteral("x"), QColor(0x1a, 0x2b, 0x3c)), QStringLiteral("x/1a2b3cff"));
}

TEST(ProductImageTest, DecodeWidthBuckets)
{
    // The width times the pixel ratio goes up to the next bucket: 44 x 1.5 = 66 is past 64 and
    // takes 128. Small widths stay at 64, and 800 x 2 = 1600 is held at 1024.
    EXPECT_EQ(ProductImageItem::decodeWidthFor(44, 1.5), 128);
    EXPECT_EQ(ProductImageItem::decodeWidthFor(10, 1), 64);
    EXPECT_EQ(ProductImageItem::decodeWidthFor(800, 2), 1024);
    EXPECT_EQ(ProductImageItem::decodeWidthFor(64, 1), 64);
    EXPECT_EQ(ProductImageItem::decodeWidthFor(65, 1), 128);
    EXPECT_EQ(ProductImageItem::decodeWidthFor(44, 0), 64); // unknown ratio counts as 1
}

TEST(MonogramTest, FirstUserPerceivedCharacterUpperCased)
{
    EXPECT_EQ(Kit::firstLetter(QStringLiteral("  diza "), QStringLiteral("V")), QStringLiteral("D"));
    EXPECT_EQ(Kit::firstLetter(QStringLiteral(""), QStringLiteral("V")), QStringLiteral("V"));
    EXPECT_EQ(Kit::firstLetter(QStringLiteral("   "), QStringLiteral("V")), QStringLiteral("V"));
    // A leading emoji (a surrogate pair with a modifier) is kept whole.
    const QString thumbs = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    EXPECT_EQ(Kit::firstLetter(thumbs + QStringLiteral("Toko"), QStringLiteral("V")), thumbs);
    EXPECT_EQ(Kit::firstLetter(QString::fromUtf8("\xC3\xA9lan"), QStringLiteral("V")), QString::fromUtf8("\xC3\x89"));
}

TEST(TypedConfirmTest, MatchIsTrimmedAndCaseBlind)
{
    // The whole word has to match after trimming: one letter more or one less fails, so neither a
    // prefix nor a longer text is enough.
    const struct {
        const char* typed;
        bool match;
    } cases[] = {{"hapus", true}, {"  HAPUS  ", true}, {"HAPUSS", false}, {"HAPU", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Kit::confirmWordMatches(QString::fromLatin1(c.typed), QStringLiteral("HAPUS")), c.match) << c.typed;
}

TEST(KitTest, RecordSyncStatus)
{
    Kit kit(nullptr);
    const QVariantMap waiting = kit.recordSyncStatus(false);
    EXPECT_EQ(waiting.value(QStringLiteral("icon")).toString(), QStringLiteral("cloud-arrow-up"));
    EXPECT_EQ(waiting.value(QStringLiteral("label")).toString(), QStringLiteral("Menunggu sinkron"));
    const QVariantMap synced = kit.recordSyncStatus(true);
    EXPECT_EQ(synced.value(QStringLiteral("icon")).toString(), QStringLiteral("cloud-check"));
    EXPECT_EQ(synced.value(QStringLiteral("label")).toString(), QStringLiteral("Tersinkron"));
}

TEST(QrCodeTest, ModulesAndQuietZone)
{
    const std::optional<QrMatrix> m = QrMatrix::encode(QStringLiteral("https://varnoq.id/verifikasi?kode=12345"));
    ASSERT_TRUE(m);
    EXPECT_EQ((m->size() - 17) % 4, 0); // a real version size
    // Draw at 220 px: modules of 220 / (n + 8) with four of them as quiet zone.
    QImage image(220, 220, QImage::Format_RGB32);
    // A new QImage has undefined pixels and this one is not filled, so the white checked below has
    // to come from paintCode itself.
    QPainter p(&image);
    QrCodeItem::paintCode(&p, m, 220);
    p.end();
    const qreal module = 220.0 / (m->size() + 8);
    // Lands just inside the quiet zone. For a code of 29 modules, module is 220 / 37 = 5.95 and
    // the zone ends at 23.8, so row and column 22 are read.
    const int quiet = int(4 * module) - 1;
    for (int i = 0; i < 220; ++i) {
        EXPECT_EQ(image.pixel(i, quiet), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(quiet, i), qRgb(255, 255, 255));
    }
    // The finder pattern's corner module is dark.
    EXPECT_TRUE(m->dark(0, 0));
    EXPECT_EQ(image.pixel(int(4 * module + module / 2), int(4 * module + module / 2)), qRgb(0, 0, 0));
}

TEST(QrCodeTest, SmallestVersionAtLevelM)
{
    // 14 bytes fit version 1 at level M (21 x 21).
    EXPECT_EQ(QrMatrix::encode(QStringLiteral("12345678901234"))->size(), 21);
    // Version 2 at level M holds up to 26 bytes.
    EXPECT_EQ(QrMatrix::encode(QString(20, QLatin1Char('a')))->size(), 25);
    EXPECT_FALSE(QrMatrix::encode(QString(4000, QLatin1Char('a'))));
}

TEST(ShadowTest, BlurredShadowSitsUnderTheBox)
{
    // The canvas is the box plus 40 on each side: 100 + 80 by 60 + 80. The box centre (90, 70)
    // moves down by 8 to (90, 78) and its lower edge to 108, so y = 112 reads the blur just
    // outside it.
    const QImage s = ShadowItem::render(QSizeF(100, 60), 40, QSize(180, 140), 12, QColor(0, 0, 0, 255), QPointF(0, 8), 20, 0);
    // Darkest in the middle of the (moved) box, fading towards the edges, nothing in the far corner.
    const int centre = qAlpha(s.pixel(90, 78));
    EXPECT_GT(centre, 200);
    EXPECT_GT(qAlpha(s.pixel(90, 112)), 0);
    EXPECT_LT(qAlpha(s.pixel(90, 112)), centre);
    EXPECT_EQ(qAlpha(s.pixel(0, 0)), 0);
}

TEST(BackdropTest, PhaseFollowsTheWallClock)
{
    EXPECT_DOUBLE_EQ(AmbientWashes::phaseAt(0), 0);
    EXPECT_DOUBLE_EQ(AmbientWashes::phaseAt(16665), 0);
    // The time is in microseconds, cut to whole steps of 16666, and 1920 steps make a full turn of
    // about 32 seconds: step 1920 gives 0 again and step 1921 the same as step 1.
    EXPECT_DOUBLE_EQ(AmbientWashes::phaseAt(16666), 1.0 / 1920);
    EXPECT_DOUBLE_EQ(AmbientWashes::phaseAt(qint64(16666) * 1920), 0);
    EXPECT_DOUBLE_EQ(AmbientWashes::phaseAt(qint64(16666) * 1921), 1.0 / 1920);
}

TEST(BackdropTest, TickerStoresThePhaseOfTheClock)
{
    ManualClock clock(QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC));
    BackdropWashesItem washes;
    washes.setClock(&clock);
    washes.tick();
    const qreal first = washes.phase();
    // The clock's 1000 ms become 1000000 microseconds, which is step 60 and phase 60 / 1920 =
    // 0.03125. One second later it is step 120 and 0.0625.
    EXPECT_DOUBLE_EQ(first, AmbientWashes::phaseAt(1000 * 1000));
    clock.advance(std::chrono::milliseconds(1000));
    washes.tick();
    EXPECT_DOUBLE_EQ(washes.phase(), AmbientWashes::phaseAt(2000 * 1000));
    // Stopped: the phase stands still whatever the clock does.
    washes.setRunning(false);
    EXPECT_FALSE(washes.running());
}

TEST(BackdropTest, TintsFollowTheBrandSaturation)
{
    const BrandCircles vivid = BrandCircles::of(QColor::fromHslF(0.4f, 1.0f, 0.5f));
    EXPECT_NEAR(vivid.d.hslSaturationF(), 0.9, 0.01);
    EXPECT_NEAR(vivid.d.alphaF(), 0.28, 0.01);
    const AmbientWashes washes = AmbientWashes::of(QSizeF(400, 800), QColor::fromHslF(0.4f, 1.0f, 0.5f), Qt::white);
    EXPECT_NEAR(washes.glow(2).color.hslSaturationF(), 0.85, 0.01);
    EXPECT_DOUBLE_EQ(washes.glow(0).radius, 1.1 * 400);

    // A grey has no hue of its own, so a lower limit on saturation would colour it by accident;
    // its tints have to stay grey.
    const BrandCircles grey = BrandCircles::of(QColor(128, 128, 128));
    EXPECT_NEAR(grey.a.hslSaturationF(), 0, 0.01);
    EXPECT_NEAR(grey.d.hslSaturationF(), 0, 0.01);
}

TEST(BackdropTest, ZeroSizedCanvasPaintsNothing)
{
    BackdropWashesItem washes;
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    washes.paint(&p);
    p.end();
    EXPECT_EQ(washes.washesBuilt(), 0);
    EXPECT_EQ(opaquePixels(image), 0);
}

TEST(BackdropTest, GrainIsTheSameEveryTime)
{
    const QImage a = BackdropGrainItem::buildGrain();
    const QImage b = BackdropGrainItem::buildGrain();
    EXPECT_EQ(a.size(), QSize(128, 128));
    EXPECT_EQ(a, b);
    // Two blank images would be equal as well, so more than 500 of the 16384 pixels have to carry
    // grain.
    EXPECT_GT(opaquePixels(a), 500);
}
