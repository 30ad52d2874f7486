// The sync display: states, texts, the chip's timers, the queue and the
// detail sheet's retry.
#include "ManualTimers.h"
#include "ShellFixture.h"

#include "core/ManualClock.h"
#include "features/shell/ShellStrings.h"
#include "features/shell/SyncChipState.h"
#include "features/shell/SyncDetailController.h"
#include "features/shell/SyncPresentation.h"
#include "features/shell/SyncQueue.h"

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::shelltest;
using varnoq::testing::ManualTimers;

namespace {

// The defaults describe a quiet till: nothing pending, no error and no failures, so a case names
// only what differs.
SyncSnapshot snapshot(SyncPhase phase, qint64 pending = 0, std::optional<QString> code = std::nullopt,
                      std::optional<QString> message = std::nullopt, int failures = 0)
{
    SyncSnapshot s;
    s.pending = pending;
    s.status.phase = phase;
    s.status.errorCode = code;
    s.status.errorMessage = message;
    s.status.failures = failures;
    return s;
}

} // namespace

// Checks state, label and body together, since all three are derived from the same snapshot and
// must not disagree.
TEST(SyncPresentationTest, StatesLabelsAndBodies)
{
    const auto& t = *appStrings();
    struct Case {
        SyncSnapshot s;
        SyncPresentation state;
        QString label;
        QString body;
    };
    const QString network = QStringLiteral("network");
    // The failed rows sit on the edges of the rules. A network error is retrying at 1 failure and
    // needs attention at 2, while till_revoked needs attention at the first. The last three rows
    // show where the body comes from: with neither code nor message it repeats the label, an
    // unknown code uses the server's message, and an unknown code with an empty message falls back
    // to the generic error.
    const std::vector<Case> cases = {
        {snapshot(SyncPhase::idle), SyncPresentation::healthy, QStringLiteral("Tersinkron"),
         QStringLiteral("Semua perubahan sudah terkirim.")},
        {snapshot(SyncPhase::idle, 3), SyncPresentation::queued, QStringLiteral("3 menunggu"),
         QStringLiteral("3 perubahan menunggu dikirim.")},
        {snapshot(SyncPhase::syncing, 3), SyncPresentation::syncing, QStringLiteral("Menyinkronkan\u2026"),
         QStringLiteral("Perubahan sedang dikirim ke server.")},
        {snapshot(SyncPhase::bootstrapping), SyncPresentation::preparing, QStringLiteral("Menyiapkan data\u2026"),
         QStringLiteral("Katalog, stok dan transaksi hari ini sedang diambil dari server.")},
        {snapshot(SyncPhase::failed, 0, network, QStringLiteral("x"), 1), SyncPresentation::retrying,
         QStringLiteral("Mencoba lagi\u2026"), QStringLiteral("Koneksi terganggu. Sinkronisasi akan dicoba lagi otomatis.")},
        {snapshot(SyncPhase::failed, 0, network, QStringLiteral("x"), 2), SyncPresentation::needsAttention,
         QStringLiteral("Sinkronisasi gagal"), QStringLiteral("Tidak bisa terhubung ke server. Periksa koneksi internet.")},
        {snapshot(SyncPhase::failed, 0, QStringLiteral("till_revoked"), std::nullopt, 1),
         SyncPresentation::needsAttention, QStringLiteral("Sinkronisasi gagal"), t.errorTillRevoked()},
        {snapshot(SyncPhase::failed, 0, std::nullopt, std::nullopt, 2), SyncPresentation::needsAttention,
         QStringLiteral("Sinkronisasi gagal"), QStringLiteral("Sinkronisasi gagal")},
        {snapshot(SyncPhase::failed, 0, QStringLiteral("odd_code"), QStringLiteral("Pesan server"), 3),
         SyncPresentation::needsAttention, QStringLiteral("Sinkronisasi gagal"), QStringLiteral("Pesan server")},
        {snapshot(SyncPhase::failed, 0, QStringLiteral("odd_code"), QString(), 3), SyncPresentation::needsAttention,
         QStringLiteral("Sinkronisasi gagal"), t.errorGeneric()},
    };
    for (const Case& k : cases) {
        // Compared by name so that a failure prints readable states; the label tells which row it
        // was.
        EXPECT_EQ(nameOf(syncPresentation(k.s)), nameOf(k.state)) << k.label.toStdString();
        EXPECT_EQ(syncStatusLabel(t, k.s), k.label);
        EXPECT_EQ(syncStatusBody(t, k.s), k.body);
    }
    // These codes ask for somebody to act, so waiting for another attempt is not enough. That is
    // why till_revoked above needs attention after a single failure.
    for (const char* code : {"unauthorized", "forbidden", "not_found", "conflict", "validation_failed",
                             "invalid_json", "store_suspended", "till_revoked", "store_deleted"})
        EXPECT_TRUE(isActionableSyncCode(QString::fromLatin1(code))) << code;
    // Passing faults are not actionable, and neither is an empty code. The match is
    // case-sensitive: "Unauthorized" is not "unauthorized".
    for (const char* code : {"network", "timeout", "server_error", "Unauthorized", ""})
        EXPECT_FALSE(isActionableSyncCode(QString::fromLatin1(code))) << code;
    EXPECT_FALSE(isActionableSyncCode(std::nullopt));
}

// The clock stands at 12:00 UTC, so each text follows from the given time alone: 11:59:30 is 30
// seconds ago and reads as just now, 09:00 is three hours ago.
TEST(SyncPresentationTest, LastSeen)
{
    const auto& t = *appStrings();
    ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(syncLastSeen(t, parseLastSync(std::nullopt), clock), QStringLiteral("Belum pernah"));
    // Text that is not a time counts the same as no sync at all.
    EXPECT_EQ(syncLastSeen(t, parseLastSync(QStringLiteral("kemarin")), clock), QStringLiteral("Belum pernah"));
    EXPECT_EQ(syncLastSeen(t, parseLastSync(QStringLiteral("2026-03-05T11:59:30.000Z")), clock),
              QStringLiteral("Baru saja"));
    // A server clock ahead of the till's.
    EXPECT_EQ(syncLastSeen(t, parseLastSync(QStringLiteral("2026-03-05T12:05:00.000Z")), clock),
              QStringLiteral("Baru saja"));
    EXPECT_EQ(syncLastSeen(t, parseLastSync(QStringLiteral("2026-03-05T09:00:00.000Z")), clock),
              QStringLiteral("3 jam yang lalu"));
}

// Runs one chip through a whole timeline, so each step starts from the timers and visibility the
// previous one left.
TEST(SyncChipStateTest, ShownAfterABusyStateLastsAndHiddenAfterHealthy)
{
    ManualTimers timers;
    SyncChipState chip(timers);
    chip.schedule(SyncPresentation::healthy);
    timers.advance(5000);
    EXPECT_FALSE(chip.drawn());

    // A quick run never shows it.
    chip.schedule(SyncPresentation::syncing);
    // Only 1000 of the 1800 ms have passed when healthy arrives. That must cancel the wait, or the
    // chip would appear during the next 5000 ms.
    timers.advance(1000);
    chip.schedule(SyncPresentation::healthy);
    timers.advance(5000);
    EXPECT_FALSE(chip.drawn());

    chip.schedule(SyncPresentation::queued);
    // Checks both sides of the limit: hidden at 1799 ms, drawn at 1800.
    timers.advance(1799);
    EXPECT_FALSE(chip.drawn());
    timers.advance(1);
    EXPECT_TRUE(chip.drawn());
    // Stays through later busy states, goes 1.5 s after healthy.
    chip.schedule(SyncPresentation::syncing);
    // An already drawn chip does not start a new wait when one busy state follows another.
    EXPECT_TRUE(chip.drawn());
    chip.schedule(SyncPresentation::healthy);
    timers.advance(1499);
    EXPECT_TRUE(chip.drawn());
    timers.advance(1);
    EXPECT_FALSE(chip.drawn());

    // needsAttention shows it at once.
    chip.schedule(SyncPresentation::needsAttention);
    // No time is advanced here: a state that needs attention skips the 1800 ms wait.
    EXPECT_TRUE(chip.drawn());
}

// The dismissal belongs to the state it was made in, so the steps below repeat that state first
// and only then change it.
TEST(SyncChipStateTest, ASwipeHidesItUntilTheStateChanges)
{
    ManualTimers timers;
    SyncChipState chip(timers);
    chip.schedule(SyncPresentation::queued);
    timers.advance(1800);
    chip.dismiss();
    EXPECT_FALSE(chip.drawn());
    // Scheduling the same state again is not a change, so the chip stays dismissed.
    chip.schedule(SyncPresentation::queued);
    EXPECT_FALSE(chip.drawn());
    chip.schedule(SyncPresentation::syncing);
    // The new state lifts the dismissal and draws the chip at once, without another 1800 ms wait.
    EXPECT_TRUE(chip.drawn());
    chip.schedule(SyncPresentation::healthy);
    // Healthy does not hide it immediately; the usual 1500 ms still apply after a swipe.
    EXPECT_TRUE(chip.drawn());
    timers.advance(1500);
    EXPECT_FALSE(chip.drawn());
}

// Entries are grouped under their label, and the groups keep the order in which they first appear:
// three sales, then two movements, give two rows with counts 3 and 2.
TEST(SyncQueueTest, RowsByLabelInTheirFirstOrder)
{
    const auto& t = *appStrings();
    WireSale sale;
    WireMovement movement;
    std::vector<PushItem> items = {PushItem(SalePush{sale}), PushItem(SalePush{sale}), PushItem(SalePush{sale}),
                                   PushItem(MovementPush{movement}), PushItem(MovementPush{movement})};
    const std::vector<SyncQueueRow> rows = syncQueueRows(t, items);
    EXPECT_EQ(rows, (std::vector<SyncQueueRow>{{QStringLiteral("Riwayat"), 3}, {QStringLiteral("Stok"), 2}}));
    EXPECT_EQ(rejectedEntryCount(std::nullopt), 0);
    // The count is the length of the stored JSON array, whatever the kinds of its entries. No
    // value, or text that is not JSON, counts as 0.
    EXPECT_EQ(rejectedEntryCount(QStringLiteral("[{\"kind\":\"sale\"},{\"kind\":\"staff\"}]")), 2);
    EXPECT_EQ(rejectedEntryCount(QStringLiteral("not json")), 0);
}

// Three retries run on one controller, and the snacks add up across them: one after the exception,
// two after the failed report, still two after the skipped one.
TEST(SyncDetailControllerTest, ARetryThatFailsOutsideSyncClearsBusyAndSaysSo)
{
    ContainerUnderTest t;
    // The controller works on the container held by t, so it is declared after t and destroyed
    // before it.
    SyncDetailController detail(*t.container);
    QStringList snacks;
    QObject::connect(&detail, &SyncDetailController::snack, [&](const QString& m) { snacks << m; });
    // Replaces the sync that retry() runs. Here the future itself fails, unlike the next case,
    // where it succeeds with a report that carries an error.
    detail.setSyncNow([] {
        return QtFuture::makeExceptionalFuture<SyncReport>(std::make_exception_ptr(std::runtime_error("disk full")));
    });
    detail.retry();
    // Busy must clear on the exception path too, or the wait runs out.
    ASSERT_TRUE(waitUntil([&] { return !detail.busy(); }));
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Terjadi kesalahan. Coba lagi.")});

    // A failed sync shows its own message; a skipped one nothing.
    detail.setSyncNow([] {
        SyncReport report;
        report.errorCode = QStringLiteral("network");
        report.errorMessage = QStringLiteral("Server tidak terjangkau");
        return QtFuture::makeReadyFuture(report);
    });
    detail.retry();
    // Waits for the message itself, since it is the result being checked.
    ASSERT_TRUE(waitUntil([&] { return snacks.size() == 2; }));
    EXPECT_EQ(snacks.last(), QStringLiteral("Server tidak terjangkau"));
    detail.setSyncNow([] { return QtFuture::makeReadyFuture(SyncReport::skipped()); });
    detail.retry();
    // A skipped sync sends no message to wait for, so the end of busy marks that the retry is
    // over.
    ASSERT_TRUE(waitUntil([&] { return !detail.busy(); }));
    // What the finished retry posted has been delivered.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(snacks.size(), 2);
}

TEST(SyncDetailControllerTest, SetAsideEntriesAreCountedInTheSheet)
{
    ContainerUnderTest t;
    // Written before the controller exists, so the controller has to pick up a value already in
    // the store.
    awaitFuture(t.dao().writeLocal(QStringLiteral("syncRejected"), QStringLiteral("[{},{},{}]")));
    SyncDetailController detail(*t.container);
    // The text and the queue load separately, so both are awaited before the text is compared.
    ASSERT_TRUE(waitUntil([&] { return !detail.rejectedText().isEmpty() && !detail.queueLoading(); }));
    EXPECT_EQ(detail.rejectedText(), QStringLiteral("3 perubahan dari server belum bisa disimpan."));
}
