/*
 * Tests how a store's profile, staff, owner lock and logos are saved, by calling _dao and then
 * reading back through DAO queries, raw SQL or live watches. Two kinds of state are checked side
 * by side: table rows, which carry an hlc stamp and a synced flag, and text entries looked up by
 * key, such as the active operator and the local logo names. Several tests set synced to 1 or
 * change a column with raw SQL first, so that the next DAO call has something visible to reset or
 * keep. Each DAO call is awaited before its effect is read, and the order of calls within a test
 * matters because later steps build on earlier rows.
 */
#include "data/db/tests/StoreFixture.h"

#include "core/PinVerifier.h"

using namespace varnoq;
using namespace varnoq::testing;

namespace {

class PosDaoProfileTest : public StoreFixture
{
protected:
    // Runs before each test body, so the tests start with the local identity already in place.
    PosDaoProfileTest() { await(_dao.ensureLocalIdentity()); }

    // Dereferences without a check, so the profile row must exist. The test that deletes the row
    // calls profileOnce directly instead.
    StoreProfileRow profile() { return *await(_dao.profileOnce()); }

    // Reads the row with plain SQL and no filter on active, so deactivated members are found too.
    // An unknown id gives nullopt. The lambda holds id by reference, which works because await
    // delivers the result before this function returns.
    std::optional<StaffRow> staff(const QString& id)
    {
        return await(_db.run([id](Connection& c) -> std::optional<StaffRow> {
            const auto row = c.selectOne(QStringLiteral("SELECT * FROM staff WHERE id = ?"), {id});
            if (!row)
                return std::nullopt;
            return StaffMembersTable().map(*row);
        }));
    }

    // An absent key gives nullopt, which is how the tests tell a removed entry from a stored one.
    std::optional<QString> meta(const char* key) { return await(_dao.readMeta(QString::fromLatin1(key))); }
};

} // namespace

TEST_F(PosDaoProfileTest, SaveProfileStampsAndKeepsLogosAndQris)
{
    // Seeds columns that the save must treat differently: logo_key and qris have to survive,
    // address has to be cleared and synced has to drop back to 0.
    await(_db.run([](Connection& c) {
        c.execute(QStringLiteral("UPDATE store_profile SET logo_key = 'k1', qris = 'Q', address = 'lama', synced = 1"));
    }));
    await(_dao.saveProfile({.name = QStringLiteral("Warung Sari"),
                            .phone = QStringLiteral("0812"),
                            .footer = QStringLiteral("Sampai jumpa"),
                            .currency = QStringLiteral("IDR"),
                            .taxRateBp = 1100,
                            .taxInclusive = false,
                            .businessMode = QStringLiteral("fnb")}));
    StoreProfileRow p = profile();
    EXPECT_EQ(p.name, QStringLiteral("Warung Sari"));
    // The save above names no address, and that overwrites 'lama' with null instead of keeping it.
    EXPECT_EQ(p.address, std::nullopt);
    EXPECT_EQ(p.phone, QStringLiteral("0812"));
    EXPECT_EQ(p.footer, QStringLiteral("Sampai jumpa"));
    EXPECT_EQ(p.taxRateBp, 1100);
    EXPECT_FALSE(p.taxInclusive);
    EXPECT_EQ(p.businessMode, QStringLiteral("fnb"));
    EXPECT_EQ(p.logoKey, QStringLiteral("k1"));
    EXPECT_EQ(p.qris, QStringLiteral("Q"));
    EXPECT_FALSE(p.synced);
    // The row's stamp must equal the locally stored hlc. The next check rules out that both merely
    // still hold the placeholder.
    EXPECT_EQ(p.hlc, await(_dao.readLocal(QStringLiteral("hlc"))));
    EXPECT_NE(p.hlc, QString::fromLatin1(PosDao::placeholderHlc));

    // Without a business mode the stored one stays.
    await(_dao.saveProfile({.name = QStringLiteral("Warung Sari")}));
    EXPECT_EQ(profile().businessMode, QStringLiteral("fnb"));
}

TEST_F(PosDaoProfileTest, SaveProfileNeverInsertsARow)
{
    // With the row gone, both saves must finish without creating a new one.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("DELETE FROM store_profile")); }));
    await(_dao.saveProfile({.name = QStringLiteral("X")}));
    await(_dao.saveQris(QStringLiteral("Q")));
    EXPECT_EQ(await(_dao.profileOnce()), std::nullopt);
}

TEST_F(PosDaoProfileTest, SaveQrisSetsAndClears)
{
    await(_dao.saveQris(QStringLiteral("000201...")));
    EXPECT_EQ(profile().qris, QStringLiteral("000201..."));
    const QString firstStamp = profile().hlc;
    await(_dao.saveQris(std::nullopt));
    EXPECT_EQ(profile().qris, std::nullopt);
    // Clearing is stamped like setting. The stamps are compared as text, so a later one must also
    // sort higher as a string.
    EXPECT_GT(profile().hlc, firstStamp);
}

TEST_F(PosDaoProfileTest, WatchProfileFollowsWrites)
{
    auto live = _dao.watchProfile();
    // Waiting for the empty name first proves that the watch delivers the state before the save,
    // so the second wait sees a real change.
    ASSERT_TRUE(waitForValue(*live, [](const StoreProfileRow& p) { return p.name.isEmpty(); }));
    await(_dao.saveProfile({.name = QStringLiteral("Toko Baru")}));
    ASSERT_TRUE(waitForValue(*live, [](const StoreProfileRow& p) { return p.name == QStringLiteral("Toko Baru"); }));
}

TEST_F(PosDaoProfileTest, SaveStaffCreatesUpdatesAndKeepsThePin)
{
    const QString id = await(_dao.saveStaff(std::nullopt, QStringLiteral("Ani")));
    // 36 characters is the length of a hyphenated UUID without braces: 32 hex digits and 4
    // hyphens.
    EXPECT_EQ(id.size(), 36);
    auto row = staff(id);
    ASSERT_TRUE(row.has_value());
    EXPECT_TRUE(row->active);
    EXPECT_EQ(row->pinVerifier, std::nullopt);
    EXPECT_FALSE(row->synced);

    // Before the store has a cloud id the salt is the empty text.
    EXPECT_EQ(await(_dao.saveStaff(id, QStringLiteral("Ani"), true, QStringLiteral("1234"))), id);
    EXPECT_EQ(staff(id)->pinVerifier, pinVerifierOf(QString(), QStringLiteral("1234")));

    // From here on a store id exists, so the next PIN is salted with it.
    await(_dao.writeMeta(QStringLiteral("storeId"), QStringLiteral("store-9")));
    await(_dao.saveStaff(id, QStringLiteral("Ani"), true, QStringLiteral("4321")));
    const QString verifier = *staff(id)->pinVerifier;
    EXPECT_TRUE(verifier.startsWith(QStringLiteral("v2:store-9:")));
    // The second argument is empty although the PIN was salted with store-9, so the match relies
    // on the salt carried inside the verifier.
    EXPECT_TRUE(pinMatches(verifier, QString(), QStringLiteral("4321")));

    const QString stamp = staff(id)->hlc;
    // No PIN is passed, which means keep the stored verifier, not remove it.
    await(_dao.saveStaff(id, QStringLiteral("Ani S."), false));
    row = staff(id);
    EXPECT_EQ(row->name, QStringLiteral("Ani S."));
    EXPECT_FALSE(row->active);
    EXPECT_EQ(row->pinVerifier, verifier);
    EXPECT_GT(row->hlc, stamp);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM staff")), 1);
}

TEST_F(PosDaoProfileTest, StaffEditsFollowTheSignedInMemberOnly)
{
    const QString ani = await(_dao.saveStaff(std::nullopt, QStringLiteral("Ani")));
    const QString budi = await(_dao.saveStaff(std::nullopt, QStringLiteral("Budi")));
    await(_dao.writeSession(ActiveOperator(ani, QStringLiteral("Ani"), QStringLiteral("t"))));

    // Budi is not signed in, so deactivating him by either call must leave Ani's session alone.
    await(_dao.saveStaff(budi, QStringLiteral("Budi"), false));
    await(_dao.setStaffActive(budi, false));
    EXPECT_TRUE(meta("activeSession").has_value());

    // Renaming the signed-in member must also rewrite the name held in the stored operator entry.
    await(_dao.saveStaff(ani, QStringLiteral("Ani Rahma")));
    EXPECT_EQ(ActiveOperator::decode(meta("activeOperator"))->name(), QStringLiteral("Ani Rahma"));

    await(_dao.setStaffActive(ani, false));
    EXPECT_FALSE(staff(ani)->active);
    EXPECT_EQ(meta("activeSession"), std::nullopt);
    EXPECT_EQ(meta("activeOperator"), std::nullopt);

    // Budi's row is already inactive here, so the session must end because the saved value is
    // inactive, not because it changed.
    await(_dao.writeSession(ActiveOperator(budi, QStringLiteral("Budi"), QStringLiteral("t"))));
    await(_dao.saveStaff(budi, QStringLiteral("Budi"), false));
    EXPECT_EQ(meta("activeOperator"), std::nullopt);
}

TEST_F(PosDaoProfileTest, SetStaffActiveOfAMissingMemberChangesNothing)
{
    // The session names s1, which has no staff row, and the call below targets another id. Neither
    // may add a row or end the session.
    await(_dao.writeSession(ActiveOperator(QStringLiteral("s1"), QStringLiteral("Ani"), QStringLiteral("t"))));
    await(_dao.setStaffActive(QStringLiteral("ghost"), false));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM staff")), 0);
    EXPECT_TRUE(meta("activeSession").has_value());
}

TEST_F(PosDaoProfileTest, WatchStaffSortsByNameWithUpperCaseFirst)
{
    auto live = _dao.watchStaff();
    await(_dao.saveStaff(std::nullopt, QStringLiteral("ani")));
    await(_dao.saveStaff(std::nullopt, QStringLiteral("Diza"), false));
    // Order follows character codes: 'D' is 68 and 'a' is 97, so Diza precedes ani, where ignoring
    // case would reverse them. Diza is inactive and still listed.
    ASSERT_TRUE(waitForValue(*live, [](const std::vector<StaffRow>& s) {
        return s.size() == 2 && s[0].name == QStringLiteral("Diza") && s[1].name == QStringLiteral("ani");
    }));
}

TEST_F(PosDaoProfileTest, OwnerLockIsInsertedThenReplacedAndRenamesTheOwner)
{
    EXPECT_EQ(await(_dao.ownerLockOnce()), std::nullopt);
    auto live = _dao.watchOwnerLock();
    ASSERT_TRUE(waitForValue(*live, [](const std::optional<OwnerLockRow>& l) { return !l.has_value(); }));

    // An operator without a staff id is the owner, so saving the lock must carry the new owner
    // name into this session.
    await(_dao.writeSession(ActiveOperator(std::nullopt, QStringLiteral("Pemilik"), QStringLiteral("t"))));
    await(_dao.saveOwnerLock(QStringLiteral("Bu Sari"), QStringLiteral("v2::abc")));
    auto lock = await(_dao.ownerLockOnce());
    ASSERT_TRUE(lock.has_value());
    EXPECT_EQ(lock->id, 1);
    EXPECT_EQ(lock->ownerName, QStringLiteral("Bu Sari"));
    EXPECT_EQ(lock->pinVerifier, QStringLiteral("v2::abc"));
    EXPECT_FALSE(lock->synced);
    EXPECT_EQ(ActiveOperator::decode(meta("activeOperator"))->name(), QStringLiteral("Bu Sari"));

    // Marks the lock as synced so that the replacement below can be seen to reset the flag while
    // the row count stays at 1.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE owner_locks SET synced = 1")); }));
    await(_dao.saveOwnerLock(QStringLiteral("Bu Sari"), QStringLiteral("v2::def")));
    lock = await(_dao.ownerLockOnce());
    EXPECT_EQ(lock->pinVerifier, QStringLiteral("v2::def"));
    EXPECT_FALSE(lock->synced);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM owner_locks")), 1);
    ASSERT_TRUE(waitForValue(*live, [](const std::optional<OwnerLockRow>& l) {
        return l && l->pinVerifier == QStringLiteral("v2::def");
    }));
}

TEST_F(PosDaoProfileTest, SaveLogoWritesProfileOnlyWhenTheKeyChanges)
{
    await(_dao.saveLogo(LogoSlot::shop, QStringLiteral("a.png"), QStringLiteral("k1")));
    StoreProfileRow p = profile();
    EXPECT_EQ(p.logoKey, QStringLiteral("k1"));
    EXPECT_EQ(p.receiptLogoKey, std::nullopt);
    EXPECT_EQ(meta("shopLogo"), QStringLiteral("a.png"));
    EXPECT_EQ(meta("shopLogoKey"), QStringLiteral("k1"));
    EXPECT_EQ(meta("shopLogoUploaded"), std::nullopt);

    // Uploaded, then the same content again under another file name.
    await(_dao.writeMeta(QStringLiteral("shopLogoUploaded"), QStringLiteral("k1")));
    // Sets the flag by hand so that an unwanted profile write would show up as synced falling back
    // to 0.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE store_profile SET synced = 1")); }));
    const QString stamp = profile().hlc;
    await(_dao.saveLogo(LogoSlot::shop, QStringLiteral("b.png"), QStringLiteral("k1")));
    p = profile();
    // The key is still k1, so stamp and flag stay untouched and only the local file name moves
    // from a.png to b.png. The uploaded mark also stays, since it names the same content.
    EXPECT_EQ(p.hlc, stamp);
    EXPECT_TRUE(p.synced);
    EXPECT_EQ(meta("shopLogo"), QStringLiteral("b.png"));
    EXPECT_EQ(meta("shopLogoUploaded"), QStringLiteral("k1"));

    // New content: waits for upload again.
    await(_dao.saveLogo(LogoSlot::shop, QStringLiteral("c.png"), QStringLiteral("k2")));
    EXPECT_EQ(profile().logoKey, QStringLiteral("k2"));
    EXPECT_FALSE(profile().synced);
    EXPECT_EQ(meta("shopLogoUploaded"), std::nullopt);

    // Removed.
    await(_dao.saveLogo(LogoSlot::shop, std::nullopt, std::nullopt));
    EXPECT_EQ(profile().logoKey, std::nullopt);
    EXPECT_EQ(meta("shopLogo"), std::nullopt);
    EXPECT_EQ(meta("shopLogoKey"), std::nullopt);
}

TEST_F(PosDaoProfileTest, AdoptLogoOnlyForTheProfilesKey)
{
    await(_dao.saveLogo(LogoSlot::receipt, QStringLiteral("r.png"), QStringLiteral("k1")));
    EXPECT_EQ(profile().receiptLogoKey, QStringLiteral("k1"));
    // k9 differs from the profile's k1, so the call returns false and leaves both the file name
    // and the uploaded mark as they were.
    EXPECT_FALSE(await(_dao.adoptLogo(LogoSlot::receipt, QStringLiteral("other.png"), QStringLiteral("k9"))));
    EXPECT_EQ(meta("receiptLogo"), QStringLiteral("r.png"));
    EXPECT_EQ(meta("receiptLogoUploaded"), std::nullopt);

    EXPECT_TRUE(await(_dao.adoptLogo(LogoSlot::receipt, QStringLiteral("d.png"), QStringLiteral("k1"))));
    EXPECT_EQ(meta("receiptLogo"), QStringLiteral("d.png"));
    EXPECT_EQ(meta("receiptLogoKey"), QStringLiteral("k1"));
    // Adopting records the key as uploaded at once, whereas saveLogo left this entry empty.
    EXPECT_EQ(meta("receiptLogoUploaded"), QStringLiteral("k1"));
    // The shop slot is another slot.
    EXPECT_FALSE(await(_dao.adoptLogo(LogoSlot::shop, QStringLiteral("d.png"), QStringLiteral("k1"))));
}

TEST_F(PosDaoProfileTest, ClearLocalLogoOnlyOnceTheProfileHasNone)
{
    await(_dao.saveLogo(LogoSlot::shop, QStringLiteral("a.png"), QStringLiteral("k1")));
    // The profile still refers to k1, so clearing is refused and the local entries remain.
    EXPECT_FALSE(await(_dao.clearLocalLogo(LogoSlot::shop)));
    EXPECT_EQ(meta("shopLogo"), QStringLiteral("a.png"));

    // Nulls only the profile column. Removing the logo through saveLogo would already drop the
    // local entries and leave nothing to clear.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("UPDATE store_profile SET logo_key = NULL")); }));
    EXPECT_TRUE(await(_dao.clearLocalLogo(LogoSlot::shop)));
    EXPECT_EQ(meta("shopLogo"), std::nullopt);
    EXPECT_EQ(meta("shopLogoKey"), std::nullopt);
    EXPECT_EQ(meta("shopLogoUploaded"), std::nullopt);
}

// Needs no database. These strings are the keys under which the logo entries are stored, so
// changing one would make existing entries unreachable.
TEST(LogoSlotTest, NamesItsKeys)
{
    const LogoSlot shop = LogoSlot::shop;
    const LogoSlot receipt = LogoSlot::receipt;
    EXPECT_EQ(shop.fileKey(), QStringLiteral("shopLogo"));
    EXPECT_EQ(shop.contentKey(), QStringLiteral("shopLogoKey"));
    EXPECT_EQ(shop.uploadedKey(), QStringLiteral("shopLogoUploaded"));
    EXPECT_EQ(receipt.fileKey(), QStringLiteral("receiptLogo"));
    EXPECT_EQ(receipt.contentKey(), QStringLiteral("receiptLogoKey"));
    EXPECT_EQ(receipt.uploadedKey(), QStringLiteral("receiptLogoUploaded"));
    EXPECT_EQ(receipt.name(), QStringLiteral("receipt"));
}
