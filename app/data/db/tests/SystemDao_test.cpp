/*
 * Checks SystemDao on an in-memory system database: text entries with defaults, the till
 * reference, and the registry of stores with its active one. Each test gets a new database and a
 * clock set by hand, so expected time stamps can be worked out. Single operations are awaited.
 * Live queries trail the writes, so their values are polled with waitUntil before or instead of a
 * direct comparison.
 */
#include "DeviceTestSupport.h"

#include "core/ManualClock.h"
#include "data/db/SystemDao.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::devicetest;

namespace {

// _clock is declared before _dao because members are initialised in declaration order and the DAO
// receives the clock.
class SystemDaoTest : public ::testing::Test
{
protected:
    // The 45 milliseconds make the text form show its zero padding, as ".045".
    SystemDaoTest()
        : _clock(std::make_shared<ManualClock>(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 45), QTimeZone::utc()))),
          _dao(SystemDatabase(Database::open(QStringLiteral(":memory:"))), _clock)
    {
    }

    // An empty optional means that there is no row, which differs from a row holding an empty
    // text.
    std::optional<QString> meta(const QString& key) { return awaitFuture(_dao.readMeta(key)); }

    std::shared_ptr<ManualClock> _clock;
    SystemDao _dao;
};

} // namespace

TEST_F(SystemDaoTest, EntriesRoundTripAndAreWatched)
{
    // The live value has two levels: the outer optional is filled once the first read is done, the
    // inner one tells whether the row exists. A loaded query on a missing row is therefore a value
    // that holds nullopt.
    auto watched = _dao.watchMeta(QStringLiteral("printerName"));
    ASSERT_TRUE(waitUntil([&] { return watched->value().has_value(); }));
    EXPECT_EQ(*watched->value(), std::nullopt);

    EXPECT_EQ(meta(QStringLiteral("printerName")), std::nullopt);
    awaitFuture(_dao.writeMeta(QStringLiteral("printerName"), QStringLiteral("EPSON TM-T82")));
    EXPECT_EQ(meta(QStringLiteral("printerName")), QStringLiteral("EPSON TM-T82"));
    // The write being finished does not mean that the live query has read again, so this waits for
    // the new value.
    ASSERT_TRUE(waitUntil([&] { return *watched->value() == QStringLiteral("EPSON TM-T82"); }));

    awaitFuture(_dao.writeMeta(QStringLiteral("printerName"), QString()));
    EXPECT_EQ(meta(QStringLiteral("printerName")), QString()) << "an empty text is a value like any other";

    awaitFuture(_dao.deleteMeta(QStringLiteral("printerName")));
    awaitFuture(_dao.deleteMeta(QStringLiteral("printerName"))); // no row: no error
    EXPECT_EQ(meta(QStringLiteral("printerName")), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return *watched->value() == std::nullopt; }));

    awaitFuture(_dao.writeTillName(QStringLiteral("Kasir Depan")));
    EXPECT_EQ(awaitFuture(_dao.tillName()), QStringLiteral("Kasir Depan"));
}

TEST_F(SystemDaoTest, ReceiptColumnsAre48OnlyForExactly48)
{
    // With no row stored the width is 32.
    EXPECT_EQ(awaitFuture(_dao.receiptColumns()), 32);
    // The text is compared whole, without trimming: " 48" and "48 " fall back to 32 just like
    // "abc" or an empty text.
    const std::vector<std::pair<QString, int>> cases{
        {"32", 32}, {" 48", 32}, {"48 ", 32}, {"", 32}, {"abc", 32}, {"48", 48}};
    for (const auto& [value, columns] : cases) {
        awaitFuture(_dao.writeMeta(QStringLiteral("receiptColumns"), value));
        EXPECT_EQ(awaitFuture(_dao.receiptColumns()), columns) << value.toStdString();
    }
}

TEST_F(SystemDaoTest, TillRefIsCreatedOnceAndEnsureReplacesAnEmptyOne)
{
    const QString first = awaitFuture(_dao.tillRef());
    // The pattern is a random (version 4) UUID in lower case without braces: the third group
    // starts with 4 and the fourth with 8, 9, a or b.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(first)
                    .hasMatch())
        << first.toStdString();
    // Once created, the reference comes from the stored row, so both calls give the same text.
    EXPECT_EQ(awaitFuture(_dao.tillRef()), first);
    EXPECT_EQ(awaitFuture(_dao.ensureTillRef()), first);

    // An empty row separates the two calls: tillRef returns it as it is, ensureTillRef replaces it
    // and stores the new reference.
    awaitFuture(_dao.writeMeta(QStringLiteral("tillRef"), QString()));
    EXPECT_EQ(awaitFuture(_dao.tillRef()), QString()) << "an existing row is returned even when empty";
    const QString fresh = awaitFuture(_dao.ensureTillRef());
    EXPECT_FALSE(fresh.isEmpty());
    EXPECT_NE(fresh, first);
    EXPECT_EQ(meta(QStringLiteral("tillRef")), fresh);
}

TEST_F(SystemDaoTest, DraftStoreIsRegisteredActiveAndStampedInLocalTime)
{
    EXPECT_EQ(awaitFuture(_dao.activeStore()), std::nullopt);
    const StoreRegistryRow draft = awaitFuture(_dao.createDraftStore());

    EXPECT_TRUE(draft.id.startsWith(QStringLiteral("local-")));
    // Six characters of "local-" plus 36 for a UUID with its four hyphens.
    EXPECT_EQ(draft.id.size(), 6 + 36);
    // Built here from the clock instead of with localTimeText, so the format is checked
    // independently. The text is in the machine's local time and carries no zone.
    const QString openedAt = _clock->now().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    EXPECT_EQ(draft, (StoreRegistryRow{draft.id, std::nullopt, "", "active", "retail", "IDR", "owner", false,
                                       openedAt, std::nullopt, 0}));
    EXPECT_EQ(awaitFuture(_dao.activeStoreId()), draft.id);
    EXPECT_EQ(awaitFuture(_dao.activeStore()), draft);

    // An active id whose row is gone reads as no active store.
    awaitFuture(_dao.clearStores());
    EXPECT_EQ(awaitFuture(_dao.activeStore()), std::nullopt);
}

TEST_F(SystemDaoTest, BindRestoreAndUpsertChangeOnlyTheirColumns)
{
    const StoreRegistryRow draft = awaitFuture(_dao.createDraftStore());

    // Binding an unknown id must not create a row.
    awaitFuture(_dao.bindStore(QStringLiteral("local-missing"), "srv-x", "X", "fnb", "USD"));
    EXPECT_EQ(awaitFuture(_dao.storeById(QStringLiteral("local-missing"))), std::nullopt);
    EXPECT_TRUE(awaitFuture(_dao.storeServerIds()).isEmpty()) << "drafts only";

    awaitFuture(_dao.bindStore(draft.id, "srv-1", "Warung Sari", "fnb", "IDR"));
    const auto bound = awaitFuture(_dao.storeById(draft.id));
    ASSERT_TRUE(bound);
    // The expected row is derived from the draft, so a change to a column not named here fails the
    // comparison.
    EXPECT_EQ(*bound, draft.withServerId(QStringLiteral("srv-1"))
                          .withName(QStringLiteral("Warung Sari"))
                          .withBusinessMode(QStringLiteral("fnb"))
                          .withEnrolled(true));
    EXPECT_EQ(awaitFuture(_dao.storeServerIds()), QSet<QString>{QStringLiteral("srv-1")});

    // Without a server id the restore keeps the bound one, "srv-1". The next call passes "srv-2"
    // and replaces it.
    awaitFuture(_dao.applyRestoredStore(draft.id, "Toko Baru", "retail", "USD", std::nullopt));
    EXPECT_EQ(*awaitFuture(_dao.storeById(draft.id)),
              bound->withName(QStringLiteral("Toko Baru"))
                  .withBusinessMode(QStringLiteral("retail"))
                  .withCurrency(QStringLiteral("USD")));
    awaitFuture(_dao.applyRestoredStore(draft.id, "Toko Baru", "retail", "USD", QStringLiteral("srv-2")));
    EXPECT_EQ(awaitFuture(_dao.storeById(draft.id))->serverId, QStringLiteral("srv-2"));

    // Upsert resets the row to an unbound draft but keeps its times.
    awaitFuture(_dao.upsertStore(draft.id));
    EXPECT_EQ(*awaitFuture(_dao.storeById(draft.id)), draft);
}

TEST_F(SystemDaoTest, StoresAreWatchedByNameWithDraftsFirst)
{
    auto stores = _dao.watchStores();
    ASSERT_TRUE(waitUntil([&] { return stores->value().has_value(); }));
    EXPECT_TRUE(stores->value()->empty());

    // Ids, names and insertion order all disagree: by name the unnamed local-a comes first, then
    // Apotek (local-c), then Bengkel (local-b). A sort by id would give a, b, c.
    awaitFuture(_dao.upsertStore(QStringLiteral("local-b")));
    awaitFuture(_dao.bindStore(QStringLiteral("local-b"), "srv-b", "Bengkel", "retail", "IDR"));
    awaitFuture(_dao.upsertStore(QStringLiteral("local-a")));
    awaitFuture(_dao.upsertStore(QStringLiteral("local-c")));
    awaitFuture(_dao.bindStore(QStringLiteral("local-c"), "srv-c", "Apotek", "retail", "IDR"));

    const auto names = [&] {
        QStringList out;
        for (const auto& row : *stores->value())
            out << row.id;
        return out;
    };
    // The size is compared first, because first() must not be called on an empty list.
    ASSERT_TRUE(waitUntil([&] { return stores->value()->size() == 3 && names().first() == "local-a"; }));
    EXPECT_EQ(names(), (QStringList{"local-a", "local-c", "local-b"}));

    awaitFuture(_dao.clearStores());
    ASSERT_TRUE(waitUntil([&] { return stores->value()->empty(); }));
}

TEST_F(SystemDaoTest, SetActiveStoreRecordsTheChoiceAndStampsTheOpening)
{
    awaitFuture(_dao.upsertStore(QStringLiteral("local-1")));
    // The clock moves after the row is made, so the stamp checked below belongs to the choice and
    // not to the insert.
    _clock->set(QDateTime(QDate(2025, 1, 2), QTime(23, 59, 58, 7), QTimeZone::utc()));
    awaitFuture(_dao.setActiveStore(QStringLiteral("local-1")));
    EXPECT_EQ(awaitFuture(_dao.activeStoreId()), QStringLiteral("local-1"));
    EXPECT_EQ(awaitFuture(_dao.storeById(QStringLiteral("local-1")))->lastOpenedAt,
              SystemDao::localTimeText(_clock->now()));
    // The input is already in the system zone, so no shift applies and the literal text does not
    // depend on the machine's zone. The 6 milliseconds are padded to ".006".
    EXPECT_EQ(SystemDao::localTimeText(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6), QTimeZone::systemTimeZone())),
              QStringLiteral("2025-01-02T03:04:05.006"));
}
