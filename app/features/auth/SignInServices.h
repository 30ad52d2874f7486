#pragma once

#include "features/auth/Ticker.h"

#include <QFuture>

#include <functional>

namespace varnoq {

class SessionApi;
class TokenStore;

// What the sign-in screens need from the application. Each service is
// looked up at the moment of the call.
struct SignInServices {
    std::function<SessionApi&()> sessionApi;
    std::function<TokenStore&()> tokenStore;
    // Called after a new owner token is stored, so that account data is
    // fetched again with it (the account and AI-status values).
    std::function<void()> accountChanged;
    // Periodic timers of the resend countdowns.
    TickerFactory tickers;
};

} // namespace varnoq
