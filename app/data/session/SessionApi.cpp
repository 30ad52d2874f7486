/*
 * Maps account, store and till operations to HTTP requests and turns the replies into typed
 * results. An operation builds its path and, where needed, a JSON body, sends them through the
 * owned ApiClient and attaches a reader to the returned future. The reader wrapper gives
 * unreadable replies the same error as the client's own invalid responses. No session state is
 * kept here: tokens are passed in on each call that needs one.
 */
#include "data/session/SessionApi.h"

#include "data/sync/wire/WireFormatException.h"
#include "data/sync/wire/WireJson.h"

namespace varnoq {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Builds a JSON object whose keys keep the order of the list; the values go through the shared
// text writer.
OrderedJson body(std::initializer_list<std::pair<const char*, QString>> fields)
{
    OrderedJson json = OrderedJson::object();
    for (const auto& [key, value] : fields)
        json[key] = WireJson::writeText(value);
    return json;
}

// Reader for operations without a result: the content of the reply is not looked at.
void dropReply(const OrderedJson&) { }

// A reply that its result cannot be read from is the client's own
// "invalid_response", like a body that is not JSON: screens meet one kind of
// failure.
template <typename Read>
auto reading(Read read)
{
    // The reader is captured by copy because the continuation runs after the calling method may
    // have returned. A request that has already failed skips this continuation and its exception
    // passes on unchanged.
    return [read](const OrderedJson& reply) {
        try {
            return read(reply);
        } catch (const WireFormatException&) {
            // Only format errors are translated; another exception from the reader reaches the
            // future as it is.
            throw ApiClient::invalidResponse();
        }
    };
}

} // namespace

SessionApi::SessionApi()
    : SessionApi(std::make_unique<ApiClient>())
{
}

// Takes over the client, which must not be null: requests, close and requestTimeout dereference it
// without a test.
SessionApi::SessionApi(std::unique_ptr<ApiClient> api)
    : _api(std::move(api))
{
}

void SessionApi::close()
{
    _api->close();
}

// Common base of the list, join, rename and revoke paths; the latter two append a slash and the
// till id.
QString SessionApi::tillsPath(const QString& storeId)
{
    return QStringLiteral("/v1/stores/") + ApiClient::pathSegment(storeId) + QStringLiteral("/tills");
}

QFuture<AuthUser> SessionApi::account(const QString& ownerToken)
{
    return _api->get(QStringLiteral("/v1/auth/me"), ownerToken).then(reading([](const OrderedJson& reply) {
        return AuthUser::fromJson(WireJson::nestedObject(reply, "user"));
    }));
}

QFuture<VerifyResult> SessionApi::login(const QString& email, const QString& password)
{
    return _api->post(QStringLiteral("/v1/auth/login"), body({ { "email", email }, { "password", password } }))
        .then(reading(&VerifyResult::fromJson));
}

QFuture<RegisterResult> SessionApi::registerAccount(const QString& email, const QString& password,
    const QString& phone)
{
    return _api
        ->post(QStringLiteral("/v1/auth/register"),
            body({ { "email", email }, { "password", password }, { "phone", phone } }))
        .then(reading(&RegisterResult::fromJson));
}

// The code comes before the email in the parameters but after it in the body. Both are QString, so
// swapped arguments would compile; the same holds for resetPassword.
QFuture<VerifyResult> SessionApi::verifyEmail(const QString& code, const QString& email)
{
    return _api->post(QStringLiteral("/v1/auth/verify-email"), body({ { "email", email }, { "code", code } }))
        .then(reading(&VerifyResult::fromJson));
}

QFuture<PasswordResetRequestResult> SessionApi::requestPasswordReset(const QString& email)
{
    return _api->post(QStringLiteral("/v1/auth/password/reset-request"), body({ { "email", email } }))
        .then(reading(&PasswordResetRequestResult::fromJson));
}

QFuture<void> SessionApi::resetPassword(const QString& code, const QString& email, const QString& password)
{
    return _api
        ->post(QStringLiteral("/v1/auth/password/reset"),
            body({ { "email", email }, { "code", code }, { "password", password } }))
        .then(reading(&dropReply));
}

// Sends neither a body nor a phone number; the owner token is the only input.
QFuture<OtpRequestResult> SessionApi::requestPhoneOtp(const QString& ownerToken)
{
    return _api->post(QStringLiteral("/v1/auth/phone/otp"), std::nullopt, ownerToken)
        .then(reading(&OtpRequestResult::fromJson));
}

// Sent without a token: the phone and the code in the query identify the request. Both go through
// queryValue, so that characters such as "+" or "&" do not alter the query.
QFuture<QString> SessionApi::otpStatus(const QString& code, const QString& phone)
{
    const QString path = QStringLiteral("/v1/auth/otp/status?phone=") + ApiClient::queryValue(phone)
        + QStringLiteral("&code=") + ApiClient::queryValue(code);
    return _api->get(path).then(reading(
        [](const OrderedJson& reply) { return WireJson::textOr(reply, "status", QStringLiteral("invalid")); }));
}

QFuture<AuthUser> SessionApi::verifyPhone(const QString& code, const QString& ownerToken)
{
    // The reply wraps the account in "user", as in account, so the result carries the contact
    // details as they stand after the verification.
    return _api->post(QStringLiteral("/v1/auth/phone/verify"), body({ { "code", code } }), ownerToken)
        .then(reading([](const OrderedJson& reply) { return AuthUser::fromJson(WireJson::nestedObject(reply, "user")); }));
}

QFuture<std::vector<AccountStore>> SessionApi::accountStores(const QString& ownerToken)
{
    return _api->get(QStringLiteral("/v1/account/stores"), ownerToken).then(reading([](const OrderedJson& reply) {
        return WireJson::records<AccountStore>(reply, "stores", &AccountStore::fromJson);
    }));
}

QFuture<UpgradeResult> SessionApi::createStore(const QString& name, const QString& businessMode,
    const QString& currency, const QString& ownerToken, const std::optional<QString>& address,
    const std::optional<QString>& phone, const std::optional<QString>& footer,
    std::optional<std::chrono::milliseconds> timeout)
{
    // These three fields are sent in any case. An optional one that is not set leaves its key out,
    // while one set to an empty text is still added.
    OrderedJson json = body({ { "name", name }, { "businessMode", businessMode }, { "currency", currency } });
    if (address)
        json["address"] = WireJson::writeText(*address);
    if (phone)
        json["phone"] = WireJson::writeText(*phone);
    if (footer)
        json["footer"] = WireJson::writeText(*footer);
    // Uses request directly in order to pass the time limit; the other operations here do not set
    // one.
    return _api->request(QStringLiteral("POST"), QStringLiteral("/v1/stores"), json, ownerToken, timeout)
        .then(reading(&UpgradeResult::fromJson));
}

QFuture<TillJoinResult> SessionApi::joinTill(const QString& storeId, const QString& tillRef,
    const QString& tillName, const QString& ownerToken)
{
    // The till name travels under the key "name", as it does in renameTill.
    return _api->post(tillsPath(storeId), body({ { "tillRef", tillRef }, { "name", tillName } }), ownerToken)
        .then(reading(&TillJoinResult::fromJson));
}

QFuture<TillListResult> SessionApi::tills(const QString& storeId, const QString& ownerToken)
{
    return _api->get(tillsPath(storeId), ownerToken).then(reading(&TillListResult::fromJson));
}

QFuture<void> SessionApi::renameTill(const QString& storeId, const QString& tillId, const QString& name,
    const QString& ownerToken)
{
    // For store "s1" and till "t1" the path is /v1/stores/s1/tills/t1.
    const QString path = tillsPath(storeId) + QLatin1Char('/') + ApiClient::pathSegment(tillId);
    return _api->request(QStringLiteral("PATCH"), path, body({ { "name", name } }), ownerToken)
        .then(reading(&dropReply));
}

// Removes a chosen till with the owner's token, whereas releaseTill needs no ids.
QFuture<void> SessionApi::revokeTill(const QString& storeId, const QString& tillId, const QString& ownerToken)
{
    const QString path = tillsPath(storeId) + QLatin1Char('/') + ApiClient::pathSegment(tillId);
    return _api->request(QStringLiteral("DELETE"), path, std::nullopt, ownerToken).then(reading(&dropReply));
}

QFuture<void> SessionApi::releaseTill(const QString& tillToken)
{
    // The path holds the fixed segment "me", so the till is determined by its own token; passing
    // an owner token here would not name a till.
    return _api->request(QStringLiteral("DELETE"), QStringLiteral("/v1/tills/me"), std::nullopt, tillToken)
        .then(reading(&dropReply));
}

} // namespace varnoq
