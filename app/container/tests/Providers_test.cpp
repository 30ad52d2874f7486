// The application's values over real databases in a temporary data folder.
#include "ContainerTestSupport.h"

#include "data/demo/DemoSessionController.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::containertest;

namespace {

// Polls until the value has loaded; the first poll makes it. A value that is already loaded
// returns at once, so this does not wait for the effect of a later write; tests use waitUntil on
// the expected result for that. The load must succeed, since the result is dereferenced, and the
// reference points into the container, so use it before the value is replaced.
template <class T>
const T& settled(Container& c, const Provider<AsyncValue<T>>& p)
{
    EXPECT_TRUE(waitUntil([&] { return !c.read(p).loading; })) << p.name().toStdString();
    return *c.read(p).value;
}

} // namespace

TEST(ProvidersTest, SystemEntriesReadByTheirRules)
{
    DeviceFolder folder;
    SystemDao system(folder.system);
    // The same text is stored under all three keys; the other fields give what each reader must
    // make of it.
    struct Case {
        std::optional<QString> stored;
        int columns;
        bool autoPrint;
        QColor brand;
    };
    const QColor fallback = QColor::fromRgba(0xFF185B43);
    // Absent or unsuitable text falls back to 32 columns, printing on and the fallback colour. Of
    // these texts, "48" alone changes the width and "0" alone turns printing off. The leading
    // space keeps " 48" from counting as 48, and "12#456" is no colour although it contains a "#".
    const std::vector<Case> cases = {
        {std::nullopt, 32, true, fallback},
        {QStringLiteral("48"), 48, true, fallback},
        {QStringLiteral("32"), 32, true, fallback},
        {QStringLiteral("0"), 32, false, fallback},
        {QStringLiteral(" 48"), 32, true, fallback},
        {QStringLiteral("#C2410C"), 32, true, QColor(0xC2, 0x41, 0x0C)},
        {QStringLiteral("12#456"), 32, true, fallback},
    };
    for (const Case& k : cases) {
        // All cases share one database, so the absent case deletes its keys instead of relying on
        // its place in the table.
        for (const char* key : {SystemDao::keyReceiptColumns, SystemDao::keyAutoPrint, SystemDao::keyBrandColor}) {
            if (k.stored)
                awaitFuture(system.writeMeta(QString::fromLatin1(key), *k.stored));
            else
                awaitFuture(system.deleteMeta(QString::fromLatin1(key)));
        }
        // A new container for each case, so that no value made from the previous text is reused.
        auto c = folder.container();
        const QString label = k.stored.value_or(QStringLiteral("<absent>"));
        EXPECT_EQ(settled(*c, receiptColumnsProvider), k.columns) << label.toStdString();
        EXPECT_EQ(settled(*c, autoPrintProvider), k.autoPrint) << label.toStdString();
        // The colour itself has no loading state, so the stored text it depends on is awaited
        // first.
        settled(*c, brandColorHexProvider);
        EXPECT_EQ(c->read(brandColorProvider).rgb(), k.brand.rgb()) << label.toStdString();
    }
}

TEST(ProvidersTest, TwentyFollowersOfTheProductsShareOneLiveQuery)
{
    DeviceFolder folder;
    auto c = folder.container();
    std::vector<std::unique_ptr<QObject>> screens;
    int heard = 0;
    for (int i = 0; i < 20; ++i) {
        screens.push_back(std::make_unique<QObject>());
        c->listen<AsyncValue<ProductList>>(productsProvider, screens.back().get(),
            [&](const auto&, const auto&) { ++heard; });
    }
    EXPECT_EQ(c->followerCount(productsProvider), 20);
    EXPECT_EQ(c->timesMade(productsProvider), 1);
    // One delivery to each of the 20 listeners when the products load.
    ASSERT_TRUE(waitUntil([&] { return heard == 20; }));
    // Counted again after the load: arriving data replaces the value without making it, and so its
    // query, a second time.
    EXPECT_EQ(c->timesMade(productsProvider), 1);
}

TEST(ProvidersTest, DemoModeSwapsEveryStoreValueAndBack)
{
    DeviceFolder folder;
    auto c = folder.container();
    // Stored as "0" so that the device's store and the demo store, which holds "1", can be told
    // apart.
    awaitFuture(PosDao(folder.session.database()).writeMeta(QStringLiteral("onboarded"), QStringLiteral("0")));
    EXPECT_EQ(settled(*c, onboardedProvider), std::optional<QString>(QStringLiteral("0")));
    EXPECT_TRUE(c->read(tillLockedProvider));

    auto* demo = c->controllerOf<DemoSessionController>(demoModeProvider);
    ASSERT_NE(demo, nullptr);
    awaitFuture(demo->start(QStringLiteral("IDR")));
    EXPECT_TRUE(c->read(demoModeProvider));
    EXPECT_FALSE(c->read(tillLockedProvider));
    // Comparing connections shows that the application uses the very database the demo controller
    // opened, not another one on the same file.
    EXPECT_EQ(c->read(activeDatabaseProvider).connection(), demo->database()->connection());
    // The demo store's own meta keys.
    EXPECT_EQ(settled(*c, onboardedProvider), std::optional<QString>(QStringLiteral("1")));
    // The demo store comes with products while the device's store has none, so this list also
    // tells which store is being read.
    EXPECT_FALSE(settled(*c, productsProvider).empty());
    const QString demoFile = folder.supportFolder() + QStringLiteral("/varnoq_demo.sqlite");
    EXPECT_TRUE(QFile::exists(demoFile));

    awaitFuture(demo->stop());
    EXPECT_FALSE(c->read(demoModeProvider));
    // The device's store stayed open during the demo, so the same connection is active again and
    // still answers the reads below.
    EXPECT_EQ(c->read(activeDatabaseProvider).connection(), folder.session.database().connection());
    EXPECT_EQ(settled(*c, onboardedProvider), std::optional<QString>(QStringLiteral("0")));
    EXPECT_TRUE(settled(*c, productsProvider).empty());
    EXPECT_FALSE(QFile::exists(demoFile));
}

TEST(ProvidersTest, TillSessionValuesFollowTheStoredOperator)
{
    DeviceFolder folder;
    auto c = folder.container();
    PosDao dao(folder.session.database());
    // With an owner lock stored there is somebody who can sign in, so a till without an operator
    // counts as locked.
    awaitFuture(dao.saveOwnerLock(QStringLiteral("Sari"), QStringLiteral("pbkdf2$1$00$00")));
    // Before the operator has been read: locked, no profit.
    EXPECT_TRUE(c->read(tillLockedProvider));
    EXPECT_FALSE(c->read(canViewProfitProvider));
    settled(*c, activeOperatorProvider);
    EXPECT_TRUE(c->read(tillLockedProvider));
    // Now it is known that nobody is signed in, and profit may be seen even though the till stays
    // locked.
    EXPECT_TRUE(c->read(canViewProfitProvider));

    // Written straight to the store, so the values must notice it through what they follow. No
    // "activeSession" is written: the operator alone unlocks the till.
    awaitFuture(dao.writeMeta(QStringLiteral("activeOperator"),
        QStringLiteral("{\"staffId\":\"st1\",\"name\":\"Sari\",\"at\":\"2026-01-01T00:00:00.000Z\"}")));
    ASSERT_TRUE(waitUntil([&] { return !c->read(tillLockedProvider); }));
    // Awaited so that the refusal below comes from the loaded access list, not from a value still
    // loading.
    settled(*c, cashierAccessProvider);
    EXPECT_FALSE(c->read(canViewProfitProvider));
    // The list is separated by commas; naming "profit" in it opens profit to the signed-in staff
    // member.
    awaitFuture(dao.writeMeta(QStringLiteral("cashierAccess"), QStringLiteral("summary,profit")));
    EXPECT_TRUE(waitUntil([&] { return c->read(canViewProfitProvider); }));
}

// Nobody signed in locks the till only once somebody has a PIN to sign in
// with: the owner, or an active staff member. Before that nobody could
// unlock it, so it stays open.
TEST(ProvidersTest, TheTillLocksOnlyWhenSomebodyHasAPin)
{
    DeviceFolder folder;
    auto c = folder.container();
    PosDao dao(folder.session.database());
    // Before the owner lock and the staff have been read: locked.
    EXPECT_TRUE(c->read(tillLockedProvider));
    // Both are awaited because either one could hold a PIN; with neither present the till opens.
    settled(*c, ownerLockProvider);
    settled(*c, staffProvider);
    EXPECT_FALSE(c->read(tillLockedProvider));

    const QString ani = awaitFuture(dao.saveStaff(std::nullopt, QStringLiteral("Ani"), true));
    settled(*c, staffProvider);
    EXPECT_FALSE(c->read(tillLockedProvider)); // no PIN
    // Passing the id back changes the same staff member, now with a PIN, which is enough to lock
    // the till.
    awaitFuture(dao.saveStaff(ani, QStringLiteral("Ani"), true, QStringLiteral("1111")));
    ASSERT_TRUE(waitUntil([&] { return c->read(tillLockedProvider); }));
    // The PIN of an inactive staff member no longer counts, so nobody is left who could sign in
    // and the till opens again.
    awaitFuture(dao.setStaffActive(ani, false));
    ASSERT_TRUE(waitUntil([&] { return !c->read(tillLockedProvider); }));
    // The staff member stays inactive, so this lock comes from the owner alone.
    awaitFuture(dao.saveOwnerLock(QStringLiteral("Sari"), QStringLiteral("pbkdf2$1$00$00")));
    ASSERT_TRUE(waitUntil([&] { return c->read(tillLockedProvider); }));
}
