/*
 * Checks the token store contract against two implementations. The in-memory store is used to pin
 * down key names, missing entries, repeated deletes and simulated failure, with its whole content
 * compared through entries(). The platform store is run against whatever secret service the
 * machine offers, so its test accepts either a full round trip or a prompt, well-described
 * failure. Asynchronous calls are turned into plain results or exceptions by await.
 */
#include "data/session/InMemoryTokenStore.h"
#include "data/session/SecureTokenStore.h"
#include "data/session/TokenStoreException.h"
#include "varnoq_l10n/AppLocalizationsId.h"

#include "data/api/tests/AwaitFuture.h"

#include <QElapsedTimer>
#include "data/api/tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace varnoq {
namespace {

using test::await;

// The sentence a screen shows for a failed token store is the string
// table's, word for word.
TEST(TokenStoreException, ItsSentenceComesFromTheStringTable)
{
    const TokenStoreException error(QStringLiteral("no secret service"));
    EXPECT_EQ(AppLocalizationsId().errorTokenStoreUnavailable(),
        QStringLiteral("Penyimpanan aman di perangkat ini tidak bisa dipakai. Token tidak disimpan."));
    EXPECT_EQ(QString::fromUtf8(error.what()), AppLocalizationsId().errorTokenStoreUnavailable());
    EXPECT_EQ(error.detail(), QStringLiteral("no secret service"));
}

TEST(InMemoryTokenStore, KeepsTokensUnderTheirKeys)
{
    InMemoryTokenStore tokens;
    EXPECT_EQ(await(tokens.readOwnerToken()), std::nullopt);
    // A key that was never written reads as an empty optional; absence is not a failure.
    EXPECT_EQ(await(tokens.readStoreToken("st_never")), std::nullopt);

    await(tokens.writeOwnerToken("own-1"));
    await(tokens.writeStoreToken("st_1", "till-1"));
    await(tokens.writeStoreToken("st_2", "till-2"));
    EXPECT_EQ(tokens.entries(),
        (QHash<QString, QString> { { "ownerToken", "own-1" }, { "till:st_1", "till-1" }, { "till:st_2", "till-2" } }));
    EXPECT_EQ(await(tokens.readOwnerToken()), QString("own-1"));
    EXPECT_EQ(await(tokens.readStoreToken("st_2")), QString("till-2"));

    await(tokens.deleteStoreToken("st_1"));
    await(tokens.deleteOwnerToken());
    // The repeated delete is deliberate: removing an entry that is already gone must succeed.
    await(tokens.deleteOwnerToken());
    // Finishing a reset must not wipe what is left: the token of st_2 is still expected below.
    await(tokens.finishReset());
    EXPECT_EQ(tokens.entries(), (QHash<QString, QString> { { "till:st_2", "till-2" } }));
}

TEST(InMemoryTokenStore, AFailingStorageReachesTheCaller)
{
    InMemoryTokenStore tokens;
    tokens.setFailing(true);
    EXPECT_THROW(await(tokens.writeOwnerToken("own-1")), TokenStoreException);
    EXPECT_THROW(await(tokens.readStoreToken("st_1")), TokenStoreException);
    // Looks at the content directly, since reads fail too in this state, and shows that the
    // refused write left nothing behind.
    EXPECT_TRUE(tokens.entries().isEmpty());
}

TEST(TokenStore, Keys)
{
    EXPECT_EQ(TokenStore::ownerTokenKey(), "ownerToken");
    EXPECT_EQ(TokenStore::storeTokenKey("st_1"), "till:st_1");
}

// Without a secret service (no D-Bus session here) the platform store must
// fail clearly and promptly, never hang and never fall back to a plain file;
// with one, the token goes in and out under its key.
TEST(SecureTokenStore, WorksOrFailsClearlyWithinItsTimeLimit)
{
    // The store gets 3 s per construction, await gives up after 10 s, and the write must be over
    // within 8000 ms, so a store that ignores its own limit is noticed.
    SecureTokenStore tokens(QStringLiteral("varnoq-test"), 3s);
    QElapsedTimer clock;
    clock.start();
    bool stored = false;
    try {
        await(tokens.writeStoreToken("st_probe", "secret-till-token"), 10s);
        stored = true;
    } catch (const TokenStoreException& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
            "Penyimpanan aman di perangkat ini tidak bisa dipakai. Token tidak disimpan.");
        // The detail is diagnostic text, so the token being written must not appear in it.
        EXPECT_FALSE(error.detail().contains("secret-till-token"));
    }
    EXPECT_LT(clock.elapsed(), 8000);
    if (stored) {
        EXPECT_EQ(await(tokens.readStoreToken("st_probe"), 10s), QString("secret-till-token"));
        await(tokens.deleteStoreToken("st_probe"), 10s);
        EXPECT_EQ(await(tokens.readStoreToken("st_probe"), 10s), std::nullopt);
    } else {
        // Once the write has failed, a read must fail as well; an empty optional would wrongly say
        // that no token exists.
        EXPECT_THROW(await(tokens.readOwnerToken(), 10s), TokenStoreException);
    }
}

} // namespace
} // namespace varnoq
