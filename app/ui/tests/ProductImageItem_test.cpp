/*
 * Checks when the product image item asks its source for a photo and when it reports a picture as
 * ready. The fixture installs a counting source for the whole process, the item under test
 * requests from it, and the tests read the recorded name and decode width. Requests are recorded
 * during the setter call, while the tests let the event loop run before they read the ready state.
 */
#include "ProductImageItem.h"
#include "ProductImageSource.h"

#include <QCoreApplication>
#include <QPromise>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace varnoq;

namespace {

// Photos by name: "missing" has none; the others are a small grey square.
class CountingPhotos : public ProductImageSource {
public:
    // File name and decode width of the requests in call order; the tests use both the length and
    // the entries.
    QList<std::pair<QString, int>> requests;

    QFuture<std::optional<QImage>> image(const QString& fileName, int decodeWidth) override
    {
        requests.append({fileName, decodeWidth});
        std::optional<QImage> result;
        if (fileName != QLatin1String("missing")) {
            QImage photo(decodeWidth, decodeWidth, QImage::Format_RGB32);
            // A new QImage holds uninitialised pixels, so it is filled before use.
            photo.fill(Qt::gray);
            result = photo;
        }
        // The future is already finished when it is returned. A missing photo is a finished future
        // holding an empty optional, not a cancelled one. `finish()` has to come before the
        // promise goes out of scope, because destroying an unfinished promise cancels its future.
        QPromise<std::optional<QImage>> promise;
        promise.start();
        promise.addResult(result);
        promise.finish();
        return promise.future();
    }
};

class ProductImageItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new source for each test, so the request counts start at zero.
        photos = std::make_shared<CountingPhotos>();
        ProductImageSource::install(photos);
    }
    void TearDown() override { ProductImageSource::install(nullptr); }

    std::shared_ptr<CountingPhotos> photos;
};

} // namespace

TEST_F(ProductImageItemTest, SameKeyAndBucketStartNoNewRequest)
{
    ProductImageItem image;
    // A size without a key asks for nothing: the count is one only after the key is set.
    image.setSize(44);
    image.setImageKey(QStringLiteral("kopi.jpg"));
    ASSERT_EQ(photos->requests.size(), 1);
    EXPECT_EQ(photos->requests[0], std::make_pair(QStringLiteral("kopi.jpg"), 64));
    image.setSize(60); // same 64 px bucket
    image.setImageKey(QStringLiteral("kopi.jpg"));
    EXPECT_EQ(photos->requests.size(), 1);
    // One pixel over 64 moves the decode width to 128, so the same key is requested again.
    image.setSize(65); // next bucket
    EXPECT_EQ(photos->requests.size(), 2);
    EXPECT_EQ(photos->requests[1].second, 128);
    image.setImageKey(QStringLiteral("teh.jpg"));
    EXPECT_EQ(photos->requests.size(), 3);
}

TEST_F(ProductImageItemTest, PictureWhenFoundPlaceholderWhenMissing)
{
    ProductImageItem image;
    QSignalSpy ready(&image, &ProductImageItem::readyChanged);
    image.setSize(44);
    image.setImageKey(QStringLiteral("kopi.jpg"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(image.ready());
    image.setImageKey(QStringLiteral("missing"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(image.ready());
    image.setImageKey(QString());
    QCoreApplication::processEvents();
    EXPECT_FALSE(image.ready());
    EXPECT_EQ(photos->requests.size(), 2); // no key, no request
}
