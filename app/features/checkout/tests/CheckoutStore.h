#pragma once

#include "core/ManualClock.h"
#include "data/db/DataFormatException.h"
#include "data/db/PosDao.h"
#include "data/db/StockedProduct.h"
#include "data/db/engine/Connection.h"
#include "data/sync/SyncTrigger.h"

#include <QFuture>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace varnoq::testing {

// Waits for a future while the UI thread's events run (continuations on the
// UI thread need them) and gives its result; rethrows its failure.
template <class T>
T awaitUi(QFuture<T> future, int timeoutMs = 30000)
{
    (void)QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs);
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Waits until everything queued on the UI thread so far has run (e.g. the
// continuation of a future that was ready): the positive marker before a
// check that something did not happen.
inline bool awaitQueued(int timeoutMs = 30000)
{
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return *reached; }, timeoutMs);
}

// The message of the DataFormatException a future fails with, "<none>" when
// it succeeds.
template <class T>
QString refusalOf(QFuture<T> future)
{
    try {
        awaitUi(future);
    } catch (const DataFormatException& error) {
        return error.message();
    }
    return QStringLiteral("<none>");
}

// A sync trigger that counts its calls.
class CountingTrigger : public SyncTrigger
{
public:
    void trigger() override { ++calls; }
    int calls = 0;
};

// Holds the store's worker on a job until released, so that everything sent
// after it waits in the queue.
class WorkerLatch
{
public:
    explicit WorkerLatch(const PosDatabase& db);
    ~WorkerLatch();
    void release();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool open = false;
    };
    std::shared_ptr<State> _state;
    QFuture<void> _job;
};

// A store database file in a temporary folder with a PosDao over it and a
// hand-set clock (2024-03-15 03:00 UTC).
class CheckoutStore : public ::testing::Test
{
protected:
    CheckoutStore();
    ~CheckoutStore() override;

    // A product row written straight into the table; gives it as the
    // screen hands it to the flow.
    StockedProduct addProduct(const QString& id, const QString& name, qint64 price,
                              std::optional<QString> barcode = std::nullopt, bool active = true, bool tracked = false,
                              qint64 stock = 0);
    void setProfile(const QString& businessMode, qint64 taxRateBp, bool taxInclusive,
                    std::optional<QString> qris = std::nullopt);
    qint64 scalar(const QString& sql, const SqlParams& params = {});
    std::optional<QString> note(const QString& key);
    void writeNote(const QString& key, const QString& value);

    QTemporaryDir _dir;
    std::shared_ptr<ManualClock> _clock;
    PosDatabase _db;
    PosDao _dao;
};

} // namespace varnoq::testing
