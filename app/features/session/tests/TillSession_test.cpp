/*
 * Checks the stored form of a till session and the small functions that draw its operator. A
 * session is two meta entries, activeOperator and activeSession, the time of its last renewal.
 * Opening and closing must change both or neither, and the lapse check compares the renewal time
 * with the fixture's clock. The look and flight tests at the end call plain functions and use no
 * store.
 */
#include "container/TillSessionOperations.h"

#include "core/TillSession.h"
#include "features/session/OperatorLook.h"
#include "features/session/SessionAvatarFlight.h"
#include "features/session/tests/SessionFixture.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq::testing {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

class TillSessionTest : public SessionFixture {};

TEST_F(TillSessionTest, OpenWritesTheOperatorAndTheRenewalTimeCloseRemovesBoth)
{
    const QString at = PosDao::isoUtc(clock->now());
    test::await(openSession(dao, ActiveOperator(QStringLiteral("s-1"), QStringLiteral("Budi"), at)));
    EXPECT_EQ(meta("activeOperator"), QString(R"({"staffId":"s-1","name":"Budi","at":")" + at + "\"}"));
    EXPECT_EQ(meta("activeSession"), QString("2026-03-02T01:05:00.000Z"));
    test::await(closeSession(dao));
    EXPECT_FALSE(meta("activeOperator"));
    EXPECT_FALSE(meta("activeSession"));
}

// A failure half-way must not leave an operator that never lapses.
TEST_F(TillSessionTest, AFailedOpenOrCloseLeavesNoHalfSession)
{
    // Only the insert of the renewal time fails. ABORT undoes just that statement, so the operator
    // is gone afterwards only if both writes share a transaction that is rolled back.
    sql("CREATE TEMP TRIGGER no_renewal BEFORE INSERT ON meta_entries WHEN NEW.key = 'activeSession' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_ANY_THROW(test::await(openSession(dao, ActiveOperator(std::nullopt, "Sari", "x"))));
    EXPECT_FALSE(meta("activeOperator"));
    sql("DROP TRIGGER no_renewal");

    test::await(openSession(dao, ActiveOperator(std::nullopt, "Sari", "x")));
    // The same for closing: the delete of the renewal time fails, so the operator must stay too.
    sql("CREATE TEMP TRIGGER keep_renewal BEFORE DELETE ON meta_entries WHEN OLD.key = 'activeSession' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_ANY_THROW(test::await(closeSession(dao)));
    EXPECT_TRUE(meta("activeOperator"));
    EXPECT_TRUE(meta("activeSession"));
}

TEST_F(TillSessionTest, ASessionLapsesEightHoursAfterItsLastRenewal)
{
    struct Case {
        const char* what;
        std::optional<QString> session;
        std::optional<QString> op;
        milliseconds later;
        bool ended;
    };
    // The limit is inclusive: renewed at 01:05, the session has ended at 09:05:00.000 but not at
    // 09:04:59.999. An unreadable renewal time ends it at once, while a missing one never does. A
    // lone renewal time stays, but an operator entry that is not JSON does not stop the lapse.
    const QString op = R"({"staffId":null,"name":"Sari","at":"2026-03-02T01:05:00.000Z"})";
    const Case cases[] = {
        {"exactly 8 h", "2026-03-02T01:05:00.000Z", op, hours(8), true},
        {"8 h less 1 ms", "2026-03-02T01:05:00.000Z", op, hours(8) - milliseconds(1), false},
        {"not a date", "kemarin", op, milliseconds(0), true},
        {"no renewal time", std::nullopt, op, hours(100), false},
        {"renewal without operator", "2026-03-01T00:00:00.000Z", std::nullopt, hours(100), false},
        {"operator not JSON", "2026-03-01T00:00:00.000Z", "{oops", hours(100), true},
    };
    const QDateTime start = clock->now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::await(dao.endSession());
        test::await(dao.deleteMeta("activeSession"));
        if (c.session)
            test::await(dao.writeMeta("activeSession", *c.session));
        if (c.op)
            test::await(dao.writeMeta("activeOperator", *c.op));
        // Set from the saved start, so the offsets of the cases do not add up.
        clock->set(start.addMSecs(c.later.count()));
        test::await(dao.sessionLapsed());
        // A lapse must leave neither entry; otherwise at least one is still there.
        EXPECT_EQ(meta("activeOperator").has_value() || meta("activeSession").has_value(), !c.ended);
    }
}

TEST(OperatorLookTest, InitialsMetaLinesAndSizes)
{
    EXPECT_EQ(operatorInitial("  budi"), "B");
    EXPECT_EQ(operatorInitial("   "), "?");
    EXPECT_EQ(operatorInitial(""), "?");
    EXPECT_EQ(operatorInitial("élan"), "É");
    // The factor is 0.42: 30 × 0.42 = 12.6.
    EXPECT_DOUBLE_EQ(operatorInitialSize(30), 12.6);
    EXPECT_DOUBLE_EQ(operatorInitialSize(62), 26.04);

    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    const QDateTime local(QDate(2026, 3, 2), QTime(8, 5));
    // Converted to UTC and shown again in local time, so 08:05 is expected in any time zone.
    const QString at = PosDao::isoUtc(local.toUTC());
    EXPECT_EQ(sessionMeta(*strings, ActiveOperator("s-1", "Budi", at)), QString("Kasir \u00B7 Sejak 08:05"));
    EXPECT_EQ(sessionMeta(*strings, ActiveOperator(std::nullopt, "Sari", "")), "Pemilik");
    // An empty time and the text "null" both leave only the role, without "Sejak".
    EXPECT_EQ(sessionMeta(*strings, ActiveOperator(std::nullopt, "Sari", "null")), "Pemilik");
}

} // namespace
} // namespace varnoq::testing

namespace varnoq::testing {
namespace {

TEST(SessionAvatarFlightTest, StartsOnlyFromALaidOutAvatarAndEasesIntoTheFace)
{
    const ActiveOperator op(std::nullopt, "Sari", "");
    // A width of zero means the avatar has no laid-out area to start from, so no flight is made.
    EXPECT_FALSE(SessionAvatarFlight::start(QRectF(10, 10, 0, 30), op, SessionAvatarOrigin::rail));
    EXPECT_FALSE(SessionAvatarFlight::start(QRectF(), op, SessionAvatarOrigin::rail));
    const auto flight = SessionAvatarFlight::start(QRectF(20, 600, 30, 30), op, SessionAvatarOrigin::rail);
    ASSERT_TRUE(flight);
    const QRectF face(400, 200, 76, 76);
    EXPECT_EQ(flight->rectAt(face, 0), QRectF(20, 600, 30, 30));
    EXPECT_EQ(flight->rectAt(face, 1), face);
    // 1 − (1 − 0.5)³ = 0.875, so x is 20 + 380 × 0.875 = 352.5 and the width 30 + 46 × 0.875 =
    // 70.25.
    const QRectF half = flight->rectAt(face, 0.5); // ease-out cubic: 87.5 % of the way
    EXPECT_DOUBLE_EQ(half.x(), 20 + 380 * 0.875);
    EXPECT_DOUBLE_EQ(half.width(), 30 + 46 * 0.875);
}

} // namespace
} // namespace varnoq::testing
