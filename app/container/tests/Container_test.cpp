// The registry itself: lazy making, following, close actions, settable and
// transient values, selection, and the supplied values.
#include "ContainerTestSupport.h"

#include "container/Container.h"
#include "container/LiveValues.h"

#include <QPromise>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace varnoq;

namespace {

int madeBase = 0;
int madeDouble = 0;
int closedDouble = 0;

const Provider<int> baseProvider("testBaseProvider", ValueKind::Settable, [](ValueRef&) {
    ++madeBase;
    return 1;
});

const Provider<int> doubleProvider("testDoubleProvider", ValueKind::Computed, [](ValueRef& ref) {
    ++madeDouble;
    // Registered anew at each making, so the count tells how many double values were replaced or
    // dropped.
    ref.onClose([] { ++closedDouble; });
    return ref.watch(baseProvider) * 2;
});

// Follows base twice over (directly and through double): made once per change.
int madeSum = 0;
const Provider<int> sumProvider("testSumProvider", ValueKind::Computed, [](ValueRef& ref) {
    ++madeSum;
    return ref.watch(baseProvider) + ref.watch(doubleProvider);
});

int closedTransient = 0;
// The starting value 7 differs from the 9 a test sets later, so a read shows whether the value was
// made afresh.
const Provider<int> transientProvider("testTransientProvider", ValueKind::Settable,
    [](ValueRef& ref) {
        ref.onClose([] { ++closedTransient; });
        return 7;
    },
    {true, {}});

// Until a value is supplied, a read is expected to throw rather than return what this function
// makes.
const Provider<QString> suppliedProvider("testSuppliedProvider", ValueKind::Supplied,
    [](ValueRef&) -> QString { return {}; });

// The counters belong to the whole test program and keep their numbers between tests, so a test
// that checks them clears them first.
void reset()
{
    madeBase = madeDouble = closedDouble = madeSum = closedTransient = 0;
}

} // namespace

TEST(ContainerTest, ValuesAreMadeOnFirstUseOnly)
{
    reset();
    Container c;
    EXPECT_FALSE(c.isMade(doubleProvider));
    EXPECT_EQ(madeDouble, 0);
    // Reading double makes base on the way: 1 * 2 = 2.
    EXPECT_EQ(c.read(doubleProvider), 2);
    EXPECT_EQ(c.read(doubleProvider), 2);
    EXPECT_EQ(madeDouble, 1);
    EXPECT_EQ(madeBase, 1);
}

TEST(ContainerTest, AFollowedChangeRemakesAfterClosingTheOldValue)
{
    reset();
    Container c;
    // 1 + 1 * 2 = 3. This read also makes all three values, so the counts below include one first
    // making each.
    EXPECT_EQ(c.read(sumProvider), 3);
    c.set(baseProvider, 5);
    // Checked before the next read of double: the old value is closed by the change itself, not by
    // a later read.
    EXPECT_EQ(closedDouble, 1);
    EXPECT_EQ(c.read(doubleProvider), 10);
    // 5 + 10 = 15; a sum mixing the new base with the old double would give 7.
    EXPECT_EQ(c.read(sumProvider), 15);
    // One change, one remake each, although sum follows base by two roads.
    EXPECT_EQ(madeDouble, 2);
    EXPECT_EQ(madeSum, 2);
}

TEST(ContainerTest, SettingTheSameValueNotifiesNobody)
{
    reset();
    Container c;
    QObject context;
    int heard = 0;
    c.listen<int>(baseProvider, &context, [&](const int&, const int&) { ++heard; });
    // Base already starts at 1, so this set changes nothing.
    c.set(baseProvider, 1);
    EXPECT_EQ(heard, 0);
    c.set(baseProvider, 2);
    EXPECT_EQ(heard, 1);
}

TEST(ContainerTest, ListenersHearPreviousAndNextUntilTheirContextGoes)
{
    reset();
    Container c;
    std::vector<std::pair<int, int>> heard;
    {
        QObject context;
        c.listen<int>(doubleProvider, &context, [&](const int& a, const int& b) { heard.push_back({a, b}); });
        // Double goes from 1 * 2 = 2 to 3 * 2 = 6. The listener has to hear it within this call,
        // since its context ends with the block and no event loop runs in between.
        c.set(baseProvider, 3);
    }
    // The context is gone, so this change must add nothing to the list, which outlives the block.
    c.set(baseProvider, 4);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(2, 6));
}

TEST(ContainerTest, SelectHearsOnlyWhenThePartChanges)
{
    reset();
    Container c;
    QObject context;
    std::vector<bool> heard;
    c.select<int, bool>(baseProvider, &context, [](const int& v) { return v > 10; },
                        [&](const bool& big) { heard.push_back(big); });
    c.set(baseProvider, 2);
    c.set(baseProvider, 3);
    c.set(baseProvider, 11);
    c.set(baseProvider, 12);
    // The change to 2 is heard as false although the starting 1 selects false too. After that 3 is
    // still false and stays silent, 11 turns the part true, and 12 leaves it true.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST(ContainerTest, DiscardingTheContainerRunsEveryCloseAction)
{
    reset();
    {
        Container c;
        // Sum makes double by following it, and it is double's close action that the count below
        // sees.
        c.read(sumProvider);
    }
    EXPECT_EQ(closedDouble, 1);
}

TEST(ContainerTest, ATransientValueGoesWhenNothingFollowsIt)
{
    reset();
    Container c;
    // Held by pointer so that the test can end the listener while the container lives on.
    auto context = std::make_unique<QObject>();
    c.listen<int>(transientProvider, context.get(), [](const int&, const int&) {});
    c.set(transientProvider, 9);
    EXPECT_EQ(c.read(transientProvider), 9);
    context.reset();
    // Asked before any read, because a read would make the value again and hide that it had gone.
    EXPECT_FALSE(c.isMade(transientProvider));
    EXPECT_EQ(closedTransient, 1);
    // Made again from its starting value.
    EXPECT_EQ(c.read(transientProvider), 7);
}

TEST(ContainerTest, ASuppliedValueThatWasNotGivenFailsWithItsName)
{
    Container c;
    try {
        c.read(suppliedProvider);
        FAIL() << "read succeeded";
    } catch (const ContainerError& e) {
        EXPECT_STREQ(e.what(), "testSuppliedProvider must be overridden");
    }
    // The failed read leaves nothing behind that keeps a later supply from taking effect.
    c.supply(suppliedProvider, QStringLiteral("given"));
    EXPECT_EQ(c.read(suppliedProvider), QStringLiteral("given"));
}

TEST(ContainerTest, TheApplicationsSuppliedValuesFailWithTheirNames)
{
    Container c;
    // The two providers hold different types, so the list needs the casts to their common base,
    // which is also what valueOf takes.
    for (const ProviderBase* p : {static_cast<const ProviderBase*>(&systemDatabaseProvider),
                                  static_cast<const ProviderBase*>(&initialStoreSessionProvider)}) {
        try {
            c.valueOf(*p);
            FAIL() << "read succeeded";
        } catch (const ContainerError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), p->name() + QStringLiteral(" must be overridden"));
        }
    }
}

namespace {

// Deferred values over a future that has already finished (a cached answer,
// nothing to read) and over one that finishes later.
QPromise<int>* laterPromise = nullptr;

const Provider<AsyncValue<int>> readyDeferredProvider("testReadyDeferredProvider", ValueKind::Deferred,
    [](ValueRef& ref) { return deferredValue(ref, QtFuture::makeReadyFuture(42)); });

const Provider<AsyncValue<int>> failedDeferredProvider("testFailedDeferredProvider", ValueKind::Deferred,
    [](ValueRef& ref) {
        // The result type is spelled out because an exception alone does not tell which future to
        // build.
        return deferredValue(ref, QtFuture::makeExceptionalFuture<int>(std::make_exception_ptr(std::runtime_error("x"))));
    });

// The pointer is followed when the value is made, so a test sets it before the first read.
const Provider<AsyncValue<int>> laterDeferredProvider("testLaterDeferredProvider", ValueKind::Deferred,
    [](ValueRef& ref) { return deferredValue(ref, laterPromise->future()); });

} // namespace

TEST(ContainerTest, ADeferredValueOverAFinishedFutureIsLoadedAtOnce)
{
    Container c;
    // No events have been processed yet, so a loaded value here came from the making itself and a
    // screen would see no loading step.
    const AsyncValue<int>& ready = c.read(readyDeferredProvider);
    EXPECT_FALSE(ready.loading);
    EXPECT_EQ(ready.value, 42);
    QCoreApplication::processEvents();
    // Read again after the event loop has run: nothing that arrives late may put the value back to
    // loading.
    EXPECT_FALSE(c.read(readyDeferredProvider).loading);
    EXPECT_EQ(c.read(readyDeferredProvider).value, 42);

    // A failure also counts as finished: the value is no longer loading and carries the error.
    const AsyncValue<int>& failed = c.read(failedDeferredProvider);
    EXPECT_FALSE(failed.loading);
    EXPECT_TRUE(failed.hasError());
}

TEST(ContainerTest, ADeferredValueLoadsWhenItsFutureFinishes)
{
    // Declared before the container, so it is destroyed after the value that waits on its future.
    QPromise<int> promise;
    promise.start();
    laterPromise = &promise;
    Container c;
    EXPECT_TRUE(c.read(laterDeferredProvider).loading);
    int heard = 0;
    QObject context;
    c.listen<AsyncValue<int>>(laterDeferredProvider, &context, [&](const auto&, const auto& next) {
        // Events may still be in the loading state, where there is no result to dereference.
        if (!next.loading)
            heard = *next.value;
    });
    promise.addResult(7);
    promise.finish();
    ASSERT_TRUE(containertest::waitUntil([&] { return heard == 7; }));
    EXPECT_FALSE(c.read(laterDeferredProvider).loading);
    // The promise is local to this test, so the shared pointer must not keep pointing at it.
    laterPromise = nullptr;
}
