// A till the owner revoked: it keeps selling while cut off, signs in again
// through the owner sheet and sends what it changed; a deleted store refuses
// the reconnect; "Pakai akun atau toko lain" wipes the device.
#include "OnboardingFixture.h"

#include "data/db/ProductDraft.h"

#include <nlohmann/json.hpp>

using namespace varnoq;
using namespace varnoq::onboardingtest;

namespace {

// Each test starts the application, then calls cutOffTill(), which ends on the reconnect screen
// with storeId and productId filled in. From there the test signs in through the sheet or switches
// account, and checks the local store, the token store and the server's record of requests.
class ReconnectTest : public OnboardingFixture {
protected:
    // A store with one tracked product (10 in stock), synced; then the owner
    // revokes this till and the next sync cuts it off.
    void cutOffTill(const QString& token)
    {
        storeId = createStore(token, QStringLiteral("Warung Sari"));
        // The home shell's owner-PIN offer is not part of this road: turned
        // down, and its sign-in sheet closed when it already showed.
        awaitFuture(dao().writeLocal(QStringLiteral("ownerPinPromptDismissed"), QStringLiteral("1")));
        awaitFuture(dao().deleteMeta(QStringLiteral("ownerPinPrompt")));
        // Lets the two writes above take effect before the check for the sheet.
        shelltest::awaitStore(dao());
        ASSERT_TRUE(app->waitForStill());
        if (find("authEmail")) {
            key(Qt::Key_Escape);
            EXPECT_TRUE(waitUntil([&] { return find("authEmail") == nullptr; }));
            ASSERT_TRUE(app->waitForStill());
        }
        // signInThroughSheet() waits for this same field. A sheet left open here would satisfy
        // that wait at once and take the typing meant for the reconnect sheet.
        ASSERT_EQ(find("authEmail"), nullptr);
        ProductDraft draft;
        draft.name = QStringLiteral("Teh Manis");
        draft.price = 5000;
        draft.tracked = true;
        draft.openingStock = 10;
        productId = awaitFuture(dao().saveProduct(draft));
        // Has to succeed before the revocation: afterwards the till is refused, and the product
        // must already be known to the server for the later price change to be an edit.
        ASSERT_FALSE(syncNow().failed());
        const QString tillId = meta("tillId").value_or(QString());
        ASSERT_FALSE(tillId.isEmpty());
        // The revocation goes straight to the server with the owner's token, past the application,
        // which learns of it only from its next sync.
        SessionApi api(std::make_unique<ApiClient>(server.baseUrl()));
        awaitFuture(api.revokeTill(storeId, tillId, token));
        // The report is not checked, since this sync is meant to be refused; the change to the
        // reconnect screen is the proof.
        syncNow();
        ASSERT_TRUE(app->waitForGate(QStringLiteral("reconnect"), 30000)) << app->gateScreen().toStdString();
        ASSERT_NE(app->waitForItem(QStringLiteral("reconnectButton")), nullptr);
        ASSERT_TRUE(app->waitForStill());
    }

    // Every push item the server received for the kind.
    std::vector<nlohmann::json> pushed(const std::string& kind)
    {
        std::vector<nlohmann::json> out;
        for (const auto& r : server.requests()) {
            if (r.method != "POST" || r.path != "/v1/sync")
                continue;
            // With exceptions turned off, a body that is not JSON parses to a discarded value,
            // which is no object and is skipped by the next check.
            const auto body = nlohmann::json::parse(r.body, nullptr, false);
            if (!body.is_object() || !body.contains("push"))
                continue;
            for (const auto& item : body["push"]) {
                if (item.value("kind", "") == kind)
                    out.push_back(item);
            }
        }
        return out;
    }

    // Both are empty until cutOffTill() has run.
    QString storeId;
    QString productId;
};

TEST_F(ReconnectTest, ARevokedTillSignsInAgainAndSendsWhatChangedWhileCutOff)
{
    const QString email = QStringLiteral("sari@warung.id");
    const QString token = owner(email);
    startApp();
    cutOffTill(token);
    EXPECT_EQ(meta("unlinked"), std::optional<QString>("1"));
    ReconnectController* page = reconnectPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shopName(), "Warung Sari");
    EXPECT_TRUE(showsText("Kasir ini terputus"));
    shot("reconnect-idle");

    // Cut off: a new product and a new price.
    ProductDraft added;
    added.name = QStringLiteral("Es Jeruk");
    added.price = 7000;
    const QString addedId = awaitFuture(dao().saveProduct(added));
    // Carrying the id makes this an edit of the existing product, from 5000 to 6000. No opening
    // stock is given, and the count of 10 must survive that.
    ProductDraft edit;
    edit.id = productId;
    edit.name = QStringLiteral("Teh Manis");
    edit.price = 6000;
    edit.tracked = true;
    awaitFuture(dao().saveProduct(edit));
    // Requests from before the reconnect must not count as proof that the changes were sent, so
    // pushed() starts from an empty record.
    server.clearRequests();

    click("reconnectButton");
    signInThroughSheet(email);
    ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 20000)) << page->error().toStdString();
    EXPECT_EQ(meta("unlinked"), std::optional<QString>("0"));
    EXPECT_EQ(meta("bootstrapPending"), std::nullopt);
    // The store had one till before the revocation, so signing in again must not leave a second
    // one in the server's list.
    EXPECT_EQ(tillCount(storeId, token), 1);

    const SyncReport report = syncNow();
    EXPECT_FALSE(report.failed()) << report.errorMessage.value_or(QString()).toStdString();
    // Both changes reached the store; nothing local was dropped and the
    // stock stays what it was.
    bool sentAdded = false;
    bool sentPrice = false;
    // The two changes may arrive in separate items or requests, so each flag stays set once found.
    // A missing field falls back to a default that matches neither change.
    for (const auto& item : pushed("product")) {
        const auto data = item.value("product", nlohmann::json::object());
        const std::string id = data.value("id", "");
        sentAdded = sentAdded || id == addedId.toStdString();
        if (id == productId.toStdString() && data.value("price", 0) == 6000)
            sentPrice = true;
    }
    EXPECT_TRUE(sentAdded);
    EXPECT_TRUE(sentPrice);
    EXPECT_TRUE(awaitFuture(dao().productById(addedId)).has_value());
    EXPECT_EQ(awaitFuture(dao().productById(productId))->price, 6000);
    EXPECT_EQ(awaitFuture(dao().stockOf(productId)), 10);
    EXPECT_EQ(awaitFuture(dao().pendingPushCount()), 0);
}

TEST_F(ReconnectTest, AStoreDeletedOnTheServerRefusesTheReconnectAndNothingChanges)
{
    const QString email = QStringLiteral("sari@warung.id");
    const QString token = owner(email);
    startApp(QSize(400, 800));
    cutOffTill(token);
    // Deleted only after the cut-off, so the reconnect screen comes from the revocation and the
    // refusal below from the missing store.
    server.deleteStore(storeId);
    // Taken after the cut-off, so the later comparison shows only what the refused reconnect did
    // to the till token.
    const auto tokensBefore = tokens->entries();

    click("reconnectButton");
    signInThroughSheet(email);
    ReconnectController* page = reconnectPage();
    // Both conditions are needed: before the join starts the page is not reconnecting either, and
    // an error alone does not show that the attempt has ended.
    ASSERT_TRUE(waitUntil([&] { return !page->error().isEmpty() && !page->reconnecting(); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return showsText("Gagal menyambungkan"); }));
    ASSERT_TRUE(app->waitForStill());
    EXPECT_EQ(page->error(), "Data tidak ditemukan.");
    EXPECT_EQ(meta("unlinked"), std::optional<QString>("1"));
    EXPECT_EQ(meta("storeId"), std::optional<QString>(storeId));
    EXPECT_EQ(tokens->entries().value(TokenStore::storeTokenKey(storeId)),
        tokensBefore.value(TokenStore::storeTokenKey(storeId)));
    // With the store gone, switching to another account is the way on, so it must be usable again
    // after the failure.
    EXPECT_TRUE(find("reconnectSwitch")->isEnabled());
    shot("reconnect-error");
    // Side by side from 860 wide, one centred column below.
    for (const int width : { 1280, 860, 859 }) {
        app->resize(QSize(width, 720));
        shot("reconnect-error");
    }
}

// Another account signs in to reconnect and is refused: the till keeps the
// owner token it had before, not the other account's.
TEST_F(ReconnectTest, AFailedReconnectByAnotherAccountPutsTheEarlierOwnerTokenBack)
{
    const QString token = owner(QStringLiteral("sari@warung.id"));
    const QString other = QStringLiteral("budi@warung.id");
    // The second account has to exist, so that its sign-in succeeds and the refusal comes from the
    // join.
    owner(other);
    startApp();
    cutOffTill(token);
    // Confirms the starting point; without it the last check could not show that the token was put
    // back.
    ASSERT_EQ(tokens->entries().value(TokenStore::ownerTokenKey()), token);

    click("reconnectButton");
    signInThroughSheet(other);
    ReconnectController* page = reconnectPage();
    ASSERT_TRUE(waitUntil([&] { return !page->error().isEmpty() && !page->reconnecting(); }, 30000));
    EXPECT_EQ(page->error(), "Data tidak ditemukan.");
    EXPECT_EQ(meta("unlinked"), std::optional<QString>("1"));
    EXPECT_EQ(tokens->entries().value(TokenStore::ownerTokenKey()), token);
}

TEST_F(ReconnectTest, ThereconnectButtonShowsItsBusyStateWhileTheJoinRuns)
{
    const QString email = QStringLiteral("sari@warung.id");
    const QString token = owner(email);
    startApp();
    cutOffTill(token);
    // The join is held until the busy state has been seen.
    server.holdNext("/v1/stores/");
    click("reconnectButton");
    signInThroughSheet(email);
    ReconnectController* page = reconnectPage();
    ASSERT_TRUE(waitUntil([&] { return page->reconnecting(); }, 30000));
    // The controller's flag can change before the screen has drawn it, so the text gets a wait of
    // its own.
    EXPECT_TRUE(waitUntil([&] { return showsText("Menyambungkan…"); }));
    ASSERT_TRUE(app->waitForStill());
    // While the join runs, neither a second join nor a wipe of the device may be started.
    EXPECT_FALSE(find("reconnectButton")->isEnabled());
    EXPECT_FALSE(find("reconnectSwitch")->isEnabled());
    shot("reconnect-busy");
    // The join's answer is still held, so home cannot be reached before this.
    server.releaseHeld();
    ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 20000));
}

TEST_F(ReconnectTest, SwitchingAccountAfterTypingHapusWipesTheDevice)
{
    const QString token = owner();
    startApp(QSize(400, 800));
    cutOffTill(token);
    shot("reconnect-idle");
    // Read before the wipe, to compare with the reference the device has afterwards.
    const QString oldRef = awaitFuture(system().tillRef());

    click("reconnectSwitch");
    ASSERT_TRUE(waitUntil([&] { return find("typedConfirmField") != nullptr; }));
    ASSERT_TRUE(app->waitForStill());
    QQuickItem* confirm = find("typedConfirmButton");
    ASSERT_NE(confirm, nullptr);
    // The unfinished word must not be enough. The four backspaces then empty the field for the
    // next try.
    type(QStringLiteral("HAPU"));
    EXPECT_FALSE(confirm->isEnabled());
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Backspace);
    // Lower case and surrounding spaces are accepted, so the comparison is looser than the exact
    // word.
    type(QStringLiteral(" hapus "));
    EXPECT_TRUE(confirm->isEnabled());
    app->click(confirm);
    ASSERT_TRUE(app->waitForGate(QStringLiteral("onboarding"), 30000));
    ASSERT_TRUE(app->waitForStill());

    EXPECT_FALSE(tokens->entries().contains(TokenStore::storeTokenKey(storeId)));
    EXPECT_FALSE(tokens->entries().contains(TokenStore::ownerTokenKey()));
    EXPECT_EQ(awaitFuture(system().tillName()), std::nullopt);
    // The wiped device must not go on under the till reference it had in the old store.
    EXPECT_NE(awaitFuture(system().tillRef()), oldRef);
    EXPECT_EQ(meta("storeId"), std::nullopt);
    ASSERT_NE(onboarding(), nullptr);
    EXPECT_EQ(onboarding()->step(), OnboardingStep::welcome);
}

} // namespace
