#pragma once

#include "data/api/ApiClient.h"
#include "data/session/AccountStore.h"
#include "data/session/AuthUser.h"
#include "data/session/OtpRequestResult.h"
#include "data/session/PasswordResetRequestResult.h"
#include "data/session/RegisterResult.h"
#include "data/session/TillJoinResult.h"
#include "data/session/TillListResult.h"
#include "data/session/UpgradeResult.h"
#include "data/session/VerifyResult.h"

#include <QFuture>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

// Client of the account, store and till endpoints of the cloud API. Every
// failure is a SyncException of the API client; a reply that lacks what a
// result needs (the usage counts, a token, a store or till id as text) fails
// as "invalid_response".
class SessionApi {
public:
    // Over a new client of the build's base address.
    SessionApi();
    explicit SessionApi(std::unique_ptr<ApiClient> api);

    // Owner account.
    QFuture<AuthUser> account(const QString& ownerToken);
    QFuture<VerifyResult> login(const QString& email, const QString& password);
    QFuture<RegisterResult> registerAccount(const QString& email, const QString& password, const QString& phone);
    QFuture<VerifyResult> verifyEmail(const QString& code, const QString& email);
    QFuture<PasswordResetRequestResult> requestPasswordReset(const QString& email);
    QFuture<void> resetPassword(const QString& code, const QString& email, const QString& password);

    // Phone verification.
    QFuture<OtpRequestResult> requestPhoneOtp(const QString& ownerToken);
    // "confirmed", "expired", "invalid", "consumed" or a waiting status;
    // "invalid" when the reply has none.
    QFuture<QString> otpStatus(const QString& code, const QString& phone);
    QFuture<AuthUser> verifyPhone(const QString& code, const QString& ownerToken);

    // Stores and tills.
    QFuture<std::vector<AccountStore>> accountStores(const QString& ownerToken);
    // `timeout`, when given, replaces the client's time limit for this one
    // request (a caller that stops waiting earlier may let it run on).
    QFuture<UpgradeResult> createStore(const QString& name, const QString& businessMode, const QString& currency,
        const QString& ownerToken, const std::optional<QString>& address = std::nullopt,
        const std::optional<QString>& phone = std::nullopt, const std::optional<QString>& footer = std::nullopt,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QFuture<TillJoinResult> joinTill(const QString& storeId, const QString& tillRef, const QString& tillName,
        const QString& ownerToken);
    QFuture<TillListResult> tills(const QString& storeId, const QString& ownerToken);
    QFuture<void> renameTill(const QString& storeId, const QString& tillId, const QString& name,
        const QString& ownerToken);
    QFuture<void> revokeTill(const QString& storeId, const QString& tillId, const QString& ownerToken);
    QFuture<void> releaseTill(const QString& tillToken);

    // The time limit of the client's requests.
    std::chrono::milliseconds requestTimeout() const { return _api->requestTimeout(); }

    void close();

private:
    static QString tillsPath(const QString& storeId);

    std::unique_ptr<ApiClient> _api;
};

} // namespace varnoq
