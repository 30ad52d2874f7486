/*
 * Tests the scanner controller and ScanFeedback through their public calls, checking answers, list
 * contents, banners, haptics and sounds. A small fixed catalogue stands in for the product lookup,
 * and a promise held by the test decides when a product creation ends. The banner test runs on
 * real time, while the other waits poll until the state has changed.
 */
#include "ScannerStandIns.h"

#include "ui/feedback/Haptics.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace varnoq::testing {

namespace {

std::shared_ptr<const AppLocalizations> strings()
{
    return lookupAppLocalizations(QStringLiteral("id"));
}

// Knows just 111 and 222, so any other code takes the unknown path.
BarcodeScanController::Lookup catalogue()
{
    return [](const QString& code) -> std::optional<QString> {
        if (code == QLatin1String("111"))
            return QStringLiteral("Kopi Susu");
        if (code == QLatin1String("222"))
            return QStringLiteral("Teh Manis");
        return std::nullopt;
    };
}

// Reduces the spied signals to their first argument, so a test can compare the kinds and their
// order in one step.
QList<Haptics::Kind> kinds(const QSignalSpy& spy)
{
    QList<Haptics::Kind> list;
    for (const auto& call : spy)
        list << call.at(0).value<Haptics::Kind>();
    return list;
}

} // namespace

// After the first accepted code, both the second submit and the close must be ignored: one answer
// and one click in total.
TEST(BarcodeScanControllerTest, SingleCodeAnswersTheTrimmedCodeOnceAndBlankDoesNothing)
{
    CountingSounds sounds;
    BarcodeScanController scan(strings());
    QSignalSpy finished(&scan, &BarcodeScanController::finished);
    EXPECT_FALSE(scan.submitManual(QStringLiteral("   ")));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(scan.submitManual(QStringLiteral("  8991234 ")));
    scan.submitManual(QStringLiteral("999"));
    scan.close();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(), QStringLiteral("8991234"));
    EXPECT_EQ(sounds.played, QStringList{"click"});
}

TEST(BarcodeScanControllerTest, SingleCodeClosedAnswersNone)
{
    BarcodeScanController scan(strings());
    QSignalSpy finished(&scan, &BarcodeScanController::finished);
    scan.close();
    ASSERT_EQ(finished.count(), 1);
    // An invalid QVariant is how single-code mode says that no code was given.
    EXPECT_FALSE(finished.at(0).at(0).isValid());
}

TEST(BarcodeScanControllerTest, CartSessionCountsEveryScanAndRemovingTheLastClearsTheBanner)
{
    CountingSounds sounds;
    BarcodeScanController scan(strings(), catalogue(), ScanSessionMode::cart);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(scan.record(QStringLiteral("111")));
    ASSERT_EQ(scan.rows().size(), 1);
    EXPECT_EQ(scan.rows().at(0).toMap().value("count").toInt(), 3);
    EXPECT_EQ(scan.rows().at(0).toMap().value("title").toString(), QStringLiteral("Kopi Susu"));
    EXPECT_EQ(scan.heading(), QString::fromUtf8("1 produk \u00b7 3 item"));
    EXPECT_EQ(scan.flash()->count, 3);

    // The third removal empties the list, which clears the banner without waiting for its timer.
    for (int i = 0; i < 3; ++i)
        scan.removeOne(QStringLiteral("111"));
    EXPECT_FALSE(scan.flash().has_value()) << "the banner goes with the last entry";
    EXPECT_EQ(scan.heading(), QStringLiteral("Scan barang, lalu atur jumlahnya di sini."));

    // Interleaved codes show that the answer keeps scan order and repeats, unlike rows(), which
    // groups them.
    scan.record(QStringLiteral("222"));
    scan.record(QStringLiteral("111"));
    scan.record(QStringLiteral("222"));
    QSignalSpy finished(&scan, &BarcodeScanController::finished);
    scan.close();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toStringList(), (QStringList{"222", "111", "222"}));
    EXPECT_FALSE(scan.record(QStringLiteral("111"))) << "nothing is taken once closing";
    scan.removeOne(QStringLiteral("111"));
    EXPECT_EQ(scan.codes().size(), 3);
}

TEST(BarcodeScanControllerTest, CountSessionChoosesEachCodeOnceAndSaysAlreadyChosen)
{
    CountingSounds sounds;
    BarcodeScanController scan(strings(), catalogue(), ScanSessionMode::count);
    // Created before the scans so that it catches both: a medium impact for the new code, then a
    // selection click for the repeat.
    QSignalSpy haptics(Haptics::instance(), &Haptics::played);
    EXPECT_TRUE(scan.record(QStringLiteral("111")));
    EXPECT_TRUE(scan.record(QStringLiteral("111")));
    EXPECT_EQ(scan.codes(), QStringList{"111"});
    EXPECT_TRUE(scan.flash()->alreadyChosen);
    EXPECT_EQ(scan.property("flash").toMap().value("detail").toString(), QStringLiteral("Sudah dipilih"));
    EXPECT_EQ(kinds(haptics), (QList<Haptics::Kind>{Haptics::MediumImpact, Haptics::SelectionClick}));
    EXPECT_EQ(scan.heading(), QStringLiteral("1 produk dipilih"));
    EXPECT_EQ(scan.title(), QStringLiteral("Scan untuk hitung"));
}

TEST(BarcodeScanControllerTest, UnknownCodeAlertsAndNeverEntersTheList)
{
    CountingSounds sounds;
    BarcodeScanController plain(strings(), catalogue(), ScanSessionMode::cart);
    EXPECT_FALSE(plain.record(QStringLiteral("404")));
    EXPECT_TRUE(plain.codes().isEmpty());
    // The banner appears although the code was refused, and it doesn't depend on an action for
    // unknown codes.
    EXPECT_TRUE(plain.flash()->unknown);
    EXPECT_FALSE(plain.unknownStrip()) << "no strip without an action for unknown codes";
    EXPECT_EQ(sounds.played, QStringList{"alert"});

    // Long and control-character input is looked up like any code.
    const QString odd = QString(10000, QLatin1Char('7')) + QChar(0x07) + QChar(0x1b);
    // Trimming strips whitespace at the ends only, and these two control characters aren't
    // whitespace, so the pending code must equal the input unchanged.
    EXPECT_FALSE(plain.record(odd));
    EXPECT_EQ(plain.pendingUnknown(), odd);
}

TEST(BarcodeScanControllerTest, AddingAnUnknownProductListsItUnderItsNewNameOrKeepsTheStrip)
{
    CountingSounds sounds;
    // Each call of the action puts a fresh promise here, because a finished one can't deliver a
    // second result. The test keeps it to choose when the creation ends.
    std::optional<QPromise<std::optional<QString>>> promise;
    int asked = 0;
    BarcodeScanController scan(strings(), catalogue(), ScanSessionMode::cart, [&](const QString&) {
        ++asked;
        promise.emplace();
        promise->start();
        return promise->future();
    });
    scan.record(QStringLiteral("555"));
    ASSERT_TRUE(scan.unknownStrip());
    EXPECT_EQ(scan.unknownText(), QStringLiteral("Barcode \"555\" tidak ditemukan."));

    // The second call comes while the first future is still open, so the action must not run
    // again.
    scan.addUnknown();
    scan.addUnknown();
    EXPECT_EQ(asked, 1) << "one creation at a time";
    EXPECT_TRUE(scan.addingUnknown());
    // An empty result stands for a creation left without saving. The continuation may run later
    // than finish(), hence the wait for addingUnknown to drop.
    promise->addResult(std::nullopt);
    promise->finish();
    (void)QTest::qWaitFor([&] { return !scan.addingUnknown(); }, 30000);
    EXPECT_FALSE(scan.addingUnknown());
    EXPECT_TRUE(scan.unknownStrip()) << "left without saving: the strip stays";

    // The retry works because the pending code was kept. The catalogue still doesn't know 555, so
    // the row's title can come only from the name remembered by the controller.
    scan.addUnknown();
    promise->addResult(QStringLiteral("Sabun Cuci"));
    promise->finish();
    (void)QTest::qWaitFor([&] { return !scan.unknownStrip() && !scan.addingUnknown(); }, 30000);
    EXPECT_FALSE(scan.unknownStrip());
    ASSERT_EQ(scan.rows().size(), 1);
    EXPECT_EQ(scan.rows().at(0).toMap().value("title").toString(), QStringLiteral("Sabun Cuci"));
}

TEST(BarcodeScanControllerTest, ASecondBannerWithinTheWindowRestartsIt)
{
    BarcodeScanController scan(strings(), catalogue(), ScanSessionMode::cart);
    scan.record(QStringLiteral("111"));
    // The banner's lifetime is the behaviour here: the waits are that time.
    QTest::qWait(1000);
    scan.record(QStringLiteral("222"));
    const int seq = scan.flashSeq();
    // This ends about 2.0 s after the first scan, past its 1.6 s, but about 1.0 s after the
    // second. The banner is still there only if the second scan restarted the timer.
    QTest::qWait(1000);
    ASSERT_TRUE(scan.flash().has_value()) << "1.6 s count from the second scan";
    EXPECT_EQ(scan.flash()->name, QStringLiteral("Teh Manis"));
    // An unchanged number shows that no further banner was raised during the wait.
    EXPECT_EQ(scan.flashSeq(), seq);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scan.flash().has_value(); }, 30000));
}

// One call must give all three: the heavy impact, the alert and the message with the code in it.
TEST(ScanFeedbackTest, MissPlaysHeavyImpactAndAlertAndWordsTheMessage)
{
    CountingSounds sounds;
    ScanFeedback feedback(strings());
    QSignalSpy haptics(Haptics::instance(), &Haptics::played);
    EXPECT_EQ(feedback.miss(QStringLiteral("X1")), QStringLiteral("Barcode \"X1\" tidak ditemukan."));
    EXPECT_EQ(kinds(haptics), QList<Haptics::Kind>{Haptics::HeavyImpact});
    EXPECT_EQ(sounds.played, QStringList{"alert"});
}

} // namespace varnoq::testing
