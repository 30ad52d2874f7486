/*
 * Runs the logo manager on an in-memory database and a temporary folder and checks that three
 * records stay in step: the stored file, the device's meta entries and the logo key in the store
 * profile. The key is derived from the bytes, so equal pictures share a key although their files
 * are named differently. For adopt and clearLocal the tests first change the profile key behind
 * the manager's back. Every operation is asynchronous and is awaited before the state is read.
 */
#include "data/db/tests/DeviceTestSupport.h"
#include "PictureTestSupport.h"

#include "data/db/engine/Connection.h"
#include "data/images/LogoManager.h"
#include "data/images/PhotoEncoder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::devicetest;
using namespace varnoq::picturetest;

namespace {

class LogoManagerTest : public ::testing::Test
{
protected:
    LogoManagerTest()
        : _store(std::make_shared<LogoStore>([path = _dir.path()] { return path; })),
          _dao(PosDatabase(Database::open(QStringLiteral(":memory:")))),
          _manager(_dao, _store)
    {
        awaitFuture(_dao.ensureLocalIdentity());
    }

    // The database is closed, and the closing awaited, while the members are still alive.
    ~LogoManagerTest() override { awaitFuture(_dao.database().close()); }

    std::optional<QString> meta(const QString& key) { return awaitFuture(_dao.readMeta(key)); }

    QStringList files() { return QDir(_store->directory()).entryList(QDir::Files, QDir::Name); }

    std::optional<QString> profileKey(LogoSlot slot)
    {
        // The profile is dereferenced unchecked, so it must exist when this is called.
        const auto profile = awaitFuture(_dao.profileOnce());
        return slot == LogoSlot::shop ? profile->logoKey : profile->receiptLogoKey;
    }

    // What the sync engine does when another till changed the logo.
    void setProfileKey(const std::optional<QString>& key)
    {
        // Only the profile row changes. Meta entries and files stay as they were, which leaves the
        // device behind the profile.
        awaitFuture(_dao.database().run([key](Connection& c) {
            c.execute(QStringLiteral("UPDATE store_profile SET logo_key = ? WHERE id = 1"), {key});
        }));
    }

    // Declared first: the store is built from its path, and members are destroyed in reverse
    // order, so the folder is deleted last.
    QTemporaryDir _dir;
    std::shared_ptr<LogoStore> _store;
    PosDao _dao;
    LogoManager _manager;
};

} // namespace

TEST_F(LogoManagerTest, SavingTheSamePictureTwiceKeepsOneFile)
{
    const StoredPhoto logo = shopLogo(encodeAs(halfTransparent(300, 200), "png"));
    const QString key = LogoManager::contentKeyOf(logo.bytes);
    EXPECT_EQ(key.size(), 64);

    awaitFuture(_manager.save(LogoSlot::shop, logo));
    const auto first = meta(QStringLiteral("shopLogo"));
    ASSERT_TRUE(first);
    EXPECT_EQ(files(), QStringList{*first});
    EXPECT_EQ(meta(QStringLiteral("shopLogoKey")), key);
    EXPECT_EQ(profileKey(LogoSlot::shop), key);

    awaitFuture(_manager.save(LogoSlot::shop, logo));
    const auto second = meta(QStringLiteral("shopLogo"));
    ASSERT_TRUE(second);
    // Each save stores the file under a new name even when the content is the same. The earlier
    // file therefore has to be deleted, or every save would leave one behind.
    EXPECT_NE(second, first);
    EXPECT_EQ(files(), QStringList{*second}) << "the second save deletes the first file";
    EXPECT_EQ(meta(QStringLiteral("shopLogoKey")), key);
    EXPECT_EQ(awaitFuture(_store->bytes(second)), logo.bytes);

    // The other slot is separate.
    awaitFuture(_manager.save(LogoSlot::receipt, logo));
    // The slots don't share a file, even for identical bytes; otherwise removing one logo would
    // take the other along.
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(meta(QStringLiteral("shopLogo")), second);
}

TEST_F(LogoManagerTest, RemoveClearsTheSlotAndDeletesItsFile)
{
    awaitFuture(_manager.remove(LogoSlot::shop)); // nothing stored: nothing to do
    // The manager takes the bytes as they are, so plain text will do here; only the content and
    // the key made from it matter.
    awaitFuture(_manager.save(LogoSlot::shop, StoredPhoto{"logo", "png"}));
    awaitFuture(_manager.remove(LogoSlot::shop));
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(meta(QStringLiteral("shopLogo")), std::nullopt);
    EXPECT_EQ(meta(QStringLiteral("shopLogoKey")), std::nullopt);
    EXPECT_EQ(profileKey(LogoSlot::shop), std::nullopt);
}

TEST_F(LogoManagerTest, AdoptTakesAMatchingDownloadAndRefusesAStaleOne)
{
    awaitFuture(_manager.save(LogoSlot::shop, StoredPhoto{"old logo", "png"}));
    const auto old = meta(QStringLiteral("shopLogo"));

    // The profile still names the old content: a download of other bytes is stale.
    const QString stale = awaitFuture(_store->importBytes("stale", QStringLiteral("png")));
    // A refused download is not just ignored: its file is deleted as well, which is why the old
    // file is the only one left.
    EXPECT_FALSE(awaitFuture(_manager.adopt(LogoSlot::shop, stale, LogoManager::contentKeyOf("stale"))));
    EXPECT_EQ(files(), QStringList{*old});
    EXPECT_EQ(meta(QStringLiteral("shopLogo")), old);

    // Another till changed the logo; its download is taken and the old file goes.
    const QString newKey = LogoManager::contentKeyOf("new logo");
    // The profile must name the new key before adopt is called, because adopt compares the
    // download's key with it.
    setProfileKey(newKey);
    const QString downloaded = awaitFuture(_store->importBytes("new logo", QStringLiteral("png")));
    EXPECT_TRUE(awaitFuture(_manager.adopt(LogoSlot::shop, downloaded, newKey)));
    EXPECT_EQ(files(), QStringList{downloaded});
    EXPECT_EQ(meta(QStringLiteral("shopLogo")), downloaded);
    EXPECT_EQ(meta(QStringLiteral("shopLogoUploaded")), newKey);
}

TEST_F(LogoManagerTest, ClearLocalDeletesTheFileOnlyOnceTheProfileHasNoLogo)
{
    awaitFuture(_manager.save(LogoSlot::shop, StoredPhoto{"logo", "png"}));
    const auto name = meta(QStringLiteral("shopLogo"));
    // Right after a save the profile still names a logo, so the call returns false and touches
    // nothing. Once the key is NULL the same call returns true and drops the file and its meta
    // entry.
    EXPECT_FALSE(awaitFuture(_manager.clearLocal(LogoSlot::shop)));
    EXPECT_EQ(files(), QStringList{*name});

    setProfileKey(std::nullopt);
    EXPECT_TRUE(awaitFuture(_manager.clearLocal(LogoSlot::shop)));
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(meta(QStringLiteral("shopLogo")), std::nullopt);
}
