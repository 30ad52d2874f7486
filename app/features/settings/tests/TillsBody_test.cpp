/*
 * The tests drive a TillsBodyController from a bench that supplies the server, the sign-in, the
 * owner gate and the device's store, and check what the page lists, asks and sends. Loading and
 * answers finish asynchronously, so results are awaited with waitUntil before they are judged.
 * Questions leave the page as the signals renameQuestion and revokeQuestion, and the test plays
 * the screen by calling answerRename or answerRevoke itself.
 */
#include "TillsBench.h"

#include "features/shell/ShellStrings.h"

namespace varnoq::testing {

namespace {

// Waits only for loading to end, which a failed or skipped load does too; callers check
// hasResult() for the outcome.
bool loaded(TillsBodyController& page)
{
    return waitUntil([&] { return !page.loading(); });
}

} // namespace

TEST(TillsBodyTest, WithoutAnOwnerTokenOnlyTheSignInCardShowsUntilSigningInLoadsTheList)
{
    TillsBench b;
    b.signIn = [&b] {
        b.signInNow();
        return QtFuture::makeReadyFuture(true);
    };
    auto page = b.body();
    ASSERT_TRUE(loaded(*page));
    EXPECT_FALSE(page->signedIn());
    EXPECT_FALSE(page->hasResult());
    // Requests made while the page started are dropped, so the one found below can only come from
    // signing in.
    b.server.clearRequests();

    page->signIn();
    ASSERT_TRUE(waitUntil([&] { return page->hasResult(); }));
    EXPECT_TRUE(page->signedIn());
    EXPECT_EQ(page->tills().size(), 2);
    // The list is fetched with the owner's token, never a till token.
    const auto request = b.server.lastRequest("/v1/stores/");
    // An ASSERT, because the next line dereferences the optional and must not run without a
    // request.
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->header("authorization").value_or(""), "Bearer " + b.ownerToken.toStdString());
}

TEST(TillsBodyTest, RenamingThisTillSendsTheTrimmedNameAndUpdatesThisDevice)
{
    TillsBench b;
    b.signInNow();
    auto page = b.body();
    ASSERT_TRUE(waitUntil([&] { return page->hasResult(); }));

    QStringList asked;
    QObject::connect(page.get(), &TillsBodyController::renameQuestion,
        [&](const QString&, const QString& name) { asked << name; });
    // The expectation follows without a wait, so the question has to be emitted inside rename()
    // itself, carrying the till's current name.
    page->rename(b.thisTill);
    EXPECT_EQ(asked, QStringList{"Kasir Depan"});

    // Nothing is saved for a name of spaces; a 41st character is cut.
    page->answerRename(b.thisTill, QStringLiteral("   "));
    EXPECT_EQ(TillsBodyController::cleanName(QString(41, QLatin1Char('a'))).size(), 40);

    page->answerRename(b.thisTill, QStringLiteral("  Kasir Utama  "));
    // The entries are joined before searching because they hold more than the name, and
    // QStringList::contains matches whole entries only.
    ASSERT_TRUE(waitUntil([&] { return b.names(*page).join(",").contains("Kasir Utama"); }));
    // Exactly one entry also shows that the answer of spaces above wrote nothing.
    EXPECT_EQ(b.namesWritten, QStringList{"Kasir Utama"});
    EXPECT_TRUE(page->error().isEmpty());

    // Another till's new name stays on the server only.
    page->answerRename(b.otherTill, QStringLiteral("Kasir Gudang"));
    ASSERT_TRUE(waitUntil([&] { return b.names(*page).join(",").contains("Kasir Gudang"); }));
    EXPECT_EQ(b.namesWritten, QStringList{"Kasir Utama"});
}

TEST(TillsBodyTest, RevokingAsksTheOwnerFirstAndThisTillIsLeftForTheReconnectScreen)
{
    TillsBench b;
    b.signInNow();
    auto page = b.body();
    ASSERT_TRUE(waitUntil([&] { return page->hasResult(); }));
    int questions = 0;
    QObject::connect(page.get(), &TillsBodyController::revokeQuestion, [&] { ++questions; });

    // A refused owner gate opens no question.
    b.ownerAnswer = false;
    page->revoke(b.otherTill);
    ASSERT_TRUE(waitUntil([&] { return b.ownerAsked == 1; }));
    // The wait ends as soon as the gate has been asked, before its answer need have been handled.
    // Running the pending events gives a wrong question the chance to be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(questions, 0);

    b.ownerAnswer = true;
    page->revoke(b.otherTill);
    ASSERT_TRUE(waitUntil([&] { return questions == 1; }));
    // Declining must leave the page able to accept a later yes for the same till.
    page->answerRevoke(b.otherTill, false);
    page->answerRevoke(b.otherTill, true);
    ASSERT_TRUE(waitUntil([&] { return b.names(*page).contains("Kasir Belakang|Dicabut"); }));
    // A revoked till offers no second revocation.
    page->revoke(b.otherTill);
    QCoreApplication::processEvents();
    // Two askings are the refused gate and the accepted one; the third revoke() stopped before
    // reaching the gate.
    EXPECT_EQ(b.ownerAsked, 2);

    const QStringList before = b.names(*page);
    page->revoke(b.thisTill);
    ASSERT_TRUE(waitUntil([&] { return questions == 2; }));
    page->answerRevoke(b.thisTill, true);
    // Revoking the device's own till shows up as "unlinked" set to "1" in the store, while the
    // list stays as it was.
    ASSERT_TRUE(waitUntil([&] { return awaitFuture(b.app.dao().readMeta("unlinked")) == QStringLiteral("1"); }));
    EXPECT_EQ(b.names(*page), before);
}

TEST(TillsBodyTest, AFailedLoadShowsItsSentenceAndKeepsTheListShown)
{
    TillsBench b;
    b.signInNow();
    auto page = b.body();
    ASSERT_TRUE(waitUntil([&] { return page->hasResult(); }));
    const QStringList shown = b.names(*page);

    b.server.failNext(500);
    page->load();
    ASSERT_TRUE(waitUntil([&] { return !page->error().isEmpty(); }));
    EXPECT_EQ(page->error(), appStrings()->errorServer());
    EXPECT_EQ(b.names(*page), shown);

    // The next load clears the line.
    page->load();
    // Both conditions are needed: an empty error alone could be seen while the load is still
    // running.
    ASSERT_TRUE(waitUntil([&] { return page->error().isEmpty() && !page->loading(); }));
}

TEST(TillsBodyTest, AStoreNeverLinkedMakesNoCall)
{
    TillsBench b;
    b.signInNow();
    awaitFuture(b.app.dao().writeMeta(QStringLiteral("storeId"), QString()));
    b.server.clearRequests();
    TillsBodyController::Services services {
        [&]() -> SessionApi& { return *b.api; }, [&]() -> TokenStore& { return *b.tokens; },
        [&] { return b.app.dao(); }, [](const QString&) { return QtFuture::makeReadyFuture(); },
        [] { return QtFuture::makeReadyFuture(true); }, [] { return QtFuture::makeReadyFuture(false); }};
    // A store without a store id at all.
    ContainerUnderTest fresh;
    // The page reads its store through the fresh container, while the token and the session API
    // still come from the bench. That makes it signed in but without a store id.
    services.dao = [&] { return fresh.dao(); };
    TillsBodyController page(std::move(services), b.clock);
    page.boot();
    ASSERT_TRUE(loaded(page));
    EXPECT_TRUE(page.signedIn());
    EXPECT_FALSE(page.hasResult());
    EXPECT_FALSE(b.server.lastRequest("/v1/stores/").has_value());
}

TEST(TillsBodyTest, TheSubtitleSaysHowLongAgoATillWasActive)
{
    const ManualClock clock(QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC));
    // Builds a last-seen time relative to the fixed clock: at(59) is 09:59:01, and at(-600) is
    // 10:10:00, ten minutes ahead.
    const auto at = [&](qint64 secondsAgo) {
        return std::optional<QString>(clock.now().addSecs(-secondsAgo).toString(Qt::ISODateWithMs));
    };
    const auto& t = *appStrings();
    // The first row was seen 30 seconds ago and still reads as revoked, so revocation wins over
    // activity. Less than a minute and a time in the future share one text, and 61 minutes is cut
    // down to 1 whole hour.
    const struct {
        const char* name;
        TillInfo till;
        QString text;
    } cases[] = {
        {"revoked", {"a", "A", at(30), QStringLiteral("2026-12-01T00:00:00Z")}, "Dicabut"},
        {"never seen", {"a", "A", std::nullopt, std::nullopt}, "Belum pernah tersinkron"},
        {"59 seconds ago", {"a", "A", at(59), std::nullopt}, "Baru saja aktif"},
        {"in the future", {"a", "A", at(-600), std::nullopt}, "Baru saja aktif"},
        {"5 minutes ago", {"a", "A", at(5 * 60), std::nullopt}, "Terakhir aktif " + t.syncLastMinutes(5)},
        {"61 minutes ago", {"a", "A", at(61 * 60), std::nullopt}, "Terakhir aktif " + t.syncLastHours(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TillsBodyController::subtitleOf(t, c.till, clock), c.text);
    }
}

} // namespace varnoq::testing
