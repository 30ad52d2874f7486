/*
 * Tests the product photo and logo stores on real files in a temporary folder. Both get the base
 * folder from a function and keep their files in a subfolder of their own, product_images or logo.
 * Importing returns a generated file name, which is then the handle for reading and removing.
 * Product photos can also be decoded at a given width through a cache, which has to follow the
 * files when one is removed.
 */
#include "data/db/tests/DeviceTestSupport.h"
#include "PictureTestSupport.h"

#include "data/db/FileOperationException.h"
#include "data/images/LogoStore.h"
#include "data/images/PhotoEncoder.h"
#include "data/images/ProductImageStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::devicetest;
using namespace varnoq::picturetest;

namespace {

class PictureStoresTest : public ::testing::Test
{
protected:
    PictureStoresTest() : _photos(support()), _logos(support()) {}

    std::function<QString()> support() const
    {
        // The path is captured by value, so the function does not depend on the fixture object.
        return [path = _dir.path()] { return path; };
    }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A failed ASSERT only leaves this helper, and works only because it returns void; the
        // calling test is marked as failed but runs on. The file is flushed and closed when it
        // goes out of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Has to come before the stores, whose constructors are given its path.
    QTemporaryDir _dir;
    ProductImageStore _photos;
    LogoStore _logos;
};

} // namespace

TEST_F(PictureStoresTest, ExtensionsAreCleanedOrDefaulted)
{
    const std::vector<std::tuple<std::optional<QString>, QString, QString>> cases{
        {QStringLiteral("JPG"), "jpg", "jpg"},   {QStringLiteral(".png"), "png", "png"},
        {QStringLiteral("jpeg"), "jpeg", "jpeg"}, {QStringLiteral("Tiff5"), "tiff5", "tiff5"},
        {QStringLiteral("webp!"), "webp", "webp"}, {QStringLiteral("abcdef"), "jpg", "png"},
        {QStringLiteral("."), "jpg", "png"},     {QString(), "jpg", "png"},
        {std::nullopt, "jpg", "png"},            {QStringLiteral("é"), "jpg", "png"},
    };
    // Letters are lowered and other characters dropped, so "webp!" gives webp. Five characters are
    // still accepted (tiff5), while six (abcdef) or none left (".", "é") give the default, jpg for
    // photos and png for logos.
    for (const auto& [suffix, photo, logo] : cases) {
        EXPECT_EQ(ProductImageStore::imageFileExtension(suffix), photo) << suffix.value_or("(none)").toStdString();
        EXPECT_EQ(LogoStore::logoFileExtension(suffix), logo) << suffix.value_or("(none)").toStdString();
    }
}

TEST_F(PictureStoresTest, ImportedBytesRoundTripUnderANewName)
{
    const QString name = awaitFuture(_photos.importBytes("photo bytes", QStringLiteral(".JPEG")));
    // The name is a random UUID in lower case: the 4 is its version, and 8, 9, a or b its variant.
    // The cleaned extension follows, here ".JPEG" made into ".jpeg".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.jpeg$"))
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(_dir.filePath(QStringLiteral("product_images/") + name)));
    EXPECT_EQ(awaitFuture(_photos.bytes(name)), QByteArray("photo bytes"));
    // The same bytes get another name, so two imports never share a file that one of them might
    // remove.
    EXPECT_NE(awaitFuture(_photos.importBytes("photo bytes", std::nullopt)), name);

    const QString logo = awaitFuture(_logos.importBytes("logo bytes", std::nullopt));
    EXPECT_TRUE(logo.endsWith(QStringLiteral(".png")));
    EXPECT_TRUE(QFileInfo::exists(_dir.filePath(QStringLiteral("logo/") + logo)));
    EXPECT_EQ(awaitFuture(_logos.bytes(logo)), QByteArray("logo bytes"));

    awaitFuture(_logos.remove(logo));
    awaitFuture(_logos.remove(logo)); // twice: harmless
    EXPECT_EQ(awaitFuture(_logos.bytes(logo)), std::nullopt);
}

TEST_F(PictureStoresTest, NamesWithAFolderPartReachNothing)
{
    // The file sits directly above the logo folder, so "../secret.png" would reach it if the store
    // followed folder parts.
    writeFile(_dir.filePath(QStringLiteral("secret.png")), "outside");
    awaitFuture(_logos.importBytes("inside", QStringLiteral("png")));
    for (const std::optional<QString>& name :
         {std::optional<QString>(QStringLiteral("../secret.png")), std::optional<QString>(QStringLiteral("..\\secret.png")),
          std::optional<QString>(_dir.filePath(QStringLiteral("secret.png"))), std::optional<QString>(QStringLiteral("..")),
          std::optional<QString>(QString()), std::optional<QString>()}) {
        EXPECT_EQ(awaitFuture(_logos.bytes(name)), std::nullopt) << name.value_or("(none)").toStdString();
        EXPECT_EQ(awaitFuture(_photos.bytes(name)), std::nullopt) << name.value_or("(none)").toStdString();
        // Removal is tried with the same names. An empty name or ".." joined to the folder would
        // mean a directory, so the checks after the loop look for the folder as well as the
        // outside file.
        awaitFuture(_logos.remove(name));
        awaitFuture(_photos.remove(name));
    }
    EXPECT_TRUE(QFileInfo::exists(_dir.filePath(QStringLiteral("secret.png"))));
    EXPECT_TRUE(QFileInfo::exists(_dir.filePath(QStringLiteral("logo"))));
}

TEST_F(PictureStoresTest, LargeTransparentLogoIsStoredAt640AsPng)
{
    // Joins encoder and store: what shopLogo made must come back from the disk with its size and
    // transparency.
    const StoredPhoto logo = shopLogo(encodeAs(halfTransparent(1280, 960), "png"));
    const QString name = awaitFuture(_logos.importBytes(logo.bytes, logo.suffix));
    EXPECT_TRUE(name.endsWith(QStringLiteral(".png")));
    const auto stored = awaitFuture(_logos.bytes(name));
    ASSERT_TRUE(stored);
    const auto facts = pngFacts(*stored);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->size, QSize(640, 480));
    EXPECT_EQ(facts->colorType, 6);
    EXPECT_EQ(qAlpha(decode(*stored).pixel(0, 0)), 0);
}

TEST_F(PictureStoresTest, WriteErrorsFailTheImport)
{
    // A plain file in place of the base folder makes creating the subfolder fail whatever rights
    // the user has, which a write-protected folder would not ensure.
    const QString blocked = _dir.filePath(QStringLiteral("blocked"));
    writeFile(blocked, "a file where the folder should be");
    ProductImageStore photos([blocked] { return blocked; });
    EXPECT_THROW(awaitFuture(photos.importBytes("x", QStringLiteral("jpg"))), FileOperationException);
    // Reading under the same broken folder gives none instead of an exception.
    EXPECT_EQ(awaitFuture(photos.bytes(QStringLiteral("a.jpg"))), std::nullopt);
}

TEST_F(PictureStoresTest, PhotosDecodeAtTheTargetWidthThroughTheCache)
{
    const QString name = awaitFuture(_photos.importBytes(encodeAs(pattern(400, 200), "png"), QStringLiteral("png")));

    // The height follows the width: 200 * 100 / 400 = 50.
    const auto small = awaitFuture(_photos.image(name, 100));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(100, 50));
    // The picture stays 400 wide, yet its cache entry carries the width asked for, 800.
    const auto full = awaitFuture(_photos.image(name, 800));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size(), QSize(400, 200)) << "never upscaled";
    EXPECT_EQ(_photos.decodedImages().keys(), (QStringList{name + "@100", name + "@800"}));

    EXPECT_EQ(awaitFuture(_photos.image(QString(), 100)), std::nullopt);
    EXPECT_EQ(awaitFuture(_photos.image(QStringLiteral("missing.jpg"), 100)), std::nullopt);
    EXPECT_TRUE(_photos.decodedImages().keys().contains(QStringLiteral("missing.jpg@100"))) << "no file is cached";

    const QString garbage = awaitFuture(_photos.importBytes("not a picture", QStringLiteral("jpg")));
    EXPECT_EQ(awaitFuture(_photos.image(garbage, 100)), std::nullopt);
    EXPECT_FALSE(_photos.decodedImages().keys().contains(garbage + "@100")) << "a failed decode is not cached";

    awaitFuture(_photos.remove(name));
    // Both widths of the removed photo are gone. The list also shows that the empty name asked for
    // above left no entry.
    EXPECT_EQ(_photos.decodedImages().keys(), QStringList{QStringLiteral("missing.jpg@100")});
    EXPECT_EQ(awaitFuture(_photos.image(name, 100)), std::nullopt);
}
