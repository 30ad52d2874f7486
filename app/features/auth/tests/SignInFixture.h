#pragma once

#include "CloudTestServer.h"
#include "data/api/ApiClient.h"
#include "data/api/tests/AwaitFuture.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/session/SessionApi.h"
#include "features/auth/SignInServices.h"
#include "features/auth/tests/ManualTicker.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace varnoq::testing {

// The loopback cloud server reached through the session API over real HTTP,
// an in-memory token store and hand-driven timers.
class SignInFixture : public ::testing::Test {
protected:
    SignInFixture()
    {
        server.start();
        api = std::make_unique<SessionApi>(std::make_unique<ApiClient>(server.baseUrl()));
    }

    SignInServices services()
    {
        SignInServices s;
        s.sessionApi = [this]() -> SessionApi& { return *api; };
        s.tokenStore = [this]() -> TokenStore& { return tokens; };
        s.accountChanged = [this] { ++accountChanges; };
        s.tickers = tickers.factory();
        return s;
    }

    std::optional<QString> ownerToken() const
    {
        const auto it = tokens.entries().find(TokenStore::ownerTokenKey());
        if (it == tokens.entries().end())
            return std::nullopt;
        return *it;
    }

    // Paths of the requests the server received, in order.
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            out.push_back(r.path);
        return out;
    }

    static bool waitUntil(const std::function<bool()>& done, int ms = 30000) { return QTest::qWaitFor(done, ms); }
    // Waits until everything queued on the UI thread so far has run: the
    // marker before checking that nothing was sent.
    static bool flushQueued()
    {
        auto reached = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
        return waitUntil([reached] { return *reached; });
    }

    CloudTestServer server;
    std::unique_ptr<SessionApi> api;
    InMemoryTokenStore tokens;
    ManualTickers tickers;
    int accountChanges = 0;
};

} // namespace varnoq::testing
