/*
 * Drives the cache of decoded pictures with fake loaders, so no picture file or decoder takes
 * part. The tests pass resolve a loader that counts its runs, hands out a promise or throws, then
 * read the counter and keys() to tell a cache hit from a fresh load. Entries are kept per name and
 * width and listed as "name@width". Covered are the eviction order, the sharing of a running
 * decode, failures, missing files and forget.
 */
#include "data/db/tests/DeviceTestSupport.h"

#include "data/images/DecodedImages.h"

#include <QPromise>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace varnoq;
using namespace varnoq::devicetest;

namespace {

class DecodedImagesTest : public ::testing::Test
{
protected:
    // A loader that counts its runs and gives an image as wide as asked.
    QFuture<DecodedImages::Result> ask(const QString& name, int width)
    {
        // The loader's future is already finished, so the tests read the counter and the keys
        // without waiting.
        return _cache.resolve(name, width, [this, width] {
            ++_loads;
            return QtFuture::makeReadyFuture(std::optional<QImage>(QImage(width, 1, QImage::Format_RGB32)));
        });
    }

    DecodedImages _cache{32};
    int _loads = 0;
};

} // namespace

TEST_F(DecodedImagesTest, KeepsThe32MostRecentlyUsed)
{
    for (int i = 0; i < 33; ++i)
        ask(QStringLiteral("p%1.jpg").arg(i), 100);
    // With room for 32, the 33rd name pushes out p0, the one used longest ago.
    EXPECT_EQ(_loads, 33);
    EXPECT_EQ(_cache.keys().size(), 32);
    ask(QStringLiteral("p0.jpg"), 100);
    EXPECT_EQ(_loads, 34) << "the first was evicted and decodes again";

    _loads = 0;
    _cache = DecodedImages(32);
    ask(QStringLiteral("p0.jpg"), 100);
    // Together with p0 this makes 33 names, one over the limit. Using p0 again after p16 leaves p1
    // as the oldest, so p1 goes when p32 arrives. Both repeats of p0 are hits, hence 33 loads and
    // not 35.
    for (int i = 1; i < 33; ++i) {
        ask(QStringLiteral("p%1.jpg").arg(i), 100);
        if (i == 16)
            ask(QStringLiteral("p0.jpg"), 100); // used in between: now among the newest
    }
    ask(QStringLiteral("p0.jpg"), 100);
    EXPECT_EQ(_loads, 33) << "the first was kept";
    EXPECT_FALSE(_cache.keys().contains(QStringLiteral("p1.jpg@100")));
}

TEST_F(DecodedImagesTest, APendingDecodeIsShared)
{
    // QPromise can't be copied; the shared pointer lets the loader be copied while the test still
    // finishes the same promise.
    auto promise = std::make_shared<QPromise<DecodedImages::Result>>();
    promise->start();
    const auto loader = [&, promise] {
        ++_loads;
        return promise->future();
    };
    const auto first = _cache.resolve(QStringLiteral("a.jpg"), 120, loader);
    const auto second = _cache.resolve(QStringLiteral("a.jpg"), 120, loader);
    EXPECT_EQ(_loads, 1);
    EXPECT_FALSE(first.isFinished());
    promise->addResult(QImage(120, 80, QImage::Format_RGB32));
    promise->finish();
    EXPECT_EQ(awaitFuture(first)->size(), QSize(120, 80));
    EXPECT_EQ(awaitFuture(second)->size(), QSize(120, 80));
}

TEST_F(DecodedImagesTest, AFailedDecodeIsNoneAndNotKept)
{
    auto promise = std::make_shared<QPromise<DecodedImages::Result>>();
    promise->start();
    const auto pending = _cache.resolve(QStringLiteral("bad.jpg"), 64, [promise] { return promise->future(); });
    promise->setException(std::make_exception_ptr(std::runtime_error("corrupt")));
    promise->finish();
    EXPECT_EQ(awaitFuture(pending), std::nullopt);
    EXPECT_TRUE(_cache.keys().isEmpty());

    // This loader throws before it returns a future, and resolve must turn that into an empty
    // result too.
    const auto atOnce = _cache.resolve(QStringLiteral("bad.jpg"), 64, []() -> QFuture<DecodedImages::Result> {
        throw std::runtime_error("corrupt");
    });
    EXPECT_EQ(awaitFuture(atOnce), std::nullopt);
    EXPECT_TRUE(_cache.keys().isEmpty());
}

TEST_F(DecodedImagesTest, NoFileIsCachedLikeAnImage)
{
    const auto none = [&] {
        ++_loads;
        return QtFuture::makeReadyFuture(DecodedImages::Result());
    };
    EXPECT_EQ(awaitFuture(_cache.resolve(QStringLiteral("gone.jpg"), 64, none)), std::nullopt);
    // An empty result is an answer, not a failure, so it is served from the cache the second time.
    EXPECT_EQ(awaitFuture(_cache.resolve(QStringLiteral("gone.jpg"), 64, none)), std::nullopt);
    EXPECT_EQ(_loads, 1);
}

TEST_F(DecodedImagesTest, ForgetDropsEveryWidthOfTheNameOnly)
{
    ask(QStringLiteral("a.jpg"), 100);
    ask(QStringLiteral("a.jpg"), 200);
    // One name ends with "a.jpg" and the next begins with it, so matching by bare suffix or prefix
    // would drop too much.
    ask(QStringLiteral("xa.jpg"), 100);
    ask(QStringLiteral("a.jpg.png"), 100);
    _cache.forget(QStringLiteral("a.jpg"));
    EXPECT_EQ(_cache.keys(), (QStringList{QStringLiteral("xa.jpg@100"), QStringLiteral("a.jpg.png@100")}));
}
