// A new owner on a fresh till: register, create the store, sell. Bad shop
// names, every network step failing in its own way, a till token that
// cannot be stored, and the retries that follow (one store, one till).
#include "OnboardingFixture.h"

#include "core/LocalizedError.h"
#include "features/shell/ShellStrings.h"

#include <QElapsedTimer>
#include <QQuickItem>

#include <nlohmann/json.hpp>

using namespace varnoq;
using namespace varnoq::onboardingtest;

namespace {

class OnboardingCreateTest : public OnboardingFixture {
protected:
    // Starts the application with an owner of the case's own signed in and
    // "Warung Sari" typed on the shop step; the owner's token.
    QString atShopStepAs(const char* caseName)
    {
        startApp();
        const QString token = owner(QStringLiteral("%1@warung.id").arg(QString::fromLatin1(caseName).replace(' ', '-')));
        onboarding()->start(AuthMode::login);
        signedIn(token);
        EXPECT_EQ(onboarding()->step(), OnboardingStep::shop);
        onboarding()->setShopName(QStringLiteral("Warung Sari"));
        return token;
    }

    // After a failed step: its sentence on screen, not busy, the step and its
    // input kept, nothing adopted.
    void expectTheStepKept()
    {
        OnboardingController* page = onboarding();
        EXPECT_FALSE(page->error().isEmpty());
        EXPECT_TRUE(showsText(page->error()));
        EXPECT_FALSE(page->busy());
        EXPECT_EQ(page->step(), OnboardingStep::shop);
        EXPECT_EQ(page->shopName(), "Warung Sari");
        EXPECT_EQ(meta("storeId"), std::nullopt);
        EXPECT_EQ(meta("onboarded"), std::nullopt);
        EXPECT_EQ(app->gateScreen(), "onboarding");
    }

    // "Selesai" again: the home shell, exactly one store and one till on the
    // server, this till joined with its token kept.
    void expectTheRetryJoinsOneStore(const QString& token)
    {
        click("onboardingFinish");
        ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 20000)) << onboarding()->error().toStdString();
        const auto stores = storesOf(token);
        ASSERT_EQ(stores.size(), 1u);
        EXPECT_EQ(tillCount(stores.front().id, token), 1);
        EXPECT_EQ(meta("storeId"), std::optional<QString>(stores.front().id));
        EXPECT_TRUE(tokens->entries().contains(TokenStore::storeTokenKey(stores.front().id)));
    }

    // Scrolls the step area until the item is fully shown, then clicks it.
    void revealAndClick(const char* name)
    {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name;
        QQuickItem* scroll = find("onboardingScroll");
        ASSERT_NE(scroll, nullptr);
        auto* content = scroll->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(content, nullptr);
        const QPointF top = item->mapToItem(content, QPointF(0, 0));
        const qreal wanted = top.y() + item->height() - scroll->height() + 16;
        const qreal limit = scroll->property("contentHeight").toReal() - scroll->height();
        if (wanted > scroll->property("contentY").toReal())
            scroll->setProperty("contentY", std::min(wanted, limit));
        ASSERT_TRUE(app->waitForStill());
        app->click(item);
    }
};

TEST_F(OnboardingCreateTest, ANewOwnerRegistersCreatesTheStoreByKeyboardAndSells)
{
    startApp();
    OnboardingController* page = onboarding();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->tillRef().has_value(); }));
    shot("onboarding-welcome");
    EXPECT_EQ(find("onboardingBack"), nullptr);

    click("onboardingRegister");
    ASSERT_TRUE(waitUntil([&] { return page->step() == OnboardingStep::account; }));
    EXPECT_TRUE(waitUntil([&] { return showsText("Buat akun"); }));
    ASSERT_TRUE(app->waitForStill());
    EXPECT_TRUE(showsText("Buat akun"));
    EXPECT_TRUE(showsText("Langkah 1 dari 2"));
    shot("onboarding-account-register");

    click("authEmail");
    type("sari@warung.id");
    key(Qt::Key_Return);
    type("rahasia123");
    revealAndClick("authPhone");
    type("081234567890");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return page->form() && page->form()->codeSent() && !page->form()->busy(); }));
    EXPECT_TRUE(waitUntil([&] { return showsText("Verifikasi email"); }));
    ASSERT_TRUE(app->waitForStill());
    type(*page->form()->devCode());
    ASSERT_TRUE(waitUntil([&] { return page->step() == OnboardingStep::shop && !page->busy(); }));
    EXPECT_TRUE(waitUntil([&] { return showsText("Langkah 2 dari 2"); }));
    ASSERT_TRUE(app->waitForStill());
    shot("onboarding-shop-retail");

    // The name field has the focus; Enter creates the store.
    type("  Toko Maju  ");
    key(Qt::Key_Return);
    ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 20000)) << page->error().toStdString();

    const QString ownerToken = tokens->entries().value(TokenStore::ownerTokenKey());
    ASSERT_FALSE(ownerToken.isEmpty());
    const std::vector<AccountStore> stores = storesOf(ownerToken);
    ASSERT_EQ(stores.size(), 1u);
    const AccountStore& store = stores.front();
    EXPECT_EQ(store.name, "Toko Maju");
    EXPECT_EQ(store.businessMode, "retail");
    // The create request carries the draft's receipt footer.
    const auto create = server.lastRequest("/v1/stores");
    ASSERT_TRUE(create);
    int creates = 0;
    for (const auto& r : server.requests())
        creates += r.method == "POST" && r.path == "/v1/stores";
    EXPECT_EQ(creates, 1);
    for (const auto& r : server.requests()) {
        if (r.method == "POST" && r.path == "/v1/stores") {
            const auto body = nlohmann::json::parse(r.body);
            EXPECT_EQ(body.value("name", ""), "Toko Maju");
            EXPECT_EQ(body.value("footer", ""), "Terima kasih sudah mampir!");
            EXPECT_EQ(body.value("currency", ""), "IDR");
        }
    }
    // Till token, registry entry, store meta, till name in three places.
    EXPECT_TRUE(tokens->entries().contains(TokenStore::storeTokenKey(store.id)));
    const auto registry = awaitFuture(system().activeStore());
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry->serverId, std::optional<QString>(store.id));
    EXPECT_EQ(registry->name, "Toko Maju");
    EXPECT_EQ(meta("storeId"), std::optional<QString>(store.id));
    EXPECT_EQ(meta("onboarded"), std::optional<QString>("1"));
    EXPECT_EQ(meta("bootstrapPending"), std::nullopt);
    SessionApi api(std::make_unique<ApiClient>(server.baseUrl()));
    const auto tills = awaitFuture(api.tills(store.id, ownerToken)).tills;
    ASSERT_EQ(tills.size(), 1u);
    EXPECT_EQ(meta("tillId"), std::optional<QString>(tills.front().id));
    const auto tillName = awaitFuture(system().tillName());
    ASSERT_TRUE(tillName);
    EXPECT_EQ(tills.front().name, *tillName);
    EXPECT_EQ(meta("tillName"), tillName);
    const auto profile = awaitFuture(dao().profileOnce());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->name, "Toko Maju");
    EXPECT_EQ(profile->footer, std::optional<QString>("Terima kasih sudah mampir!"));
}

TEST_F(OnboardingCreateTest, AShopNameOfOneCharacterIsRefusedWithoutAnyRequest)
{
    startApp();
    const QString token = owner();
    onboarding()->start(AuthMode::login);
    signedIn(token);
    OnboardingController* page = onboarding();
    ASSERT_EQ(page->step(), OnboardingStep::shop);
    server.clearRequests();

    page->setShopName(QStringLiteral(" a "));
    click("onboardingFinish");
    EXPECT_EQ(page->error(), "Nama toko minimal 2 karakter.");
    EXPECT_FALSE(page->busy());
    EXPECT_TRUE(showsText("Nama toko minimal 2 karakter."));
    EXPECT_TRUE(server.requests().empty());
    page->setBusinessMode(QStringLiteral("fnb"));
    ASSERT_TRUE(app->waitForStill());
    shot("onboarding-shop-error");

    // Two characters between blanks pass and are saved and sent trimmed.
    page->setShopName(QStringLiteral("  ab  "));
    click("onboardingFinish");
    ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 20000)) << page->error().toStdString();
    const auto stores = storesOf(token);
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores.front().name, "ab");
    EXPECT_EQ(stores.front().businessMode, "fnb");
    EXPECT_EQ(awaitFuture(dao().profileOnce())->name, "ab");
}

TEST_F(OnboardingCreateTest, WithoutAnOwnerTokenTheShopStepSaysSomethingWentWrong)
{
    startApp();
    onboarding()->start(AuthMode::login);
    const QString token = owner();
    signedIn(token);
    awaitFuture(tokens->deleteOwnerToken());
    onboarding()->setShopName(QStringLiteral("Toko Maju"));
    onboarding()->finish();
    awaitFuture(onboarding()->lastRun());
    EXPECT_EQ(onboarding()->error(), "Terjadi kesalahan. Coba lagi.");
    EXPECT_EQ(meta("storeId"), std::nullopt);
    EXPECT_TRUE(storesOf(token).empty());
}

// Each network step of creating a store fails once; the step keeps its input
// and shows the sentence; nothing is adopted; the retry ends with exactly one
// store and one till, this till joined.
TEST_F(OnboardingCreateTest, EveryFailingStepIsRetriedIntoOneStoreAndOneTill)
{
    struct Case {
        const char* name;
        std::function<void(CloudTestServer&)> fault;
    };
    const std::vector<Case> cases = {
        {"lookup 500", [](CloudTestServer& s) { s.failNext(500, "/v1/account/stores"); }},
        {"create 500", [](CloudTestServer& s) { s.failNext(500, "/v1/stores"); }},
        {"create HTML 502", [](CloudTestServer& s) { s.answerNext(OddReply::htmlPage, "/v1/stores", 502); }},
        {"create reply lost", [](CloudTestServer& s) { s.dropReplyAfterCommitNext("/v1/stores"); }},
        {"join 500", [](CloudTestServer& s) { s.failNext(500, "/v1/stores/"); }},
        {"join reply lost", [](CloudTestServer& s) { s.dropReplyAfterCommitNext("/v1/stores/"); }},
        {"join without usage", [](CloudTestServer& s) {
             s.scriptNext(ScriptedReply { 201, "application/json",
                 R"({"storeId":"st_x","businessMode":"retail","epoch":"e","tillToken":"t"})", "/v1/stores/" });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString token = atShopStepAs(c.name);
        c.fault(server);
        onboarding()->finish();
        awaitFuture(onboarding()->lastRun());
        ASSERT_TRUE(app->waitForStill());
        expectTheStepKept();
        expectTheRetryJoinsOneStore(token);
        stopApp();
    }
}

// A step whose server stalls past the time limit, or has stopped: the same
// promises as above. A stalled create or join still commits once its stall
// ends, as a slow server would; a stopped server commits nothing, refuses the
// calls while it is down and comes back on its address.
TEST_F(OnboardingCreateTest, AStallOrAStoppedServerAtEachStepIsRetriedIntoOneStoreAndOneTill)
{
    using namespace std::chrono_literals;
    constexpr auto limit = 1500ms;
    constexpr auto stall = 2500ms;
    struct Case {
        const char* name;
        const char* pathPrefix;
        bool stops;
    };
    const std::vector<Case> cases = {
        { "lookup stalls", "/v1/account/stores", false },
        { "create stalls", "/v1/stores", false },
        { "join stalls", "/v1/stores/", false },
        { "server stops at lookup", "/v1/account/stores", true },
        { "server stops at create", "/v1/stores", true },
        { "server stops at join", "/v1/stores/", true },
    };
    requestTimeout = limit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString token = atShopStepAs(c.name);
        OnboardingController* page = onboarding();
        QElapsedTimer sinceFault;
        sinceFault.start();
        if (c.stops)
            server.stopAtNext(c.pathPrefix);
        else
            server.delayNext(stall, c.pathPrefix);
        page->finish();
        awaitFuture(page->lastRun());
        ASSERT_TRUE(app->waitForStill());
        expectTheStepKept();

        if (c.stops) {
            // Still down: the retry is refused and says so.
            page->finish();
            awaitFuture(page->lastRun());
            EXPECT_FALSE(page->error().isEmpty());
            EXPECT_FALSE(page->busy());
            EXPECT_EQ(meta("storeId"), std::nullopt);
            server.stop();
            server.start();
        } else {
            // The stalled request ends on the server before the retry.
            ASSERT_TRUE(waitUntil([&] { return server.handling(c.pathPrefix) == 0; }, int(stall.count()) + 30000));
        }
        expectTheRetryJoinsOneStore(token);
        stopApp();
    }
}

// The create request stalls past the time limit and "Mulai jualan" is
// pressed again at once: the retry waits until the stalled request has
// ended, finds the store it made and joins that one. Once the stall is over
// too, the account holds one store with this one till.
TEST_F(OnboardingCreateTest, ARetryWhileTheStalledCreateStillRunsEndsWithOneStoreAndOneTill)
{
    using namespace std::chrono_literals;
    requestTimeout = 1500ms;
    const QString token = atShopStepAs("retry during create");
    OnboardingController* page = onboarding();
    server.delayNext(4000ms, "/v1/stores");
    click("onboardingFinish");
    ASSERT_TRUE(waitUntil([&] { return !page->busy() && !page->error().isEmpty(); }, 30000));
    EXPECT_EQ(page->error(), appStrings()->errorTimeout());
    EXPECT_TRUE(showsText(page->error()));

    click("onboardingFinish");
    ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 30000)) << page->error().toStdString();
    ASSERT_TRUE(waitUntil([&] { return server.handling("/v1/stores") == 0; }, 30000));
    const auto stores = storesOf(token);
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(tillCount(stores.front().id, token), 1);
    EXPECT_EQ(meta("storeId"), std::optional<QString>(stores.front().id));
    int creates = 0;
    for (const auto& r : server.requests())
        creates += r.method == "POST" && r.path == "/v1/stores";
    EXPECT_EQ(creates, 1);
}

// The sign-in (or the e-mail code) succeeds but the store lookup that
// follows fails: the account step shows the sentence above its button, which
// reads "Coba lagi" and runs the lookup again without another sign-in.
TEST_F(OnboardingCreateTest, AFailedStoreLookupAfterTheAccountShowsItsSentenceAndCobaLagiLooksAgain)
{
    struct Case {
        const char* name;
        bool registers;
        QSize size;
    };
    const Case cases[] = {
        { "sign-in-wide", false, QSize(1280, 720) },
        { "sign-in-phone", false, QSize(400, 800) },
        { "register-wide", true, QSize(1280, 720) },
        { "register-phone", true, QSize(400, 800) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startApp(c.size);
        OnboardingController* page = onboarding();
        ASSERT_NE(page, nullptr);
        const QString email = QStringLiteral("%1@warung.id").arg(QLatin1String(c.name));
        std::optional<QString> existing;
        if (!c.registers) {
            // An owner whose account already holds a store.
            const QString token = owner(email);
            SessionApi api(std::make_unique<ApiClient>(server.baseUrl()));
            existing = awaitFuture(api.createStore(QStringLiteral("Warung Sari"), QStringLiteral("retail"),
                                       QStringLiteral("IDR"), token))
                           .storeId;
        }
        click(c.registers ? "onboardingRegister" : "onboardingLogin");
        ASSERT_TRUE(waitUntil([&] { return page->step() == OnboardingStep::account && page->form(); }));
        ASSERT_TRUE(app->waitForStill());
        click("authEmail");
        type(email);
        key(Qt::Key_Return);
        type("rahasia123");
        if (c.registers) {
            revealAndClick("authPhone");
            type("081234567890");
            key(Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return page->form() && page->form()->codeSent() && !page->form()->busy(); }));
            ASSERT_TRUE(app->waitForStill());
            server.failNext(500, "/v1/account/stores");
            type(*page->form()->devCode());
        } else {
            server.failNext(500, "/v1/account/stores");
            key(Qt::Key_Return);
        }
        ASSERT_TRUE(waitUntil([&] { return !page->busy() && !page->error().isEmpty(); }, 30000));
        ASSERT_TRUE(app->waitForStill());
        EXPECT_EQ(page->step(), OnboardingStep::account);
        EXPECT_TRUE(showsText(page->error()));
        QQuickItem* button = find("onboardingAuthSubmit");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->property("text").toString(), "Coba lagi");
        EXPECT_TRUE(button->isEnabled());
        shot(QStringLiteral("onboarding-account-lookup-failed"));

        const int signIns = requestCount("POST", "/v1/auth/");
        click("onboardingAuthSubmit");
        const OnboardingStep next = c.registers ? OnboardingStep::shop : OnboardingStep::gate;
        ASSERT_TRUE(waitUntil([&] { return page->step() == next && !page->busy(); }, 30000))
            << page->error().toStdString();
        EXPECT_EQ(requestCount("POST", "/v1/auth/"), signIns);
        EXPECT_TRUE(page->error().isEmpty());
        if (existing) {
            ASSERT_EQ(page->joinableStores().size(), 1u);
            EXPECT_EQ(page->selectedStoreId(), *existing);
        }
        stopApp();
        tokens = std::make_shared<TillRefusingTokenStore>();
    }
}

TEST_F(OnboardingCreateTest, AFailureShowsTheMappedSentence)
{
    startApp();
    const QString token = owner();
    onboarding()->start(AuthMode::login);
    signedIn(token);
    onboarding()->setShopName(QStringLiteral("Warung Sari"));
    server.answerNext(OddReply::htmlPage, "/v1/stores", 502);
    click("onboardingFinish");
    ASSERT_TRUE(waitUntil([&] { return !onboarding()->busy() && !onboarding()->error().isEmpty(); }));
    const auto strings = appStrings();
    EXPECT_NE(onboarding()->error(), "Terjadi kesalahan. Coba lagi.");
    EXPECT_TRUE(showsText(onboarding()->error()));
}

// Storing the till token fails (secure storage locked): the step keeps its
// error on screen, "onboarded" stays unset, and the retry joins again.
TEST_F(OnboardingCreateTest, ATillTokenThatCannotBeStoredKeepsTheStepAndTheRetryJoinsAgain)
{
    startApp();
    const QString token = owner();
    onboarding()->start(AuthMode::login);
    signedIn(token);
    OnboardingController* page = onboarding();
    page->setShopName(QStringLiteral("Warung Sari"));
    tokens->refuseTill = true;
    click("onboardingFinish");
    ASSERT_TRUE(waitUntil([&] { return !page->busy() && !page->error().isEmpty(); }));
    // What the refused sign-up wrote (nothing) has been written.
    shelltest::awaitStore(dao());
    EXPECT_EQ(page->error(), appStrings()->errorTokenStoreUnavailable());
    EXPECT_EQ(meta("onboarded"), std::nullopt);
    EXPECT_EQ(app->gateScreen(), "onboarding");

    tokens->refuseTill = false;
    click("onboardingFinish");
    ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 20000)) << page->error().toStdString();
    const auto stores = storesOf(token);
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(tillCount(stores.front().id, token), 1);
    EXPECT_TRUE(tokens->entries().contains(TokenStore::storeTokenKey(stores.front().id)));
}

TEST_F(OnboardingCreateTest, DemoIsRefusedOnceTheStoreHoldsAStaffMember)
{
    startApp();
    awaitFuture(dao().saveStaff(std::nullopt, QStringLiteral("Rina")));
    click("tryDemo");
    ASSERT_TRUE(waitUntil([&] { return !onboarding()->error().isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return showsText("Mode demo hanya tersedia saat toko masih kosong."); }));
    shelltest::awaitStore(dao());
    EXPECT_TRUE(showsText("Mode demo hanya tersedia saat toko masih kosong."));
    EXPECT_FALSE(container().read(demoModeProvider));
    EXPECT_EQ(app->gateScreen(), "onboarding");
}

TEST_F(OnboardingCreateTest, BackGoesFromShopToAccountToWelcome)
{
    startApp();
    const QString token = owner();
    click("onboardingLogin");
    ASSERT_TRUE(waitUntil([&] { return onboarding()->step() == OnboardingStep::account; }));
    EXPECT_TRUE(onboarding()->loginMode());
    ASSERT_TRUE(app->waitForStill());
    shot("onboarding-account-login");
    signedIn(token);
    ASSERT_EQ(onboarding()->step(), OnboardingStep::shop);
    click("onboardingBack");
    EXPECT_EQ(onboarding()->step(), OnboardingStep::account);
    click("onboardingBack");
    EXPECT_EQ(onboarding()->step(), OnboardingStep::welcome);
    EXPECT_EQ(find("onboardingBack"), nullptr);
}

// The layout's breakpoints: the frame at 980, the welcome step at 560, the
// mode tiles at 520 (of the step area), the header's step text at 400 (of
// the header).
TEST_F(OnboardingCreateTest, TheLayoutFollowsTheWindowWidthAtEachBreakpoint)
{
    startApp();
    for (const int width : { 980, 979, 560, 559 }) {
        app->resize(QSize(width, 720));
        shot(QStringLiteral("onboarding-welcome"));
    }
    app->resize(QSize(1280, 720));
    const QString token = owner();
    onboarding()->start(AuthMode::login);
    signedIn(token);
    ASSERT_EQ(onboarding()->step(), OnboardingStep::shop);
    struct Case {
        int width;
        qreal frame;
        bool tilesSideBySide;
        bool stepText;
    };
    // The card's step area is the frame less the card's gaps and margins.
    const Case cases[] = {
        { 980, 760, true, true }, { 979, 680, true, true }, { 600, 576, true, true },
        { 560, 536, false, true }, { 424, 400, false, true }, { 423, 399, false, false }, { 400, 376, false, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        app->resize(QSize(k.width, 800));
        ASSERT_TRUE(app->waitForStill());
        EXPECT_DOUBLE_EQ(find("onboardingFrame")->width(), k.frame);
        QQuickItem* retail = find("modeTile-retail");
        QQuickItem* fnb = find("modeTile-fnb");
        ASSERT_TRUE(retail && fnb);
        EXPECT_EQ(fnb->y() == retail->y(), k.tilesSideBySide);
        EXPECT_EQ(find("onboardingProgress") != nullptr, k.stepText);
        EXPECT_NE(find("onboardingProgressBars"), nullptr);
        shot(QStringLiteral("onboarding-shop"));
    }
}

} // namespace
