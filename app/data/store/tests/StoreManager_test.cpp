/*
 * Drives the store manager against the store folder, system database and token store that the
 * fixture supplies, and checks what each call leaves behind. A test opens a store, changes its
 * data or the system data behind the manager's back, then calls the manager again. Results are
 * read from the registry rows, the system entries, the files on disk and the stored tokens.
 * Sessions are closed before their file is overwritten, removed or reset; their id can still be
 * read afterwards.
 */
#include "DeviceFixture.h"

#include "core/ActiveOperator.h"
#include "data/db/engine/Connection.h"
#include "data/store/StoreBindingException.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

using namespace varnoq;
using namespace varnoq::storetest;

namespace {

class StoreManagerTest : public DeviceFixture
{
protected:
    // Asks the store's own database, unlike entry(), so the session must still be open. A missing
    // key comes back as nullopt.
    std::optional<QString> storeMeta(const StoreSession& session, const QString& key)
    {
        return await(PosDao(session.database(), clock, session.tillRef()).readMeta(key));
    }
};

} // namespace

TEST_F(StoreManagerTest, FirstStartCreatesOneDraftStoreWithItsFileAndIdentity)
{
    const StoreSession session = await(manager.openActive());

    const auto rows = registry();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].id.startsWith(QStringLiteral("local-")));
    EXPECT_EQ(session.id(), rows[0].id);
    EXPECT_EQ(entry(SystemDao::keyActiveStoreId), rows[0].id);
    EXPECT_EQ(entry(SystemDao::keyTillRef), session.tillRef());
    EXPECT_FALSE(session.tillRef().isEmpty());
    EXPECT_TRUE(storeMeta(session, QStringLiteral("tillRef")).has_value());
    EXPECT_TRUE(await(PosDao(session.database(), clock).profileOnce()).has_value());
    // The pattern ends at .db, so a companion file whose name goes on after it, such as a -wal
    // log, is not counted as a second store.
    EXPECT_EQ(fileNames(supportDir()).filter(QRegularExpression(QStringLiteral("^store-.*\\.db$"))),
              QStringList{StoreFiles::nameOf(session.id())});
    close(session);
}

TEST_F(StoreManagerTest, ActiveIdWithoutRegistryRowGivesNewDraftAndKeepsTheOldFile)
{
    const StoreSession first = await(manager.openActive());
    close(first);
    await(system.clearStores()); // "activeStoreId" now names no row

    const StoreSession second = await(manager.openActive());
    EXPECT_NE(second.id(), first.id());
    // With its row gone, nothing points to this file any more; opening must leave it on disk,
    // neither adopted nor deleted.
    EXPECT_TRUE(QFile::exists(storeFile(first.id())));
    EXPECT_TRUE(QFile::exists(storeFile(second.id())));
    EXPECT_EQ(entry(SystemDao::keyActiveStoreId), second.id());
    close(second);
}

TEST_F(StoreManagerTest, EmptyTillReferenceIsReplaced)
{
    // Comes before the first open, so that the manager meets an entry without usable text instead
    // of no entry.
    await(system.writeMeta(QString::fromLatin1(SystemDao::keyTillRef), QString()));
    const StoreSession session = await(manager.openActive());
    // QUuid::fromString gives a null UUID for text it cannot parse, so this refuses an empty
    // reference and a malformed one alike.
    EXPECT_FALSE(QUuid::fromString(session.tillRef()).isNull());
    EXPECT_EQ(entry(SystemDao::keyTillRef), session.tillRef());
    close(session);
}

TEST_F(StoreManagerTest, LapsedTillSessionIsEndedOnOpen)
{
    const StoreSession first = await(manager.openActive());
    await(PosDao(first.database(), clock, first.tillRef())
              .writeSession(ActiveOperator(std::nullopt, QStringLiteral("Bu Sri"), QString())));
    close(first);

    // Moves the fixture's clock, without waiting. Nine hours lies past the session's limit; the
    // exact limit is not pinned here.
    clock->advance(std::chrono::hours(9));
    const StoreSession again = await(manager.open(first.id()));
    EXPECT_EQ(storeMeta(again, QStringLiteral("activeOperator")), std::nullopt);
    EXPECT_EQ(storeMeta(again, QStringLiteral("activeSession")), std::nullopt);
    close(again);
}

TEST_F(StoreManagerTest, OpenOfAnUnreadableFileFailsAndMovesNothing)
{
    const StoreSession first = await(manager.openActive());
    close(first);
    QFile file(storeFile(first.id()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // SQLite expects its own header at the start of a database file; a run of x bytes has none and
    // cannot be read.
    file.write(QByteArray(8192, 'x'));
    file.close();

    EXPECT_ANY_THROW(await(manager.open(first.id())));
    // Moving a bad file aside is left to resetStore; a plain open that fails must not do it.
    EXPECT_EQ(fileNames(supportDir()).filter(QStringLiteral(".unreadable-")), QStringList());
    QFile again(storeFile(first.id()));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray(8192, 'x'));
}

TEST_F(StoreManagerTest, ResetStoreMovesTheFileAsideAndStartsEmpty)
{
    const StoreSession seeded = openSeededStore();
    // Binds through the system database and files the token by hand, so the reset below has a
    // cloud binding that it must keep.
    await(system.bindStore(seeded.id(), QStringLiteral("cloud-1"), QStringLiteral("Warung"), QStringLiteral("retail"),
                           QStringLiteral("IDR")));
    await(tokens->writeStoreToken(QStringLiteral("cloud-1"), QStringLiteral("till-token")));
    close(seeded);
    const QStringList before = storeRows(storeFile(seeded.id()));
    QFile wal(storeFile(seeded.id()) + QStringLiteral("-wal"));
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly)); // a leftover log must not reach the fresh file
    wal.close();

    const StoreSession fresh = await(manager.resetStore(seeded.id()));
    EXPECT_EQ(fresh.id(), seeded.id());
    // The id is unchanged, so this path now names the fresh file; the seeded sales are in the one
    // moved aside.
    EXPECT_EQ(rowCount(storeFile(seeded.id()), QStringLiteral("sales")), 0);
    // The id is escaped because it becomes part of a pattern. The time is written with dashes, as
    // in 09-30-05-123, and the closing anchor leaves out names with a further ending such as -wal.
    const QStringList aside = fileNames(supportDir()).filter(QRegularExpression(
        QStringLiteral("^store-%1\\.db\\.unreadable-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d-\\d{3,6}$")
            .arg(QRegularExpression::escape(seeded.id()))));
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(storeRows(QDir(supportDir()).filePath(aside[0])), before);
    EXPECT_EQ(registry().at(0).serverId, QStringLiteral("cloud-1"));
    EXPECT_EQ(await(tokens->readStoreToken(QStringLiteral("cloud-1"))), QStringLiteral("till-token"));
    close(fresh);
}

TEST_F(StoreManagerTest, ResetStoreWithoutAFileOpensAFreshOne)
{
    const StoreSession first = await(manager.openActive());
    close(first);
    // The registry row stays while its file goes, so the reset has nothing to move and must still
    // open a store.
    QFile::remove(storeFile(first.id()));
    const StoreSession fresh = await(manager.resetStore(first.id()));
    EXPECT_TRUE(QFile::exists(storeFile(first.id())));
    EXPECT_EQ(fileNames(supportDir()).filter(QStringLiteral(".unreadable-")), QStringList());
    close(fresh);
}

TEST_F(StoreManagerTest, ResetTerminalErasesEveryStoreTokenFileAndRow)
{
    const StoreSession one = await(manager.openActive());
    // bindActiveStore takes no store id, so the order of opening and binding decides which row
    // gets which cloud store.
    await(manager.bindActiveStore(QStringLiteral("retail"), QStringLiteral("IDR"), QStringLiteral("Toko Satu"),
                                  QStringLiteral("cloud-a"), QStringLiteral("token-a")));
    close(one);
    const StoreRegistryRow secondRow = await(system.createDraftStore());
    const StoreSession two = await(manager.open(secondRow.id));
    await(manager.bindActiveStore(QStringLiteral("fnb"), QStringLiteral("IDR"), QStringLiteral("Toko Dua"),
                                  QStringLiteral("cloud-b"), QStringLiteral("token-b")));
    await(manager.updateTillName(QStringLiteral("Kasir Depan")));
    await(tokens->writeOwnerToken(QStringLiteral("owner")));
    // No registry row names this cloud id. Its survival shows that the reset removes the tokens of
    // registered stores and the owner's, and does not empty the token store.
    await(tokens->writeStoreToken(QStringLiteral("other"), QStringLiteral("kept")));
    close(two);
    const QString oldTillRef = one.tillRef();

    const StoreSession fresh = await(manager.resetTerminal());

    EXPECT_EQ(tokens->entries().keys(), QStringList{QStringLiteral("till:other")});
    EXPECT_FALSE(QFile::exists(storeFile(one.id())));
    EXPECT_FALSE(QFile::exists(storeFile(two.id())));
    const auto rows = registry();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, fresh.id());
    EXPECT_NE(fresh.id(), one.id());
    EXPECT_NE(fresh.id(), two.id());
    EXPECT_NE(fresh.tillRef(), oldTillRef);
    EXPECT_EQ(entry(SystemDao::keyTillRef), fresh.tillRef());
    EXPECT_EQ(entry(SystemDao::keyTillName), std::nullopt);
    // Only the fresh store's file is left, with its search index beside it.
    const QStringList left = fileNames(supportDir()).filter(QRegularExpression(QStringLiteral("^store-")));
    EXPECT_TRUE(left.contains(StoreFiles::nameOf(fresh.id())));
    for (const QString& name : left)
        EXPECT_TRUE(name.startsWith(StoreFiles::nameOf(fresh.id()))) << name.toStdString();
    close(fresh);
}

TEST_F(StoreManagerTest, BindActiveStoreRecordsTheCloudStoreAndItsTillToken)
{
    const StoreSession session = await(manager.openActive());
    await(manager.bindActiveStore(QStringLiteral("fnb"), QStringLiteral("IDR"), QStringLiteral("Kopi Kita"),
                                  QStringLiteral("cloud-9"), QStringLiteral("till-9")));
    const auto row = await(system.storeById(session.id()));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->serverId, QStringLiteral("cloud-9"));
    EXPECT_EQ(row->name, QStringLiteral("Kopi Kita"));
    EXPECT_EQ(row->businessMode, QStringLiteral("fnb"));
    EXPECT_TRUE(row->enrolled);
    // The token is filed under the cloud id, not the local one, which the next check confirms.
    EXPECT_EQ(tokens->entries().value(QStringLiteral("till:cloud-9")), QStringLiteral("till-9"));
    EXPECT_FALSE(tokens->entries().contains(QStringLiteral("till:") + session.id()));
    close(session);
}

TEST_F(StoreManagerTest, BindActiveStoreWithoutActiveRowFailsAndStoresNothing)
{
    const StoreSession session = await(manager.openActive());
    // The session stays open and the active id stays written; the row it names is gone.
    await(system.clearStores());
    EXPECT_THROW(await(manager.bindActiveStore(QStringLiteral("retail"), QStringLiteral("IDR"), QStringLiteral("X"),
                                               QStringLiteral("cloud-x"), QStringLiteral("till-x"))),
                 StoreBindingException);
    // A token saved ahead of the failed binding would show up here.
    EXPECT_TRUE(tokens->entries().isEmpty());
    close(session);
}

TEST_F(StoreManagerTest, UpdateTillNameWritesTheSystemEntry)
{
    // No store is opened first: the till name belongs to the terminal, not to a store.
    await(manager.updateTillName(QStringLiteral("Kasir 2")));
    EXPECT_EQ(entry(SystemDao::keyTillName), QStringLiteral("Kasir 2"));
}
