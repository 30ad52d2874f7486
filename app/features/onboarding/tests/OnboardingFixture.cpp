/*
 * Hosts the application in the test process against a local HTTP server and drives its onboarding,
 * prepare-data and reconnect screens. The constructor starts the server; startApp() then builds
 * the gateway, hands the container its replacements and waits for the wanted screen. Helpers that
 * click, type or read the local store go through `app`, so they need startApp() first and must not
 * be used after stopApp(). Those that only question the server, such as owner() or tillCount(),
 * work with no application running.
 */
#include "OnboardingFixture.h"

#include "data/session/TokenStoreException.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QtQml>

namespace varnoq::onboardingtest {

QFuture<void> TillRefusingTokenStore::writeEntry(const QString& key, const QString& value)
{
    // The refusal comes back as a failed future instead of a throw, so callers meet it where they
    // wait for the result. Keys without the "till:" prefix are still written while the flag is
    // set.
    if (refuseTill && key.startsWith(QStringLiteral("till:")))
        return QtFuture::makeExceptionalFuture(std::make_exception_ptr(TokenStoreException(QStringLiteral("locked"))));
    return InMemoryTokenStore::writeEntry(key, value);
}

QFuture<SyncResponse> BreakableSyncGateway::sync(const SyncRequest& request, const QString& token)
{
    // The flag is read on each call, so a test can break one pull and let the retry through on the
    // same gateway.
    if (breakSync)
        return QtFuture::makeExceptionalFuture<SyncResponse>(std::make_exception_ptr(std::runtime_error("broken")));
    return _inner->sync(request, token);
}

OnboardingFixture::OnboardingFixture()
{
    server.start();
}

OnboardingFixture::~OnboardingFixture()
{
    // Members are destroyed only after this body, so without this call the server would stop while
    // the application still runs.
    stopApp();
    server.stop();
}

void OnboardingFixture::startApp(QSize size, const QString& screen)
{
    const QString base = server.baseUrl();
    // The choice is made at each start, so a test that replaces `tokens` between two starts gives
    // the second application an empty store.
    std::shared_ptr<TokenStore> tokenStore = this->tokenStore ? this->tokenStore : tokens;
    // Each start makes a new gateway with breakSync off, so a test has to set the flag after
    // startApp().
    gateway = std::make_shared<BreakableSyncGateway>(
        std::make_shared<HttpSyncGateway>(std::make_shared<ApiClient>(base)));
    auto syncGateway = gateway;
    const auto limit = requestTimeout;
    // The callback holds copies, so it does not depend on the locals of this function. The limit
    // goes only to the client of the session API; the gateway has a client of its own, made above
    // without it.
    app = std::make_unique<shelltest::AppUnderTest>(size, [base, tokenStore, syncGateway, limit](Container& c) {
        c.supply(tokenStoreProvider, tokenStore);
        auto client = std::make_unique<ApiClient>(base);
        client->setRequestTimeout(limit);
        c.supply(sessionApiProvider, std::make_shared<SessionApi>(std::move(client)));
        c.supply(syncGatewayProvider, std::shared_ptr<SyncGateway>(syncGateway));
    });
    app->start();
    // Motion off from here on; the first frame's entrance has run its course.
    const int motion = qmlTypeId("Varnoq.Ui", 1, 0, "Motion");
    // qmlTypeId() gives a negative number for a type that is not registered, and the property is
    // then left alone. The engine belongs to the view, so this has to follow start().
    if (QObject* m = motion >= 0 ? app->view->engine()->singletonInstance<QObject*>(motion) : nullptr)
        m->setProperty("enabled", false);
    // A gtest ASSERT returns from the function it stands in, which is why this helper and click()
    // return void.
    ASSERT_TRUE(app->waitForGate(screen, 30000)) << app->gateScreen().toStdString();
    ASSERT_TRUE(app->waitForStill());
}

void OnboardingFixture::stopApp()
{
    app.reset();
}

std::optional<QString> OnboardingFixture::meta(const char* key)
{
    return awaitFuture(dao().readMeta(QString::fromLatin1(key)));
}

OnboardingController* OnboardingFixture::onboarding()
{
    QQuickItem* screen = find("onboardingScreen");
    // Null while the screen is not up or its `page` is of another type, so tests can poll for the
    // controller.
    return screen ? qobject_cast<OnboardingController*>(screen->property("page").value<QObject*>()) : nullptr;
}

PrepareDataController* OnboardingFixture::prepareData()
{
    QQuickItem* screen = find("prepareDataScreen");
    return screen ? qobject_cast<PrepareDataController*>(screen->property("page").value<QObject*>()) : nullptr;
}

ReconnectController* OnboardingFixture::reconnectPage()
{
    QQuickItem* screen = find("reconnectScreen");
    return screen ? qobject_cast<ReconnectController*>(screen->property("page").value<QObject*>()) : nullptr;
}

void OnboardingFixture::click(const char* name)
{
    QQuickItem* item = find(name);
    ASSERT_NE(item, nullptr) << name;
    app->click(item);
}

void OnboardingFixture::type(const QString& text)
{
    // Keys go to the window and land in whichever item has the focus. The conversion limits the
    // text to Latin-1 characters.
    for (const QChar c : text)
        QTest::keyClick(app->view.get(), c.toLatin1());
    EXPECT_TRUE(app->waitForFrame());
}

void OnboardingFixture::key(Qt::Key k)
{
    QTest::keyClick(app->view.get(), k);
    EXPECT_TRUE(app->waitForFrame());
}

namespace {

// Searches depth first for an exact match, not a part of a text. A hidden item ends the search of
// its whole branch. An item without a `text` property reads as empty, so an empty search text
// would match the first visible one.
bool textShown(QQuickItem* item, const QString& text)
{
    if (!item || !item->isVisible())
        return false;
    if (item->property("text").toString() == text)
        return true;
    for (QQuickItem* child : item->childItems()) {
        if (textShown(child, text))
            return true;
    }
    return false;
}

} // namespace

bool OnboardingFixture::showsText(const QString& text)
{
    return textShown(app->view->contentItem(), text);
}

void OnboardingFixture::signedIn(const QString& token)
{
    // Has to pick the same store as startApp(), or the application would not find the token.
    awaitFuture((tokenStore ? tokenStore : tokens)->writeOwnerToken(token));
    onboarding()->afterAccount(VerifyResult { token });
    awaitFuture(onboarding()->lastRun());
    EXPECT_TRUE(app->waitForStill());
}

QString OnboardingFixture::createStore(const QString& token, const QString& name)
{
    OnboardingController* page = onboarding();
    // ASSERT cannot be used in a function that returns a value, so the null page is reported here
    // and then left by hand.
    EXPECT_NE(page, nullptr);
    if (!page)
        return QString();
    page->start(AuthMode::login);
    awaitFuture(page->lastRun());
    signedIn(token);
    page->setShopName(name);
    page->finish();
    EXPECT_TRUE(app->waitForGate(QStringLiteral("home"), 30000));
    EXPECT_TRUE(app->waitForStill());
    return meta("storeId").value_or(QString());
}

void OnboardingFixture::signInThroughSheet(const QString& email)
{
    // The sheet opens some time after the click that asks for it, so typing has to wait until its
    // field exists and stands still.
    EXPECT_TRUE(waitUntil([&] { return find("authEmail") != nullptr; }));
    EXPECT_TRUE(app->waitForStill());
    click("authEmail");
    type(email);
    key(Qt::Key_Return);
    // Must be the password that owner() registers. It reaches the password field only because the
    // Enter before it moved the focus on.
    type(QStringLiteral("rahasia123"));
    key(Qt::Key_Return);
}

SyncReport OnboardingFixture::syncNow()
{
    return awaitFuture(container().read(syncServiceProvider)->syncNow());
}

QString OnboardingFixture::owner(const QString& email)
{
    return server.createOwner(email, QStringLiteral("rahasia123"));
}

std::vector<AccountStore> OnboardingFixture::storesOf(const QString& ownerToken)
{
    SessionApi api(std::make_unique<ApiClient>(server.baseUrl()));
    return awaitFuture(api.accountStores(ownerToken));
}

int OnboardingFixture::tillCount(const QString& storeId, const QString& ownerToken)
{
    SessionApi api(std::make_unique<ApiClient>(server.baseUrl()));
    return int(awaitFuture(api.tills(storeId, ownerToken)).tills.size());
}

int OnboardingFixture::requestCount(const std::string& method, const std::string& prefix)
{
    int n = 0;
    for (const auto& r : server.requests()) {
        // rfind() from position 0 is a test for the start of the path, so "/v1/sync" also counts
        // longer paths that begin with it.
        if (r.method == method && r.path.rfind(prefix, 0) == 0)
            ++n;
    }
    return n;
}

} // namespace varnoq::onboardingtest
