#pragma once

#include "container/Container.h"
#include "core/ManualClock.h"
#include "core/tests/TimeZoneScope.h"
#include "data/db/PosDao.h"
#include "features/shell/tests/ManualTimers.h"
#include "features/summary/SummaryController.h"

#include <QFuture>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace varnoq::testing {

// Holds the store's worker on a job until released, so that everything sent
// after it waits in the queue.
class WorkerHold {
public:
    explicit WorkerHold(const PosDatabase& db);
    ~WorkerHold();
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

// A real store file in Jakarta time with a hand-set clock (15 March 2024,
// 10:00 local), a container over it, the shell's timers run by hand, and
// helpers that record sales, receipts and counts through PosDao.
class SummaryStore : public ::testing::Test {
protected:
    explicit SummaryStore(const char* zone = "Asia/Jakarta");
    ~SummaryStore() override;

    // The local date-time in the zone of the test.
    static QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void setNow(const QDateTime& localTime);

    void addCategory(const QString& id, const QString& name);
    void addProduct(const QString& id, const QString& name, qint64 price, std::optional<qint64> cost = std::nullopt,
                    std::optional<QString> category = std::nullopt, bool tracked = false);
    // One sale at a local time; gives its id.
    QString sell(const QDateTime& localTime, const std::vector<CartLine>& lines, const QString& method = QStringLiteral("cash"),
                 qint64 discount = 0, const QString& staff = QStringLiteral("Ani"),
                 const QString& orderType = QStringLiteral("dine_in"));
    void voidSale(const QString& saleId);
    void execute(const QString& sql);
    // Two sales stored before the amount bound (or pulled from a faulty
    // peer) on 15 March at 09:10 and 09:11: totals, paid cash and a line's
    // units of 5e18 each, written straight to the file.
    void insertSalesPast64Bits();

    // The fixture's two periods: today (15 March) and yesterday, with cash and
    // non-cash sales, a void, a discount, lines with and without cost, two
    // cashiers, dine-in and takeaway; a goods receipt and two stock counts.
    void fillTwoPeriods();

    std::unique_ptr<SummaryController> makeController();
    // Waits until the controller has no load running and what that load
    // set off has run.
    bool settled(SummaryController& c, int timeoutMs = 30000);
    // Waits until the store's worker has run everything sent so far and the
    // events that queued on the UI thread (live queries, continuations) have
    // run: the marker before checking that something did not happen.
    void pump();

    test_support::TimeZoneScope _zone;
    QTemporaryDir _dir;
    std::shared_ptr<ManualClock> _clock;
    PosDatabase _db;
    PosDao _dao;
    ManualTimers _timers;
    Container _container;
};

} // namespace varnoq::testing
