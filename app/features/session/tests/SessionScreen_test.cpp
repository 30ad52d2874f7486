#include "features/session/SessionScreenController.h"

#include "Haptics.h"
#include "data/db/engine/tests/HeldWorker.h"
#include "data/session/TokenStoreException.h"
#include "features/session/tests/SessionFixture.h"

#include <QSignalSpy>

namespace varnoq::testing {
namespace {

class SessionScreenTest : public SessionFixture {
protected:
    std::unique_ptr<SessionScreenController> page(std::function<QFuture<std::optional<bool>>()> setUp = {})
    {
        auto p = std::make_unique<SessionScreenController>(
            SessionScreenController::Services {dao, clock, tickers.factory(), std::move(setUp)});
        EXPECT_TRUE(waitUntil([&] { return p->loaded(); }));
        return p;
    }
    QStringList titles(const SessionScreenController& p)
    {
        QStringList out;
        for (const QVariant& row : p.people())
            out << row.toMap().value("title").toString();
        return out;
    }
    QVariantMap row(const SessionScreenController& p, int i) { return p.people().at(i).toMap(); }
    bool idle(SessionScreenController& p) { return waitUntil([&] { return !p.busy(); }); }
    // Every job sent to the store has run, and its live values have their rows.
    void storeSettled()
    {
        test::await(dao.database().connection()->settled());
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
};

TEST_F(SessionScreenTest, TheOwnerComesFirstThenActiveStaffInByteOrder)
{
    bindStore();
    setOwnerPin("Sari", "1234");
    addStaff("budi", QStringLiteral("1111"));
    addStaff("Citra", std::nullopt);
    addStaff("Andi", QStringLiteral("2222"));
    addStaff("Dewi", QStringLiteral("3333"), false);
    auto p = page();
    EXPECT_EQ(titles(*p), (QStringList {"Sari", "Andi", "Citra", "budi"}));
    EXPECT_EQ(p->peopleCount(), 4);
    EXPECT_EQ(p->peopleCountText(), "4 orang");
    EXPECT_EQ(row(*p, 0).value("subtitle"), "Pemilik");
    EXPECT_EQ(row(*p, 2).value("disabled"), true); // no PIN
    EXPECT_EQ(row(*p, 2).value("tappable"), false);
    EXPECT_EQ(row(*p, 3).value("subtitle"), "Kasir");
    p->tapPerson(row(*p, 2).value("key").toString());
    EXPECT_FALSE(p->padShown());

    for (int i = 0; i < 9; ++i)
        addStaff(QStringLiteral("Z%1").arg(i), QStringLiteral("1234"));
    ASSERT_TRUE(waitUntil([&] { return p->peopleCount() == 13; }));
    EXPECT_DOUBLE_EQ(row(*p, 1).value("revealStart").toDouble(), 0.07);
    EXPECT_DOUBLE_EQ(row(*p, 7).value("revealStart").toDouble(), 0.49);
    EXPECT_DOUBLE_EQ(row(*p, 8).value("revealStart").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(row(*p, 12).value("revealStart").toDouble(), 0.5);
}

TEST_F(SessionScreenTest, WithoutStaffOrOwnerPinOnlyTheOwnerRowOffersTheSetup)
{
    auto p = page();
    EXPECT_EQ(titles(*p), QStringList {"Pemilik"});
    EXPECT_EQ(row(*p, 0).value("subtitle"), "Atur PIN pemilik");
    EXPECT_EQ(p->peopleCount(), 1);
    EXPECT_EQ(p->storeTitle(), "Varnoq");
    EXPECT_EQ(p->peopleTitle(), "Pilih kasir");
    EXPECT_FALSE(p->hasOperator());
}

TEST_F(SessionScreenTest, AWrongPinShakesClearsAndWritesNothing)
{
    bindStore();
    setOwnerPin("Sari", "1234");
    auto p = page();
    QSignalSpy haptics(Haptics::instance(), &Haptics::played);
    p->tapPerson("owner");
    ASSERT_TRUE(p->padShown());
    EXPECT_EQ(p->selectedName(), "Sari");
    EXPECT_EQ(p->selectedRole(), "Pemilik");
    // Busy while the PIN is checked (the check may end before unlock
    // returns when the store answers at once).
    bool sawBusy = false;
    auto watch = QObject::connect(p.get(), qOverload<>(&SessionScreenController::pinChanged), [&] { sawBusy |= p->busy(); });
    p->unlock("9999");
    QObject::disconnect(watch);
    EXPECT_TRUE(sawBusy);
    ASSERT_TRUE(idle(*p));
    EXPECT_EQ(p->error(), "PIN pemilik salah.");
    EXPECT_EQ(p->pinText(), "");
    EXPECT_EQ(p->shakeCount(), 1);
    EXPECT_EQ(haptics.last().at(0).value<Haptics::Kind>(), Haptics::HeavyImpact);
    p->pinChanged("1");
    EXPECT_EQ(p->error(), "");
    p->unlock("0000");
    ASSERT_TRUE(idle(*p));
    EXPECT_EQ(p->shakeCount(), 2);
    EXPECT_FALSE(meta("activeOperator"));
    EXPECT_FALSE(meta("activeSession"));

    p->back();
    EXPECT_FALSE(p->padShown());
    EXPECT_EQ(p->error(), "");
}

TEST_F(SessionScreenTest, TheRightPinOpensASessionForThatPerson)
{
    bindStore();
    setOwnerPin("Sari", "1234");
    const QString budi = addStaff("Budi", QStringLiteral("4321"));
    auto p = page();
    QSignalSpy signedIn(p.get(), &SessionScreenController::signedIn);
    p->pickStaff(budi);
    p->unlock("4321");
    ASSERT_TRUE(waitUntil([&] { return signedIn.count() == 1; }));
    EXPECT_EQ(meta("activeOperator"),
        QString(R"({"staffId":")" + budi + R"(","name":"Budi","at":"2026-03-02T01:05:00.000Z"})"));
    EXPECT_EQ(meta("activeSession"), QString("2026-03-02T01:05:00.000Z"));
    ASSERT_TRUE(waitUntil([&] { return p->hasOperator(); }));
    EXPECT_EQ(p->operatorName(), "Budi");
    EXPECT_EQ(p->operatorKey(), budi);
    EXPECT_EQ(p->peopleTitle(), "Ganti kasir");

    p->endSession();
    ASSERT_TRUE(waitUntil([&] { return !p->hasOperator(); }));
    EXPECT_FALSE(meta("activeSession"));
}

// A cashier deactivated while their PIN stage shows never signs in.
TEST_F(SessionScreenTest, ADeactivatedCashierCannotUnlockWithTheirOwnPin)
{
    bindStore();
    setOwnerPin("Sari", "1234");
    const QString budi = addStaff("Budi", QStringLiteral("4321"));
    auto p = page();
    p->pickStaff(budi);
    ASSERT_TRUE(p->padShown());
    test::await(dao.setStaffActive(budi, false));
    ASSERT_TRUE(waitUntil([&] { return p->peopleCount() == 1; }));
    EXPECT_EQ(p->selectedName(), "Budi"); // the stage stays as chosen
    p->unlock("4321");
    ASSERT_TRUE(idle(*p));
    EXPECT_EQ(p->error(), "PIN kasir salah.");
    EXPECT_EQ(p->shakeCount(), 1);
    EXPECT_FALSE(meta("activeOperator"));
    p->unlock("1234"); // nor with the owner's PIN
    ASSERT_TRUE(idle(*p));
    EXPECT_FALSE(meta("activeOperator"));
}

// The check decides on the staff row as stored when it runs: a cashier
// made inactive, or removed, in the same turn as the PIN never signs in.
TEST_F(SessionScreenTest, AChangeOfTheRowThatLandsWithThePinDecidesTheCheck)
{
    bindStore();
    setOwnerPin("Sari", "1234");
    struct Case {
        const char* what;
        std::function<QFuture<void>(const QString&)> change;
    };
    const Case cases[] = {
        {"made inactive", [this](const QString& id) { return dao.setStaffActive(id, false); }},
        {"removed", [this](const QString& id) {
             return db.run([id](Connection& c) { c.execute(QStringLiteral("DELETE FROM staff WHERE id = ?"), {id}); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString budi = addStaff("Budi", QStringLiteral("4321"));
        auto p = page();
        p->pickStaff(budi);
        ASSERT_TRUE(p->padShown());
        c.change(budi); // the same turn as the PIN
        p->unlock("4321");
        ASSERT_TRUE(idle(*p));
        EXPECT_EQ(p->error(), "PIN kasir salah.");
        EXPECT_EQ(p->shakeCount(), 1);
        EXPECT_FALSE(meta("activeOperator"));
        EXPECT_FALSE(meta("activeSession"));
    }
}

// A correct PIN whose check is still reading when the page closes opens the
// session all the same; nothing of the page is touched afterwards.
TEST_F(SessionScreenTest, ACorrectPinTypedAsThePageClosesStillOpensTheSession)
{
    bindStore();
    setOwnerPin("Sari", "1234");
    const QString budi = addStaff("Budi", QStringLiteral("4321"));
    auto p = page();
    p->pickStaff(budi);
    {
        HeldWorker held(*db.connection());
        p->unlock("4321");
        p.reset(); // the page closes during the read
    }
    ASSERT_TRUE(waitUntil([&] { return meta("activeOperator").value_or("").contains("Budi"); }, 30000));
    EXPECT_TRUE(meta("activeSession"));
}

// Whether the owner has a PIN decides what a tap on the owner row does, so
// a tap before the owner lock is read waits for it.
TEST_F(SessionScreenTest, AnOwnerTapBeforeTheLockIsReadWaitsForIt)
{
    bindStore();
    for (const bool hasLock : {true, false}) {
        SCOPED_TRACE(hasLock);
        sql("DELETE FROM owner_locks");
        if (hasLock)
            setOwnerPin("Sari", "1234");
        int asked = 0;
        std::unique_ptr<SessionScreenController> p;
        {
            HeldWorker held(*db.connection());
            p = std::make_unique<SessionScreenController>(SessionScreenController::Services {dao, clock,
                tickers.factory(), [&asked] {
                    ++asked;
                    return QtFuture::makeReadyFuture(std::optional<bool>());
                }});
            p->tapPerson("owner");
            EXPECT_EQ(asked, 0);
            EXPECT_FALSE(p->padShown());
        }
        ASSERT_TRUE(waitUntil([&] { return p->loaded(); }, 30000));
        if (hasLock) {
            EXPECT_TRUE(p->padShown());
            EXPECT_TRUE(p->selectedIsOwner());
            EXPECT_EQ(asked, 0);
        } else {
            EXPECT_FALSE(p->padShown());
            EXPECT_EQ(asked, 1);
        }
    }
}

// A setup that fails says why under the people list (here the keyring's
// sentence) and the list stays; the next tap clears it.
TEST_F(SessionScreenTest, AFailedOwnerSetupSaysWhyOnThePage)
{
    auto p = page([] {
        return QtFuture::makeExceptionalFuture<std::optional<bool>>(
            std::make_exception_ptr(TokenStoreException(QStringLiteral("no keyring"))));
    });
    p->tapPerson("owner");
    ASSERT_TRUE(waitUntil([&] { return !p->notice().isEmpty(); }, 30000));
    EXPECT_EQ(p->notice(), "Penyimpanan aman di perangkat ini tidak bisa dipakai. Token tidak disimpan.");
    EXPECT_FALSE(p->padShown());
    EXPECT_FALSE(meta("activeOperator"));
}

// Escape goes from the PIN stage back to the list, and from the list out of
// the page only when nothing holds it; "Tutup" the same.
TEST_F(SessionScreenTest, EscapeAndTutupLeaveOnlyWhenNothingHoldsThePage)
{
    bindStore();
    setOwnerPin("Sari", "1234");
    auto p = page();
    QSignalSpy left(p.get(), &SessionScreenController::resumeRequested);
    p->tapPerson("owner");
    EXPECT_TRUE(p->escape());
    EXPECT_FALSE(p->padShown());
    EXPECT_FALSE(p->escape()); // held: the till is locked
    p->leave();
    EXPECT_EQ(left.count(), 0);
    p->setCanLeave(true);
    EXPECT_TRUE(p->escape());
    EXPECT_EQ(left.count(), 1);
    p->leave();
    EXPECT_EQ(left.count(), 2);
}

TEST_F(SessionScreenTest, TheOwnersFirstPinSignsTheOwnerInAtOnce)
{
    bindStore();
    int asked = 0;
    auto p = page([&]() {
        ++asked;
        return dao.saveOwnerLock("Sari", pinVerifierOf(kStoreId, "1234")).then([] { return std::optional<bool>(true); });
    });
    p->tapPerson("owner");
    ASSERT_TRUE(waitUntil([&] { return p->hasOperator(); }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(p->operatorName(), "Sari");
    EXPECT_TRUE(p->operatorIsOwner());
    EXPECT_EQ(p->operatorMeta(), "Pemilik \u00B7 Sejak " + clock->now().toLocalTime().toString("HH:mm"));
}

TEST_F(SessionScreenTest, ACancelledSetupChangesNothing)
{
    auto p = page([] { return QtFuture::makeReadyFuture(std::optional<bool>()); });
    p->tapPerson("owner");
    // The cancelled setup has come back, and nothing was written.
    ASSERT_TRUE(idle(*p));
    storeSettled();
    EXPECT_FALSE(p->hasOperator());
    EXPECT_FALSE(p->padShown());
    EXPECT_FALSE(meta("activeOperator"));
}

TEST_F(SessionScreenTest, AStoredOperatorThatIsNoJsonOrHasNoNameIsNobody)
{
    for (const char* text : {"{oops", R"({"staffId":null,"name":""})", R"({"staffId":"x"})"}) {
        SCOPED_TRACE(text);
        test::await(dao.writeMeta("activeOperator", text));
        auto p = page();
        // The stored operator has been read.
        storeSettled();
        EXPECT_FALSE(p->hasOperator());
    }
    test::await(dao.writeMeta("activeOperator", R"({"staffId":null,"name":"Sari"})"));
    auto p = page();
    ASSERT_TRUE(waitUntil([&] { return p->hasOperator(); }));
    EXPECT_EQ(p->operatorMeta(), "Pemilik"); // "at" reads as "null"
}

TEST_F(SessionScreenTest, TheClockLineFollowsTheClockEveryTwentySeconds)
{
    auto p = page();
    const QString first = p->clock()->text();
    EXPECT_TRUE(first.endsWith(clock->now().toLocalTime().toString("HH:mm")));
    EXPECT_TRUE(first.contains(" \u2022 "));
    clock->advance(std::chrono::minutes(1));
    EXPECT_EQ(p->clock()->text(), first);
    tickers.tickAll();
    EXPECT_NE(p->clock()->text(), first);
    EXPECT_EQ(SessionClock::format(QDateTime(QDate(2026, 12, 17), QTime(8, 5))), "Kamis, 17 Desember 2026 \u2022 08:05");
}

} // namespace
} // namespace varnoq::testing
