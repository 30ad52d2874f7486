/*
 * Checks the parts of the DAO that surround selling: the two key-value stores (meta and local
 * notes), the profile row, the till's identity, operator sessions and the stamps made by nextHlc.
 * The tests work through _dao and _db from the fixture and move time only by advancing _clock, so
 * that session limits and stamps come out exact. Many of these features share state through plain
 * keys: sessions live under activeOperator and activeSession, the till reference under tillRef,
 * and the last stamp under the local note hlc. A test can therefore prepare a state by writing a
 * key directly and then see how the DAO method reacts to it.
 */
#include "data/db/tests/StoreFixture.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTimeZone>

using namespace varnoq;
using namespace varnoq::testing;

namespace {

class PosDaoFrameTest : public StoreFixture
{
};

} // namespace

TEST_F(PosDaoFrameTest, MetaIsReadWrittenOverwrittenAndDeleted)
{
    // A key that was never written reads as nullopt, which is distinct from a stored empty text.
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("epoch"))), std::nullopt);
    await(_dao.writeMeta(QStringLiteral("epoch"), QStringLiteral("3")));
    await(_dao.writeMeta(QStringLiteral("epoch"), QStringLiteral("4")));
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("epoch"))), QStringLiteral("4"));
    // deleteMeta returns the number of rows it removed. The two writes above left a single row, so
    // the first call gives 1 and the second finds nothing and gives 0.
    EXPECT_EQ(await(_dao.deleteMeta(QStringLiteral("epoch"))), 1);
    EXPECT_EQ(await(_dao.deleteMeta(QStringLiteral("epoch"))), 0);
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("epoch"))), std::nullopt);
}

TEST_F(PosDaoFrameTest, LocalNotesAreSeparateFromMeta)
{
    await(_dao.writeLocal(QStringLiteral("cursor"), QStringLiteral("12")));
    await(_dao.writeLocal(QStringLiteral("cursor"), QStringLiteral("13")));
    EXPECT_EQ(await(_dao.readLocal(QStringLiteral("cursor"))), QStringLiteral("13"));
    // The same key is present as a local note, yet readMeta must not see it: the two stores have
    // separate key spaces.
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("cursor"))), std::nullopt);
    EXPECT_EQ(await(_dao.readLocal(QStringLiteral("cart"))), std::nullopt);
}

TEST_F(PosDaoFrameTest, WatchMetaFollowsWritesAndDeletes)
{
    auto live = _dao.watchMeta(QStringLiteral("onboarded"));
    // Each step waits for the live value before the next write, so a watcher that missed one of
    // the three states (absent, "1", absent) would fail here instead of passing on the final
    // state.
    ASSERT_TRUE(waitForValue(*live, [](const auto& v) { return !v.has_value(); }));
    await(_dao.writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
    ASSERT_TRUE(waitForValue(*live, [](const auto& v) { return v == QStringLiteral("1"); }));
    await(_dao.deleteMeta(QStringLiteral("onboarded")));
    ASSERT_TRUE(waitForValue(*live, [](const auto& v) { return !v.has_value(); }));
}

TEST_F(PosDaoFrameTest, EnsureProfileInsertsThePlaceholderOnceAndKeepsAnEditedRow)
{
    // The first call has to create row 1 with the defaults checked below. The later call must find
    // the row and leave it alone.
    await(_dao.ensureProfile());
    auto profile = await(_db.run([](Connection& c) {
        return StoreProfilesTable().map(*c.selectOne(QStringLiteral("SELECT * FROM store_profile")));
    }));
    EXPECT_EQ(profile.id, 1);
    EXPECT_EQ(profile.name, QString());
    EXPECT_EQ(profile.currency, QStringLiteral("IDR"));
    EXPECT_EQ(profile.footer, QStringLiteral("Terima kasih sudah mampir!"));
    EXPECT_EQ(profile.hlc, QStringLiteral("0000000000000-00000-00000000"));
    EXPECT_EQ(profile.businessMode, QStringLiteral("retail"));
    EXPECT_EQ(profile.taxRateBp, 0);
    EXPECT_TRUE(profile.taxInclusive);
    EXPECT_FALSE(profile.synced);

    // The edit goes straight through SQL and changes name, footer and hlc, so a second
    // ensureProfile that rewrote the row would be noticed in each of them.
    await(_db.run([](Connection& c) {
        c.execute(QStringLiteral("UPDATE store_profile SET name = 'Toko Sari', footer = 'Salam', hlc = ? WHERE id = 1"),
                  {QStringLiteral("1710471600000-00000-0a1b2c3d")});
    }));
    await(_dao.ensureProfile());
    // The condition names the three edited columns together, so the count is 1 only if none of
    // them was reset. The count after it rules out a second row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM store_profile WHERE name = 'Toko Sari' AND footer = "
                                    "'Salam' AND hlc = '1710471600000-00000-0a1b2c3d'")),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM store_profile")), 1);
}

// isEmptyStore asks whether there is catalogue content, not whether the tables have rows. Profile,
// meta and notes are written first, and the answer must turn to false with a single category.
TEST_F(PosDaoFrameTest, EmptyStoreIgnoresProfileMetaAndNotesButNotACategory)
{
    await(_dao.ensureProfile());
    await(_dao.writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
    await(_dao.writeLocal(QStringLiteral("cart"), QStringLiteral("[]")));
    EXPECT_TRUE(await(_dao.isEmptyStore()));
    await(_db.run([](Connection& c) {
        c.insert(CategoriesTable(), CategoriesCompanion::insert(QStringLiteral("c1"), QStringLiteral("Minuman"),
                                                                QString::fromLatin1(PosDao::placeholderHlc)));
    }));
    EXPECT_FALSE(await(_dao.isEmptyStore()));
}

TEST_F(PosDaoFrameTest, BootstrapPendingOnlyForExactlyOne)
{
    EXPECT_FALSE(await(_dao.bootstrapPending()));
    // The flag is compared as text with "1". Another value that reads as true, such as "true",
    // does not count as pending.
    await(_dao.writeMeta(QStringLiteral("bootstrapPending"), QStringLiteral("true")));
    EXPECT_FALSE(await(_dao.bootstrapPending()));
    await(_dao.writeMeta(QStringLiteral("bootstrapPending"), QStringLiteral("1")));
    EXPECT_TRUE(await(_dao.bootstrapPending()));
    await(_dao.clearBootstrap());
    EXPECT_FALSE(await(_dao.bootstrapPending()));
    // clearBootstrap removes the key rather than storing a different value, so the state
    // afterwards is the same as before the first write.
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("bootstrapPending"))), std::nullopt);
}

TEST_F(PosDaoFrameTest, EndSessionRemovesBothKeysOnly)
{
    await(_dao.writeMeta(QStringLiteral("activeOperator"), QStringLiteral("{\"staffId\":null,\"name\":\"Ani\",\"at\":\"\"}")));
    await(_dao.writeMeta(QStringLiteral("activeSession"), QStringLiteral("2024-03-15T03:00:00.000Z")));
    // An unrelated key placed beside the session keys, to show that endSession deletes by name and
    // does not clear the meta store.
    await(_dao.writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
    await(_dao.endSession());
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeOperator"))), std::nullopt);
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeSession"))), std::nullopt);
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("onboarded"))), QStringLiteral("1"));
}

// The reference is looked up in three steps: the one given to the constructor, then the stored
// tillRef, then the fixed "local-till". The DAO named bare has none of its own, so it moves from
// the third step to the second once tillRef is written, while _dao keeps "till-test" throughout.
TEST_F(PosDaoFrameTest, TillReferenceChain)
{
    EXPECT_EQ(await(_dao.effectiveTillRef()), QStringLiteral("till-test"));
    PosDao bare(_db, _clock);
    EXPECT_EQ(await(bare.effectiveTillRef()), QStringLiteral("local-till"));
    await(_dao.writeMeta(QStringLiteral("tillRef"), QStringLiteral("stored-ref")));
    EXPECT_EQ(await(bare.effectiveTillRef()), QStringLiteral("stored-ref"));
    EXPECT_EQ(await(_dao.effectiveTillRef()), QStringLiteral("till-test"));
}

TEST_F(PosDaoFrameTest, StoredTimesAreUtcIsoTextWithMilliseconds)
{
    // The zone is seven hours ahead of UTC, so 10:05:07.042 local time must be stored as
    // 03:05:07.042Z. The 42 milliseconds also check the padding to three digits.
    const QDateTime local(QDate(2024, 3, 15), QTime(10, 5, 7, 42), QTimeZone(7 * 3600));
    EXPECT_EQ(PosDao::isoUtc(local), QStringLiteral("2024-03-15T03:05:07.042Z"));
}

namespace {

// The first eight hex digits of the SHA-256 of the UTF-8 text. Stamps end in this value for the
// till reference, so the tests can compute the expected node part themselves.
QString sha8(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

} // namespace

// A stamp is the time in milliseconds padded to 13 digits, a five-digit counter and the node,
// joined by hyphens. The fixed widths make stamps of one node sort as text in the order they were
// made, which holds only if time and counter together never go back.
TEST_F(PosDaoFrameTest, NextHlcCountsWithinAMillisecondAndNeverGoesBack)
{
    const qint64 t0 = _clock->now().toMSecsSinceEpoch();
    const QString node = sha8(QStringLiteral("till-test"));
    EXPECT_EQ(await(_dao.nextHlc()), QStringLiteral("%1-00000-%2").arg(t0, 13, 10, QChar(u'0')).arg(node));
    EXPECT_EQ(await(_dao.nextHlc()), QStringLiteral("%1-00001-%2").arg(t0, 13, 10, QChar(u'0')).arg(node));
    // With the clock an hour behind the last stamp, the time part stays at t0 and the counter goes
    // on to 00002. Using the clock here would give a stamp older than the previous ones.
    _clock->advance(std::chrono::hours(-1));
    EXPECT_EQ(await(_dao.nextHlc()), QStringLiteral("%1-00002-%2").arg(t0, 13, 10, QChar(u'0')).arg(node));
    // One hour back and two forward put the clock at t0 plus one hour. That is later than the last
    // stamp, so the new time is taken and the counter starts again at 00000.
    _clock->advance(std::chrono::hours(2));
    const qint64 t1 = _clock->now().toMSecsSinceEpoch();
    EXPECT_EQ(await(_dao.nextHlc()), QStringLiteral("%1-00000-%2").arg(t1, 13, 10, QChar(u'0')).arg(node));
    // The last stamp is kept as a local note, and the next one is worked out from it, as the
    // following tests use by writing the note themselves.
    EXPECT_EQ(await(_dao.readLocal(QStringLiteral("hlc"))),
              QStringLiteral("%1-00000-%2").arg(t1, 13, 10, QChar(u'0')).arg(node));
}

TEST_F(PosDaoFrameTest, NextHlcMovesToTheNextMillisecondWhenTheCounterIsFull)
{
    const qint64 t0 = _clock->now().toMSecsSinceEpoch();
    // 99999 is the largest counter that fits five digits. The next stamp borrows a millisecond, t0
    // + 1 with 00000, although the clock still shows t0. The node in the note is not taken over:
    // the result carries the till's own.
    await(_dao.writeLocal(QStringLiteral("hlc"), QStringLiteral("%1-99999-0a1b2c3d").arg(t0, 13, 10, QChar(u'0'))));
    EXPECT_EQ(await(_dao.nextHlc()),
              QStringLiteral("%1-00000-%2").arg(t0 + 1, 13, 10, QChar(u'0')).arg(sha8(QStringLiteral("till-test"))));
}

TEST_F(PosDaoFrameTest, NextHlcRestartsAfterAnUnreadableNote)
{
    // A note that does not parse must not stop stamping. The next stamp starts afresh from the
    // clock with counter 00000.
    await(_dao.writeLocal(QStringLiteral("hlc"), QStringLiteral("garbage")));
    const qint64 t0 = _clock->now().toMSecsSinceEpoch();
    EXPECT_TRUE(await(_dao.nextHlc()).startsWith(QStringLiteral("%1-00000-").arg(t0, 13, 10, QChar(u'0'))));
}

TEST_F(PosDaoFrameTest, NextHlcNodeFollowsTheTillReferenceChain)
{
    PosDao bare(_db, _clock);
    EXPECT_TRUE(await(bare.nextHlc()).endsWith(sha8(QStringLiteral("local-till"))));
    // ensureLocalIdentity stores a tillRef, and the same DAO object has to use it for its next
    // stamp. The reference is thus looked up again rather than kept from the first call.
    await(bare.ensureLocalIdentity());
    const QString stored = *await(bare.readMeta(QStringLiteral("tillRef")));
    EXPECT_TRUE(await(bare.nextHlc()).endsWith(sha8(stored)));
}

TEST_F(PosDaoFrameTest, EnsureLocalIdentityWritesOnlyWhatIsMissing)
{
    await(_dao.ensureLocalIdentity());
    const auto tillRef = await(_dao.readMeta(QStringLiteral("tillRef")));
    ASSERT_TRUE(tillRef.has_value());
    // 36 characters is the length of a UUID in hyphenated text form without braces.
    EXPECT_EQ(tillRef->size(), 36);
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("usage"))), QStringLiteral("{\"tills\":1,\"staff\":0}"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM store_profile")), 1);

    // Usage is changed to something other than the default before the second call, so that a
    // rewrite of the default would show. The row counts then show that nothing was added either.
    await(_dao.writeMeta(QStringLiteral("usage"), QStringLiteral("{\"tills\":3,\"staff\":2}")));
    const auto before = tableCounts();
    await(_dao.ensureLocalIdentity());
    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("tillRef"))), tillRef);
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("usage"))), QStringLiteral("{\"tills\":3,\"staff\":2}"));
}

TEST_F(PosDaoFrameTest, WriteSessionStoresOperatorAndStart)
{
    await(_dao.writeSession(ActiveOperator(std::nullopt, QStringLiteral("Bu Sari"), QString())));
    // The operator is stored as compact JSON with staffId as null when there is none, and the
    // empty "at" is kept as given. The start of the session comes from the clock instead.
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeOperator"))),
              QStringLiteral("{\"staffId\":null,\"name\":\"Bu Sari\",\"at\":\"\"}"));
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeSession"))), QStringLiteral("2024-03-15T03:00:00.000Z"));
}

TEST_F(PosDaoFrameTest, SessionLapsesAfterEightHours)
{
    await(_dao.writeSession(ActiveOperator(QStringLiteral("s1"), QStringLiteral("Ani"), QString())));
    // The limit is tested from both sides: at 7:59:59 the session stays, and one second later, at
    // exactly eight hours, it has lapsed and both keys are gone.
    _clock->advance(std::chrono::hours(8) - std::chrono::seconds(1));
    await(_dao.sessionLapsed());
    EXPECT_TRUE(await(_dao.readMeta(QStringLiteral("activeSession"))).has_value());
    _clock->advance(std::chrono::seconds(1));
    await(_dao.sessionLapsed());
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeSession"))), std::nullopt);
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeOperator"))), std::nullopt);
}

TEST_F(PosDaoFrameTest, SessionLapsedNeedsBothKeys)
{
    // With no operator stored, sessionLapsed leaves even an unreadable start time alone. Once an
    // operator key exists, the same text counts as lapsed and is removed.
    await(_dao.writeMeta(QStringLiteral("activeSession"), QStringLiteral("not a date")));
    await(_dao.sessionLapsed());
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeSession"))), QStringLiteral("not a date"));
    // With an unreadable operator the lapsed session still ends.
    await(_dao.writeMeta(QStringLiteral("activeOperator"), QStringLiteral("{broken")));
    await(_dao.sessionLapsed());
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeSession"))), std::nullopt);
}

TEST_F(PosDaoFrameTest, FollowOperatorRenamesEndsOrIgnores)
{
    await(_dao.writeSession(ActiveOperator(std::nullopt, QStringLiteral("Pemilik"), QStringLiteral("t0"))));
    // With true as first argument the call addresses a session that has no staffId. The name is
    // replaced while "at" keeps its "t0".
    await(_dao.followOperator(true, std::nullopt, QStringLiteral("Bu Sari")));
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeOperator"))),
              QStringLiteral("{\"staffId\":null,\"name\":\"Bu Sari\",\"at\":\"t0\"}"));

    await(_dao.writeSession(ActiveOperator(QStringLiteral("s1"), QStringLiteral("Ani"), QStringLiteral("t1"))));
    // Neither call fits the session of "s1": the first names another staffId, the second addresses
    // a session without one. The stored operator has to stay as it was.
    await(_dao.followOperator(false, QStringLiteral("s2"), QStringLiteral("Budi")));
    await(_dao.followOperator(true, std::nullopt, QStringLiteral("Bu Sari")));
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeOperator"))),
              QStringLiteral("{\"staffId\":\"s1\",\"name\":\"Ani\",\"at\":\"t1\"}"));
    // A matching staffId without a name ends the session instead of renaming it, and both keys are
    // removed.
    await(_dao.followOperator(false, QStringLiteral("s1")));
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeOperator"))), std::nullopt);
    EXPECT_EQ(await(_dao.readMeta(QStringLiteral("activeSession"))), std::nullopt);
}
