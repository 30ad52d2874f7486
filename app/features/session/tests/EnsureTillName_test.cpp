/*
 * Checks where a till's name comes from: the system database first, then the store's "tillName",
 * then a suggestion. Blank names count as missing, and the chosen name is written back to the
 * system database.
 */
#include "features/auth/OwnerAuth.h"

#include "data/db/SystemDao.h"
#include "data/db/engine/Database.h"
#include "features/session/tests/SessionFixture.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq::testing {
namespace {

class EnsureTillNameTest : public SessionFixture {};

TEST_F(EnsureTillNameTest, SystemNameElseStoreNameElseSuggestionWrittenTrimmed)
{
    struct Case {
        const char* what;
        std::optional<QString> system;
        std::optional<QString> store;
        QString expected; // empty: the suggestion
    };
    const Case cases[] = {
        {"system name kept", QString("Kasir Depan"), QString("Kasir Belakang"), "Kasir Depan"},
        {"blank system name", QString("   "), QString("  Kasir Belakang "), "Kasir Belakang"},
        {"nothing stored", std::nullopt, std::nullopt, ""},
    };
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an empty system database, but `dao` is shared, so a case without a store
        // name must delete the earlier one.
        SystemDao system(SystemDatabase(Database::open(QStringLiteral(":memory:"))), clock);
        if (c.system)
            test::await(system.writeTillName(*c.system));
        if (c.store)
            test::await(dao.writeMeta("tillName", *c.store));
        else
            test::await(dao.deleteMeta("tillName"));
        const QString name = test::await(ensureTillName(*strings, system, dao, 1280));
        if (c.expected.isEmpty())
            EXPECT_FALSE(name.trimmed().isEmpty());
        else
            EXPECT_EQ(name, c.expected);
        // For the blank case "   " differs from "Kasir Belakang", so the trimmed store name must
        // have replaced it.
        EXPECT_EQ(test::await(system.tillName()), c.system && c.expected == *c.system ? *c.system : name);
    }
}

} // namespace
} // namespace varnoq::testing
