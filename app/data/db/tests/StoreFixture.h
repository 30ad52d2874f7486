#pragma once

#include "core/ManualClock.h"
#include "data/db/DataFormatException.h"
#include "data/db/PosDao.h"
#include "data/db/engine/Connection.h"

#include <QFuture>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <optional>

// Readable test failure output for compared texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace varnoq::testing {

// Waits for a future on the test thread and returns its result; rethrows
// the operation's exception.
template <class T>
T await(QFuture<T> future)
{
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// The message of the DataFormatException a future fails with; "<none>"
// when it succeeds. Other exceptions pass through.
template <class T>
QString formatErrorOf(QFuture<T> future)
{
    try {
        future.waitForFinished();
        if constexpr (!std::is_void_v<T>)
            (void)future.result();
    } catch (const DataFormatException& error) {
        return error.message();
    }
    return QStringLiteral("<none>");
}

// Waits until a live query holds a value for which pred is true.
template <class T, class P>
bool waitForValue(const LiveQuery<T>& live, P pred, int timeoutMs = 30000)
{
    return QTest::qWaitFor([&] { return live.value().has_value() && pred(*live.value()); }, timeoutMs);
}

// A fresh in-memory store database with a PosDao over it, a hand-set clock
// (2024-03-15 03:00:00 UTC) and the till reference "till-test".
class StoreFixture : public ::testing::Test
{
protected:
    StoreFixture();
    ~StoreFixture() override;

    // Rows written straight into the database (no PosDao involved).
    void addProduct(const QString& id, const QString& name, qint64 price, bool tracked,
                    std::optional<qint64> costPrice = std::nullopt, std::optional<QString> barcode = std::nullopt);
    void addMovement(const QString& id, const QString& productId, qint64 quantity, const QString& reason = QStringLiteral("opening"));
    void setProfile(const QString& businessMode, qint64 taxRateBp, bool taxInclusive);

    // One integer from a query (e.g. "SELECT COUNT(*) AS n FROM sales"),
    // read under the column name "n".
    qint64 scalar(const QString& sql, const SqlParams& params = {});
    // The stock on hand straight from the ledger.
    qint64 ledgerStock(const QString& productId);
    // Row counts of every table a write may touch, for "nothing written" checks.
    std::vector<qint64> tableCounts();

    std::shared_ptr<ManualClock> _clock;
    PosDatabase _db;
    PosDao _dao;
};

} // namespace varnoq::testing
