#pragma once

// The whole application against the loopback cloud server over real HTTP:
// real store and system files in a temporary folder, the real container,
// sync engine and QML (offscreen, motion off), an in-memory token store.

#include "CloudTestServer.h"
#include "data/api/ApiClient.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/session/SessionApi.h"
#include "data/sync/HttpSyncGateway.h"
#include "features/onboarding/OnboardingController.h"
#include "features/onboarding/PrepareDataController.h"
#include "features/onboarding/ReconnectController.h"
#include "features/shell/tests/ShellFixture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace varnoq::onboardingtest {

using shelltest::awaitFuture;
using shelltest::waitUntil;

// Refuses to store till tokens (a locked or missing secure store) while
// `refuseTill` is set; everything else as in memory.
class TillRefusingTokenStore : public InMemoryTokenStore {
public:
    bool refuseTill = false;

protected:
    QFuture<void> writeEntry(const QString& key, const QString& value) override;
};

// The real gateway, except that while `breakSync` is set an exchange fails
// with an error that is no cloud failure.
class BreakableSyncGateway : public SyncGateway {
public:
    explicit BreakableSyncGateway(std::shared_ptr<SyncGateway> inner) : _inner(std::move(inner)) { }
    bool breakSync = false;

    QFuture<SyncResponse> sync(const SyncRequest& request, const QString& token) override;
    QFuture<WatchStatus> watch(qint64 cursor, const std::optional<QString>& epoch, const QString& token) override
    {
        return _inner->watch(cursor, epoch, token);
    }
    QFuture<void> uploadImage(const QByteArray& bytes, const QString& contentType, const QString& key,
        const QString& token) override
    {
        return _inner->uploadImage(bytes, contentType, key, token);
    }
    QFuture<std::optional<QByteArray>> downloadImage(const QString& key, const QString& token) override
    {
        return _inner->downloadImage(key, token);
    }

private:
    std::shared_ptr<SyncGateway> _inner;
};

class OnboardingFixture : public ::testing::Test {
protected:
    OnboardingFixture();
    ~OnboardingFixture() override;

    // Starts the application (window of the given size) and waits for the gate.
    void startApp(QSize size = QSize(1280, 720), const QString& screen = QStringLiteral("onboarding"));
    void stopApp();

    Container& container() { return app->container(); }
    PosDao dao() { return container().read(daoProvider); }
    SystemDao system() { return container().read(systemDaoProvider); }
    std::optional<QString> meta(const char* key);
    OnboardingController* onboarding();
    PrepareDataController* prepareData();
    ReconnectController* reconnectPage();

    QQuickItem* find(const char* name) { return app->find(QString::fromLatin1(name)); }
    void click(const char* name);
    void type(const QString& text);
    void key(Qt::Key key);
    bool showsText(const QString& text);
    void shot(const QString& name) { app->screenshot(name); }

    // Signs in as `token` straight through the account form's success call
    // (the token stored first, as the form does).
    void signedIn(const QString& token);
    // Creates a store through the onboarding screen as `token`; its cloud id.
    QString createStore(const QString& token, const QString& name);
    // Signs in through the owner sheet on screen (e-mail, Enter, password, Enter).
    void signInThroughSheet(const QString& email);
    // Runs one sync now; its report.
    SyncReport syncNow();

    // A verified owner on the server; its owner token.
    QString owner(const QString& email = QStringLiteral("sari@warung.id"));
    // The account's stores as the server lists them.
    std::vector<AccountStore> storesOf(const QString& ownerToken);
    // How many tills the store has on the server.
    int tillCount(const QString& storeId, const QString& ownerToken);
    // Count of the requests whose path starts with the prefix (and method).
    int requestCount(const std::string& method, const std::string& prefix);

    CloudTestServer server;
    std::shared_ptr<TillRefusingTokenStore> tokens = std::make_shared<TillRefusingTokenStore>();
    // The token store the application is given; `tokens` unless a test sets
    // another before startApp().
    std::shared_ptr<TokenStore> tokenStore;
    // The time limit of the account and store calls (shortened by the tests
    // that stall the server).
    std::chrono::milliseconds requestTimeout = ApiClient::defaultTimeout;
    std::shared_ptr<BreakableSyncGateway> gateway;
    std::unique_ptr<shelltest::AppUnderTest> app;
};

} // namespace varnoq::onboardingtest
