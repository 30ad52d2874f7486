// The stock adjustment pane: deltas by mode, and the three mended faults.

#include "CatalogFixture.h"

#include "features/catalog/AdjustStockController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace varnoq::testing {
namespace {

// Product p1 starts without stock movements, so the movement counts in the tests cover only what
// each test records itself.
class AdjustStockTest : public CatalogStore
{
protected:
    AdjustStockTest() { addProduct("p1", "Gula", 5000, std::nullopt, true, true); }

    // The stock passed in is only what the pane believes. It is not read from the store, so tests
    // that need the two to agree record an opening movement first.
    std::unique_ptr<AdjustStockController> pane(qint64 stock)
    {
        return std::make_unique<AdjustStockController>(_dao, &host, strings, QStringLiteral("p1"),
                                                       QStringLiteral("Gula"), stock);
    }
    // The store's own figure, to compare with what the pane showed.
    qint64 stock() { return awaitUi(_dao.stockOf("p1")); }
};

TEST_F(AdjustStockTest, OpensInAddModeWithOneAndResetsTheReasonByMode)
{
    auto p = pane(7);
    EXPECT_EQ(p->delta(), 1);
    EXPECT_EQ(p->deltaText(), QStringLiteral("+1"));
    // 7 on hand plus the opening amount of 1.
    EXPECT_EQ(p->resultStock(), 8);
    EXPECT_EQ(p->reason(), QStringLiteral("adjustment"));
    p->setMode(AdjustStockController::Mode::remove);
    EXPECT_EQ(p->reason(), QStringLiteral("damaged"));
    EXPECT_EQ(p->delta(), -1);
    p->setMode(AdjustStockController::Mode::add);
    EXPECT_EQ(p->reason(), QStringLiteral("adjustment"));
    // Changing the mode resets the reason but leaves the amount alone.
    EXPECT_EQ(p->amountText(), QStringLiteral("1"));
}

TEST_F(AdjustStockTest, DeltaByModeAndAmount)
{
    struct Case { AdjustStockController::Mode mode; QString amount; qint64 delta; bool tooLarge = false; };
    using M = AdjustStockController::Mode;
    // All cases start from a stock of 7. In set mode the delta is the target less 7, so "10" gives
    // 3, "0" gives -7 and "999999999999" gives 999999999992. Blank text and text that is no number
    // give 0 in any mode, so an empty field is not taken as "set to 0".
    const Case cases[] = {
        {M::add, "3", 3},  {M::remove, "9", -9}, {M::set, "7", 0}, {M::set, "0", -7}, {M::set, "10", 3},
        {M::add, "", 0},   {M::remove, "x", 0},  {M::set, "", 0},  {M::set, "abc", 0},
        {M::add, "999999999999", 999999999999},  {M::set, "999999999999", 999999999992},
        // Beyond the amount bound: no movement, and "Terapkan" says why.
        {M::set, "99999999999999999999", 0, true}, {M::add, "99999999999999999999", 0, true},
        {M::add, "9223372036854775807", 0, true},  {M::set, "1000000000000", 0, true},
    };
    for (const Case& c : cases) {
        // A new pane for each case, so no mode or amount carries over from the one before.
        auto p = pane(7);
        p->setMode(c.mode);
        p->setAmountText(c.amount);
        EXPECT_EQ(p->delta(), c.delta) << int(c.mode) << " " << c.amount.toStdString();
        // An amount that is too large moves nothing, yet the button stays enabled so that a press
        // can give the reason.
        EXPECT_EQ(p->canApply(), c.delta != 0 || c.tooLarge);
        EXPECT_EQ(p->amountError().isEmpty(), !c.tooLarge);
    }
}

TEST_F(AdjustStockTest, EmptyAmountInSetModeRecordsNothing)
{
    // This opening movement is the single one the count below expects.
    awaitUi(_dao.adjustStock("p1", 5, "opening", QString()));
    auto p = pane(5);
    p->setMode(AdjustStockController::Mode::set);
    p->setAmountText(QString());
    awaitUi(p->apply());
    EXPECT_EQ(stock(), 5);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements"), 1);
    // With nothing to record, the gate is not asked either.
    EXPECT_TRUE(host.asked.isEmpty());
}

TEST_F(AdjustStockTest, SetToSevenEndsAtSevenEvenWhenASaleLandsWhileTheOwnerIsAsked)
{
    awaitUi(_dao.adjustStock("p1", 10, "opening", QString()));
    auto p = pane(10);
    p->setMode(AdjustStockController::Mode::set);
    p->setAmountText(QStringLiteral("7"));
    // Keeps apply() waiting at the gate until release(), which leaves room to change the stock in
    // between.
    host.holdGate = true;
    QFuture<void> applying = p->apply();
    // A synced sale of 5 arrives while the owner PIN sheet is open.
    awaitUi(_dao.adjustStock("p1", -5, "sale", QString()));
    host.release(true);
    awaitUi(applying);
    EXPECT_EQ(stock(), 7);
    // The sale brings 10 down to 5, so reaching 7 takes +2. The -3 worked out from the pane's old
    // figure of 10 would have ended at 2.
    EXPECT_EQ(scalar("SELECT quantity AS n FROM stock_movements WHERE reason = 'adjustment'"), 2);
    EXPECT_EQ(host.syncs, 1);
}

TEST_F(AdjustStockTest, ASecondPressWhileTheGateAsksRecordsOneMovement)
{
    auto p = pane(0);
    QSignalSpy done(p.get(), &AdjustStockController::done);
    host.holdGate = true;
    QFuture<void> first = p->apply();
    EXPECT_TRUE(p->busy());
    // The amount is still a valid 1; being busy alone turns the button off.
    EXPECT_FALSE(p->canApply());
    // Pressed before the gate has answered. Its future must still finish, or the wait below would
    // hang.
    QFuture<void> second = p->apply();
    host.release(true);
    awaitUi(first);
    awaitUi(second);
    EXPECT_EQ(host.asked.size(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements"), 1);
    EXPECT_EQ(done.count(), 1);
}

TEST_F(AdjustStockTest, RefusedGateRecordsNothingAndFreesThePane)
{
    host.answer = false;
    auto p = pane(3);
    // The spaces around the note test trimming: the query at the end looks for the text without
    // them.
    p->setNote(QStringLiteral("  rusak kena air  "));
    awaitUi(p->apply());
    EXPECT_FALSE(p->busy());
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements"), 0);
    host.answer = true;
    // The note is not typed again, so the last query also shows that it outlives both the refusal
    // and the change of mode. The reason becomes "damaged" through the mode.
    p->setMode(AdjustStockController::Mode::remove);
    awaitUi(p->apply());
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements WHERE note = 'rusak kena air' AND reason = 'damaged'"), 1);
}

} // namespace
} // namespace varnoq::testing

namespace varnoq::testing {
namespace {

// Stock 5, "Tambah" 9223372036854775807, "Terapkan": the preview once showed
// -9223372036854775804 and the movement was saved. Now the press gives the
// bound's sentence and writes nothing; the preview stays readable. "Set ke"
// on a stock of -1 the same.
TEST_F(AdjustStockTest, AnAmountBeyondTheBoundIsRefusedWithItsSentenceAndWritesNothing)
{
    // The only movement that may exist at the end, after both refused presses.
    awaitUi(_dao.adjustStock("p1", 5, "opening", QString()));
    for (const auto mode : {AdjustStockController::Mode::add, AdjustStockController::Mode::set}) {
        auto p = pane(mode == AdjustStockController::Mode::add ? 5 : -1);
        QSignalSpy notices(p.get(), &AdjustStockController::notice);
        p->setMode(mode);
        p->setAmountText(QStringLiteral("9223372036854775807"));
        // A refused amount gives no delta, so the preview stays at the stock the pane was given, 5
        // or -1.
        EXPECT_EQ(p->resultStockText(), mode == AdjustStockController::Mode::add ? QStringLiteral("5") : QStringLiteral("-1"));
        EXPECT_EQ(p->amountError(), QStringLiteral("Angka terlalu besar. Paling besar 999.999.999.999."));
        awaitUi(p->apply());
        // An assertion that stops the test, because the next line reads the first notice and would
        // fail on an empty list.
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices[0][0].toString(), QStringLiteral("Angka terlalu besar. Paling besar 999.999.999.999."));
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements"), 1);
    EXPECT_TRUE(host.asked.isEmpty());
}

// A stock on hand that cannot be read (older movements past 64 bits) shows
// as such; "Tambah" still previews and records, "Set ke" is refused by the
// store with its sentence.
TEST_F(AdjustStockTest, AnUnreadableStockShowsAsSuch)
{
    // nullopt stands for a stock that could not be read, which is different from a stock of 0.
    auto p = std::make_unique<AdjustStockController>(_dao, &host, strings, QStringLiteral("p1"), QStringLiteral("Gula"),
                                                     std::nullopt);
    EXPECT_EQ(p->currentStockText(), QStringLiteral("Tidak terbaca"));
    EXPECT_EQ(p->resultStockText(), QStringLiteral("Tidak terbaca"));
    // Adding needs no known stock for its delta, only for the resulting figure, so one is given
    // and the other is not.
    EXPECT_EQ(p->delta(), 1);
    p->setMode(AdjustStockController::Mode::set);
    p->setAmountText(QStringLiteral("4"));
    // In set mode the result is the typed amount itself, so it can be shown without knowing the
    // present stock.
    EXPECT_EQ(p->resultStockText(), QStringLiteral("4"));
    EXPECT_TRUE(p->canApply());
}

} // namespace
} // namespace varnoq::testing
