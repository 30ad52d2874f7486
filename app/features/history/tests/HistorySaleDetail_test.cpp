#include "FakePrintSpooler.h"
#include "HistoryStore.h"
#include "StandIns.h"

#include "core/MoneyFormat.h"
#include "features/history/HistorySaleDetailController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace varnoq::testing {

namespace {

class HistorySaleDetailTest : public HistoryStore
{
protected:
    HistorySaleDetailTest() { spooler.installed = QStringList{QStringLiteral("POS-58")}; }

    // Builds the controller from a sale view read at this moment. Changes made to the sale
    // afterwards do not reach that view, which the test of a sale voided elsewhere relies on.
    std::unique_ptr<HistorySaleDetailController> detailOf(const QString& id)
    {
        // The services point into the fixture: haptics is counted through the captured this, and
        // the spooler is passed by plain address. The detail must therefore not outlive the
        // fixture.
        HistorySaleDetailController::Services services{_dao, trigger, gate, ReceiptSources{_dao, _system}, _strings,
                                                       [this] { ++haptics; }};
        services.receipts.spooler = &spooler;
        auto d = std::make_unique<HistorySaleDetailController>(services, *awaitUi(_dao.saleView(id)), true);
        (void)QTest::qWaitFor([&] { return d->itemsState() != "loading" && d->receipt(); }, 30000);
        return d;
    }

    // Flattens each figure row to "label=value", so one list comparison covers the wording, the
    // amounts, the order and the absence of extra rows.
    static QStringList figureTexts(const HistorySaleDetailController& d)
    {
        QStringList out;
        for (const auto& row : d.figures())
            out << row.toMap()["label"].toString() + "=" + row.toMap()["value"].toString();
        return out;
    }

    // Runs the void flow with a reason; true when the detail asked for one.
    bool voidWith(HistorySaleDetailController& d, const QString& reason)
    {
        // The spy has to exist before requestVoid, or a reason requested at once would be missed.
        QSignalSpy asked(&d, &HistorySaleDetailController::reasonRequested);
        d.requestVoid();
        // The gate's answer has been handled once what was queued has run.
        awaitQueued();
        if (asked.count() == 0)
            return false;
        d.confirmVoid(reason);
        (void)QTest::qWaitFor([&] { return !d.voiding(); }, 30000);
        // True means that a reason was asked for and the attempt has ended, not that the sale was
        // voided. Failed attempts return true as well.
        return true;
    }

    std::shared_ptr<CountingTrigger> trigger = std::make_shared<CountingTrigger>();
    std::shared_ptr<AnsweringGate> gate = std::make_shared<AnsweringGate>(true);
    FakePrintSpooler spooler;
    int haptics = 0;
};

} // namespace

TEST_F(HistorySaleDetailTest, CashFiguresWithChangeAndTheLines)
{
    const QString id = sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 30), Qt::UTC), 15000, 3, "cash", "Ani",
                              "Kopi susu", 50000);
    auto d = detailOf(id);
    EXPECT_EQ(d->itemsState(), "ready");
    ASSERT_EQ(d->items().size(), 1);
    EXPECT_EQ(d->items()[0].toMap()["detail"], QStringLiteral("3 × ") + money(15000));
    EXPECT_EQ(d->items()[0].toMap()["amount"], money(45000));
    // The number shown is the part of the id before its first dash, in capitals. The time is
    // local: 07:30 UTC reads 14:30, seven hours ahead.
    EXPECT_EQ(d->subtitle(), QStringLiteral("15 Mar 2024 14:30 · #") + id.section('-', 0, 0).toUpper());
    EXPECT_EQ(d->itemCount(), "3 item");
    EXPECT_EQ(d->statusText(), "Menunggu sinkron");
    // Three at 15000 make 45000, and 50000 paid leaves 5000 change. With no tax set, the subtotal
    // equals the total and no tax row appears.
    EXPECT_EQ(figureTexts(*d), (QStringList{"Subtotal=" + money(45000), "Total=" + money(45000),
                                            "Dibayar=" + money(50000), "Kembalian=" + money(5000)}));
    EXPECT_TRUE(d->orderRows().isEmpty()); // no queue number, no order block
}

// A sale stored before the amount bound (or pulled from a faulty peer) whose
// line amount leaves 64 bits: that amount alone reads "Tidak terbaca".
TEST_F(HistorySaleDetailTest, ALineAmountPast64BitsIsUnreadableAlone)
{
    // Written with plain SQL to store amounts that could not come from an ordinary sale. The price
    // of 5000000000000000000 fits in a signed 64-bit integer, whose limit is about 9.22e18, but
    // twice that price does not.
    awaitUi(_db.run([](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO sales (id, created_at, total, method, paid, staff_name)"
                                 " VALUES ('old-1', '2024-03-15T07:30:00.000Z', 5000000000000000000, 'cash',"
                                 " 5000000000000000000, 'Ani')"));
        c.execute(QStringLiteral("INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity)"
                                 " VALUES ('old-1', 0, 'custom:1', 'Emas', 5000000000000000000, 2),"
                                 " ('old-1', 1, 'custom:2', 'Teh', 1000, 3)"));
    }));
    auto d = detailOf(QStringLiteral("old-1"));
    EXPECT_EQ(d->itemsState(), "ready");
    ASSERT_EQ(d->items().size(), 2);
    EXPECT_EQ(d->items()[0].toMap()["amount"], QStringLiteral("Tidak terbaca"));
    EXPECT_EQ(d->items()[1].toMap()["amount"], money(3000));
    // The count adds quantities, 2 + 3, and not lines. It stays readable although one amount is
    // not.
    EXPECT_EQ(d->itemCount(), "5 item");
}

TEST_F(HistorySaleDetailTest, TaxAddedAndIncludedRows)
{
    // The rate is in hundredths of a percent, so 1100 reads as 11%. Tax on top of 10000 is 1100,
    // which the customer pays in addition.
    setProfile(QStringLiteral("retail"), 1100, false);
    auto added = detailOf(sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 30), Qt::UTC), 10000, 1, "non_cash", "Ani",
                                 "Kopi susu", 11100));
    EXPECT_EQ(figureTexts(*added), (QStringList{"Subtotal=" + money(10000), "PPN 11%=" + money(1100),
                                                "Total=" + money(11100), "Dibayar=" + money(11100)}));
    // With tax included, the 11100 already holds it: 11100 × 11 / 111 = 1100. The total therefore
    // equals the subtotal, and the tax row follows the total as information instead of leading up
    // to it.
    setProfile(QStringLiteral("retail"), 1100, true);
    auto included = detailOf(sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 31), Qt::UTC), 11100, 1, "non_cash"));
    EXPECT_EQ(figureTexts(*included), (QStringList{"Subtotal=" + money(11100), "Total=" + money(11100),
                                                   "PPN 11% (termasuk)=" + money(1100), "Dibayar=" + money(11100)}));
}

TEST_F(HistorySaleDetailTest, AVoidAsksTheGateThenTheReasonAndClosesTheDetail)
{
    const QString id = sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 30), Qt::UTC), 15000);
    auto d = detailOf(id);
    QSignalSpy closed(d.get(), &HistorySaleDetailController::closeRequested);

    // A refusal ends the flow before any reason is asked for. The gate must have been asked
    // exactly once, for the void permission.
    gate->answer = false;
    EXPECT_FALSE(voidWith(*d, "Salah input"));
    EXPECT_EQ(gate->asked, QList<CashierPermission>{CashierPermission::voidSale});
    EXPECT_FALSE(awaitUi(_dao.saleView(id))->voided());

    gate->answer = true;
    // This round is driven by hand because voidWith would confirm at once, and the state between
    // the request and the confirmation is what matters here.
    QSignalSpy asked(d.get(), &HistorySaleDetailController::reasonRequested);
    d->requestVoid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.count() > 0; }, 30000));
    EXPECT_FALSE(HistorySaleDetailController::canConfirm("   "));
    d->confirmVoid("   "); // a blank reason voids nothing
    // Cancelling ends the pending request, so that the next voidWith starts the flow afresh from
    // the gate.
    d->cancelVoid();
    EXPECT_FALSE(awaitUi(_dao.saleView(id))->voided());
    EXPECT_EQ(closed.count(), 0);

    // The reason is stored without its outer spaces. A completed void gives feedback, triggers
    // sync and closes the detail once each, and the earlier refused and blank attempts must have
    // added nothing to those counts.
    ASSERT_TRUE(voidWith(*d, "  Salah input  "));
    const auto after = awaitUi(_dao.saleView(id));
    EXPECT_TRUE(after->voided());
    EXPECT_EQ(after->voidReason(), "Salah input");
    EXPECT_EQ(haptics, 1);
    EXPECT_EQ(trigger->calls, 1);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(HistorySaleDetailTest, ASaleVoidedElsewhereSaysSoWithoutFeedbackOrSync)
{
    const QString id = sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 30), Qt::UTC), 15000);
    auto d = detailOf(id); // shown as live
    // The void goes straight to the store behind the open detail, which still offers its own void
    // and learns of the other one only when it tries to write.
    voidSale(id, "Di kasir lain");
    QSignalSpy closed(d.get(), &HistorySaleDetailController::closeRequested);
    QSignalSpy snack(d.get(), &HistorySaleDetailController::snackRequested);
    ASSERT_TRUE(voidWith(*d, "Salah input"));
    EXPECT_EQ(haptics, 0);
    EXPECT_EQ(trigger->calls, 0);
    ASSERT_EQ(snack.count(), 1);
    EXPECT_EQ(snack[0][0].toString(), "Transaksi ini sudah dibatalkan.");
    EXPECT_EQ(closed.count(), 1);
    // The first reason stays; the late attempt must not overwrite it.
    EXPECT_EQ(awaitUi(_dao.saleView(id))->voidReason(), "Di kasir lain");
}

TEST_F(HistorySaleDetailTest, FailedVoidsKeepTheDetailOpenAndWriteNothing)
{
    const QString id = sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 30), Qt::UTC), 15000);
    auto d = detailOf(id);
    // A sale without lines: the data layer's own sentence.
    _db.run([id](Connection& c) { c.execute("DELETE FROM sale_items WHERE sale_id = ?", {id}); }).waitForFinished();
    QSignalSpy closed(d.get(), &HistorySaleDetailController::closeRequested);
    QSignalSpy snack(d.get(), &HistorySaleDetailController::snackRequested);
    ASSERT_TRUE(voidWith(*d, "Salah input"));
    ASSERT_EQ(snack.count(), 1);
    EXPECT_EQ(snack[0][0].toString(), "Transaksi tidak ditemukan.");
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM sale_voids"), 0);

    // Any other failure: the common sentence.
    _db.run([](Connection& c) {
           // SQLite aborts every insert into sale_voids from here on, while sales can still be
           // stored. The next sale therefore succeeds and only its void fails.
           c.execute("CREATE TRIGGER no_voids BEFORE INSERT ON sale_voids BEGIN SELECT RAISE(ABORT, 'disk'); END");
       })
        .waitForFinished();
    const QString other = sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 40), Qt::UTC), 15000);
    auto d2 = detailOf(other);
    QSignalSpy snack2(d2.get(), &HistorySaleDetailController::snackRequested);
    QSignalSpy closed2(d2.get(), &HistorySaleDetailController::closeRequested);
    ASSERT_TRUE(voidWith(*d2, "Salah input"));
    ASSERT_EQ(snack2.count(), 1);
    EXPECT_EQ(snack2[0][0].toString(), "Terjadi kesalahan. Coba lagi.");
    // Both details are counted together, and the trigger and haptic counts below also span both
    // attempts.
    EXPECT_EQ(closed.count() + closed2.count(), 0);
    EXPECT_EQ(trigger->calls, 0);
    EXPECT_EQ(haptics, 0);
}

TEST_F(HistorySaleDetailTest, AVoidedSaleShowsItsVoidAndOffersOnlyTheReceipt)
{
    const QString id = sellAt(QDateTime(QDate(2024, 3, 15), QTime(7, 30), Qt::UTC), 15000);
    // The void takes its time from the store's clock, so 08:00 UTC here becomes the 15:00 in the
    // status text.
    _clock->set(QDateTime(QDate(2024, 3, 15), QTime(8, 0), Qt::UTC));
    voidSale(id, "Pelanggan batal");
    auto d = detailOf(id);
    EXPECT_TRUE(d->voided());
    EXPECT_EQ(d->statusIcon(), "prohibit");
    EXPECT_EQ(d->statusText(), "Dibatalkan · 15 Mar 2024 15:00");
    EXPECT_EQ(d->voidReason(), "Pelanggan batal");
    QSignalSpy asked(d.get(), &HistorySaleDetailController::reasonRequested);
    // A voided sale stops the request before the gate. Running the queue first matters, since an
    // answer still waiting there would make the empty spy prove nothing.
    d->requestVoid();
    awaitQueued();
    EXPECT_EQ(asked.count(), 0);
    EXPECT_TRUE(gate->asked.isEmpty());
}

} // namespace varnoq::testing
