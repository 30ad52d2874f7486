/*
 * Drives the session API against a test server and checks both ends of a call: the request as the
 * server recorded it, and the result or SyncException that the caller gets. Replies come either
 * from the accounts and stores the server holds or from a canned answer or failure armed for a
 * path just before the call. The first tests follow real flows, where the token, code or id from
 * one reply feeds the next call. Later ones run a shared table of calls against faults and
 * unusable bodies.
 */
#include "data/session/SessionApi.h"

#include "CloudTestServer.h"
#include "core/SyncException.h"
#include "data/api/tests/AwaitFuture.h"

#include "data/api/tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnoq {
namespace {

using Json = nlohmann::ordered_json;
using test::await;
using test::failureOf;

class SessionApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server must be running before the client is built, because the client takes its base
        // URL from it.
        server.start();
        session = std::make_unique<SessionApi>(std::make_unique<ApiClient>(server.baseUrl()));
    }

    // Gives a copy of the newest recorded request whose path starts with the prefix, so it stays
    // valid after later calls. It throws when there is none, so a call that never reached the
    // server fails the test instead of being compared with nothing.
    RecordedRequest last(const std::string& prefix)
    {
        const auto request = server.lastRequest(prefix);
        if (!request)
            throw std::runtime_error("no request to " + prefix);
        return *request;
    }

    // Creates the account on the server directly, without the sign-up calls, and returns its
    // bearer token. Tests that log in or reset the password repeat this e-mail and password, so
    // they must change together.
    QString owner(const QString& phone = {}) { return server.createOwner("pemilik@warung.id", "rahasia123", phone); }

    // Declared before the session and so destroyed after it: the client does not outlive the
    // server it points at.
    CloudTestServer server;
    std::unique_ptr<SessionApi> session;
};

TEST_F(SessionApiTest, RegisterThenVerifyEmailGivesTheOwnerToken)
{
    const RegisterResult registered = await(session->registerAccount("sari@warung.id", "rahasia123", "0812"));
    auto request = last("/v1/auth/register");
    EXPECT_EQ(request.method, "POST");
    // Bodies are compared as raw text, so the order of the fields counts as well as their values.
    EXPECT_EQ(request.body, R"({"email":"sari@warung.id","password":"rahasia123","phone":"0812"})");
    EXPECT_FALSE(request.hasHeader("authorization"));
    // A fatal check, because the code is dereferenced next; a plain EXPECT would run on into an
    // empty optional.
    ASSERT_TRUE(registered.devCode);

    const VerifyResult verified = await(session->verifyEmail(*registered.devCode, "sari@warung.id"));
    request = last("/v1/auth/verify-email");
    // The call takes the code first and the e-mail second, while the body carries them the other
    // way round. Both are texts, so a swap would compile and show up just here.
    EXPECT_EQ(request.body, R"({"email":"sari@warung.id","code":")" + registered.devCode->toStdString() + R"("})");
    EXPECT_FALSE(verified.token.isEmpty());

    const AuthUser user = await(session->account(verified.token));
    request = last("/v1/auth/me");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("authorization"), "Bearer " + verified.token.toStdString());
    EXPECT_EQ(user.email, QString("sari@warung.id"));
    EXPECT_EQ(user.phone, QString("0812"));
    EXPECT_TRUE(user.emailVerifiedAt);
    EXPECT_EQ(user.phoneVerifiedAt, std::nullopt);

    // The address was registered above, so the second try meets the conflict whatever phone it
    // gives.
    const SyncException taken = failureOf<SyncException>(session->registerAccount("sari@warung.id", "rahasia123", ""));
    EXPECT_EQ(taken.code(), "email_taken");
    EXPECT_EQ(taken.status(), 409);
    EXPECT_EQ(failureOf<SyncException>(session->verifyEmail("000000", "nobody@warung.id")).code(), "invalid_code");
}

TEST_F(SessionApiTest, LoginSendsEmailThenPassword)
{
    owner();
    const VerifyResult result = await(session->login("pemilik@warung.id", "rahasia123"));
    EXPECT_EQ(last("/v1/auth/login").body, R"({"email":"pemilik@warung.id","password":"rahasia123"})");
    EXPECT_FALSE(result.token.isEmpty());

    // The refusal reaches the caller with the server's own code and status, not as a general login
    // failure.
    const SyncException wrong = failureOf<SyncException>(session->login("pemilik@warung.id", "salah-sekali"));
    EXPECT_EQ(wrong.code(), "invalid_credentials");
    EXPECT_EQ(wrong.status(), 401);
}

TEST_F(SessionApiTest, PasswordReset)
{
    owner();
    const PasswordResetRequestResult requested = await(session->requestPasswordReset("pemilik@warung.id"));
    EXPECT_EQ(last("/v1/auth/password/reset-request").body, R"({"email":"pemilik@warung.id"})");
    ASSERT_TRUE(requested.devCode);

    await(session->resetPassword(*requested.devCode, "pemilik@warung.id", "baru12345"));
    // This prefix also fits the earlier reset-request path. The reset is the newer of the two, so
    // it is the one returned.
    EXPECT_EQ(last("/v1/auth/password/reset").body,
        R"({"email":"pemilik@warung.id","code":")" + requested.devCode->toStdString() + R"(","password":"baru12345"})");
    // Both logins are needed: the first shows that the new password works, the second that the old
    // one has stopped working.
    EXPECT_NO_THROW(await(session->login("pemilik@warung.id", "baru12345")));
    EXPECT_EQ(failureOf<SyncException>(session->login("pemilik@warung.id", "rahasia123")).code(), "invalid_credentials");
}

TEST_F(SessionApiTest, PhoneVerification)
{
    const QString phone = QStringLiteral("+62 812-3456");
    const QString token = owner(phone);

    const OtpRequestResult otp = await(session->requestPhoneOtp(token));
    auto request = last("/v1/auth/phone/otp");
    // The call has nothing to send, yet a "{}" goes out, and without a content type. The account
    // is known from the bearer token alone.
    EXPECT_EQ(request.body, "{}");
    EXPECT_FALSE(request.hasHeader("content-type"));
    EXPECT_EQ(request.header("authorization"), "Bearer " + token.toStdString());
    EXPECT_EQ(otp.method, "code");
    ASSERT_TRUE(otp.code);

    // One code is followed through its states: pending until the server confirms it, confirmed
    // until the phone is verified with it, then consumed. An unknown code reads as invalid and is
    // not an error.
    EXPECT_EQ(await(session->otpStatus(*otp.code, phone)), "pending");
    request = last("/v1/auth/otp/status");
    // The plus has to go out as %2B, since a bare plus in a query is widely read as a space; the
    // space itself becomes %20 and the hyphen stays. The phone leads the query although the call
    // takes the code first.
    EXPECT_EQ(request.target, "/v1/auth/otp/status?phone=%2B62%20812-3456&code=" + otp.code->toStdString());
    EXPECT_FALSE(request.hasHeader("authorization"));
    EXPECT_EQ(await(session->otpStatus("999999", phone)), "invalid");

    server.confirmOtp(*otp.code);
    EXPECT_EQ(await(session->otpStatus(*otp.code, phone)), "confirmed");

    const AuthUser user = await(session->verifyPhone(*otp.code, token));
    EXPECT_EQ(last("/v1/auth/phone/verify").body, R"({"code":")" + otp.code->toStdString() + R"("})");
    EXPECT_TRUE(user.phoneVerifiedAt);
    EXPECT_EQ(await(session->otpStatus(*otp.code, phone)), "consumed");
}

TEST_F(SessionApiTest, OtpRepliesWithMissingFields)
{
    // A reply without a status is read as "invalid" and does not fail the call.
    server.scriptNext(ScriptedReply { 200, "application/json", "{}", "/v1/auth/otp/status" });
    EXPECT_EQ(await(session->otpStatus("1", "2")), "invalid");

    // The number 62811 arrives unquoted and is kept as the text "62811". What the reply lacks
    // stays unset, so a caller must not count on a code being there.
    server.scriptNext(ScriptedReply { 200, "application/json",
        R"({"method":"inbound","waLink":"https://wa.me/62811","waNumber":62811,"waMessage":"VERIFY 1"})",
        "/v1/auth/phone/otp" });
    const OtpRequestResult inbound = await(session->requestPhoneOtp("t"));
    EXPECT_EQ(inbound, (OtpRequestResult { "inbound", std::nullopt, QString("https://wa.me/62811"), QString("62811"),
                           QString("VERIFY 1"), std::nullopt }));

    // With no method in the reply the result falls back to "code".
    server.scriptNext(ScriptedReply { 200, "application/json", "{}", "/v1/auth/phone/otp" });
    EXPECT_EQ(await(session->requestPhoneOtp("t")).method, "code");
}

TEST_F(SessionApiTest, CreateStoreSendsOnlyTheGivenFields)
{
    const QString token = owner();
    const UpgradeResult created = await(session->createStore("Warung Sari", "fnb", "IDR", token));
    EXPECT_EQ(last("/v1/stores").body, R"({"name":"Warung Sari","businessMode":"fnb","currency":"IDR"})");
    EXPECT_TRUE(created.storeId.startsWith("st_"));

    // The three optional texts follow the currency in the body. When they are not given, as in the
    // first call, their fields are left out altogether and not sent as null or empty.
    await(session->createStore("Toko Dua", "retail", "IDR", token, QString("Jl. Mawar"), QString("0813"), QString("Salam")));
    EXPECT_EQ(last("/v1/stores").body,
        R"({"name":"Toko Dua","businessMode":"retail","currency":"IDR","address":"Jl. Mawar","phone":"0813","footer":"Salam"})");

    const std::vector<AccountStore> stores = await(session->accountStores(token));
    // Fatal, because both elements are read by index below.
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0], (AccountStore { created.storeId, "Warung Sari", "owner", "fnb", "IDR" }));
    EXPECT_EQ(stores[1].name, "Toko Dua");
    EXPECT_EQ(last("/v1/account/stores").header("authorization"), "Bearer " + token.toStdString());
}

TEST_F(SessionApiTest, CreateStoreReplyWithIncompleteUsageIsUnreadable)
{
    // The store id is there, but the usage object lacks "staff", and that alone makes the reply
    // unreadable.
    server.scriptNext(ScriptedReply { 201, "application/json", R"({"storeId":"st_9","usage":{"tills":1}})", "/v1/stores" });
    const SyncException unreadable = failureOf<SyncException>(session->createStore("A", "retail", "IDR", "t"));
    EXPECT_EQ(unreadable.code(), "invalid_response");
    EXPECT_EQ(unreadable.message(), "Server mengirim respons yang tidak dikenal.");
    // The reply was a 201, yet the error carries no status: an unset status marks an answer that
    // could not be read, as opposed to one in which the server refused.
    EXPECT_EQ(unreadable.status(), std::nullopt);

    // Leaving usage out altogether is accepted; it is a present but incomplete object that fails.
    server.scriptNext(ScriptedReply { 201, "application/json", R"({"storeId":"st_9"})", "/v1/stores" });
    EXPECT_EQ(await(session->createStore("A", "retail", "IDR", "t")).storeId, "st_9");
}

TEST_F(SessionApiTest, JoinListRenameRevokeAndReleaseTills)
{
    const QString token = owner();
    const QString storeId = await(session->createStore("Warung Sari", "fnb", "IDR", token)).storeId;

    const TillJoinResult front = await(session->joinTill(storeId, "ref-front", "Kasir Depan", token));
    // The trailing slash leaves out the store creation just before, so a join that sent nothing
    // cannot pass by matching that request.
    auto request = last("/v1/stores/");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/v1/stores/" + storeId.toStdString() + "/tills");
    EXPECT_EQ(request.body, R"({"tillRef":"ref-front","name":"Kasir Depan"})");
    EXPECT_EQ(front.storeId, storeId);
    EXPECT_EQ(front.storeName, "Warung Sari");
    EXPECT_EQ(front.businessMode, "fnb");
    EXPECT_EQ(front.currency, "IDR");
    EXPECT_EQ(front.epoch, server.storeEpoch(storeId));
    // The counts are tills, then staff.
    EXPECT_EQ(front.usage, (WireUsage { 1, 0 }));
    EXPECT_FALSE(front.tillToken.isEmpty());

    const TillJoinResult back = await(session->joinTill(storeId, "ref-back", "Kasir Belakang", token));
    EXPECT_EQ(back.usage.tills, 2);

    TillListResult list = await(session->tills(storeId, token));
    ASSERT_EQ(list.tills.size(), 2u);
    // Both tills are active, so their order hangs on last-seen values that the test does not set.
    // The id is therefore looked up by name and not by position.
    const QString backId = list.tills[0].name == "Kasir Belakang" ? list.tills[0].id : list.tills[1].id;

    await(session->renameTill(storeId, backId, "Kasir Dapur", token));
    request = last("/v1/stores/");
    EXPECT_EQ(request.method, "PATCH");
    EXPECT_EQ(request.target, "/v1/stores/" + storeId.toStdString() + "/tills/" + backId.toStdString());
    EXPECT_EQ(request.body, R"({"name":"Kasir Dapur"})");

    await(session->revokeTill(storeId, backId, token));
    request = last("/v1/stores/");
    EXPECT_EQ(request.method, "DELETE");
    EXPECT_EQ(request.body, "");

    // A revoked till stays in the list under its new name. Positions can be relied on now, because
    // an active till goes before a revoked one whatever their last-seen times are.
    list = await(session->tills(storeId, token));
    ASSERT_EQ(list.tills.size(), 2u);
    EXPECT_EQ(list.tills[0].name, "Kasir Depan");
    EXPECT_EQ(list.tills[1].name, "Kasir Dapur");
    EXPECT_TRUE(list.tills[1].revokedAt);

    // The till signs off with its own token, not the owner's, so the call needs neither a store id
    // nor a till id.
    await(session->releaseTill(front.tillToken));
    request = last("/v1/tills/me");
    EXPECT_EQ(request.method, "DELETE");
    EXPECT_EQ(request.header("authorization"), "Bearer " + front.tillToken.toStdString());
    // The first release ended the token, so using it again is refused with a 401.
    const SyncException revoked = failureOf<SyncException>(session->releaseTill(front.tillToken));
    EXPECT_EQ(revoked.code(), "till_revoked");
    EXPECT_EQ(revoked.status(), 401);
}

TEST_F(SessionApiTest, JoinReplyDefaultsAndRequiredUsage)
{
    // The count 1.0 is taken as 1 and the epoch 3 becomes the text "3". The absent store name
    // turns into an empty text and the absent currency into IDR. The till id is left out of the
    // expected value too, so it must be unset.
    server.scriptNext(ScriptedReply { 201, "application/json",
        R"({"storeId":"st_1","businessMode":"retail","epoch":3,"usage":{"tills":1.0,"staff":0},"tillToken":"tt"})",
        "/v1/stores/" });
    const TillJoinResult joined = await(session->joinTill("st_1", "r", "n", "t"));
    EXPECT_EQ(joined, (TillJoinResult { "st_1", "", "retail", "IDR", "3", WireUsage { 1, 0 }, "tt" }));

    // Unlike the reply to a store creation, a join reply has to carry usage.
    server.scriptNext(ScriptedReply { 201, "application/json",
        R"({"storeId":"st_1","epoch":"e","tillToken":"tt"})", "/v1/stores/" });
    EXPECT_EQ(failureOf<SyncException>(session->joinTill("st_1", "r", "n", "t")).code(), "invalid_response");
}

TEST_F(SessionApiTest, IdsInPathsAreEncodedAndUnknownStoresFail)
{
    const QString token = owner();
    // The slashes and the question mark are escaped and the dots stay, so "st/../x?y" remains one
    // path segment, "st%2F..%2Fx%3Fy". Left raw, the id could lead to another path, and what
    // follows the question mark would become a query.
    const SyncException missing = failureOf<SyncException>(session->tills("st/../x?y", token));
    EXPECT_EQ(last("/v1/stores").target, "/v1/stores/st%2F..%2Fx%3Fy/tills");
    EXPECT_EQ(missing.code(), "not_found");
    EXPECT_EQ(missing.status(), 404);
}

TEST_F(SessionApiTest, ServerFailuresPassThroughUnchanged)
{
    // The armed failure is used up by the first call. The second call reaches the server's own
    // token check and gets a different code.
    server.failNext(500, "/v1/auth/me");
    const SyncException failure = failureOf<SyncException>(session->account("t"));
    EXPECT_EQ(failure.code(), "server_error");
    EXPECT_EQ(failure.status(), 500);
    EXPECT_EQ(failureOf<SyncException>(session->account("not-a-token")).code(), "unauthorized");
}

// Each call of the session API, run to its end against any reply.
struct SessionCall {
    // Printed with a failed check, to tell the rounds of a loop apart.
    const char* name;
    // The path on which a fault is armed. It has to fit the request that run sends, or the fault
    // would not meet the call.
    std::string path;
    // Waits for the result and drops it, so calls with different result types fit one table; just
    // the thrown error matters.
    std::function<void(SessionApi&)> run;
};

// The order is part of the contract: RepliesWithoutTheirRequiredTextsAreUnreadable picks entries
// by index. Add a new call at the end, or adjust the indices there.
std::vector<SessionCall> everySessionCall()
{
    return {
        { "account", "/v1/auth/me", [](SessionApi& s) { await(s.account("t")); } },
        { "login", "/v1/auth/login", [](SessionApi& s) { await(s.login("a@b.id", "rahasia123")); } },
        { "register", "/v1/auth/register", [](SessionApi& s) { await(s.registerAccount("a@b.id", "rahasia123", "0812")); } },
        { "verifyEmail", "/v1/auth/verify-email", [](SessionApi& s) { await(s.verifyEmail("123456", "a@b.id")); } },
        { "requestPasswordReset", "/v1/auth/password/reset-request",
            [](SessionApi& s) { await(s.requestPasswordReset("a@b.id")); } },
        { "resetPassword", "/v1/auth/password/reset",
            [](SessionApi& s) { await(s.resetPassword("123456", "a@b.id", "baru12345")); } },
        { "requestPhoneOtp", "/v1/auth/phone/otp", [](SessionApi& s) { await(s.requestPhoneOtp("t")); } },
        { "otpStatus", "/v1/auth/otp/status", [](SessionApi& s) { await(s.otpStatus("123456", "0812")); } },
        { "verifyPhone", "/v1/auth/phone/verify", [](SessionApi& s) { await(s.verifyPhone("123456", "t")); } },
        { "accountStores", "/v1/account/stores", [](SessionApi& s) { await(s.accountStores("t")); } },
        { "createStore", "/v1/stores", [](SessionApi& s) { await(s.createStore("A", "retail", "IDR", "t")); } },
        { "joinTill", "/v1/stores/st_1/tills", [](SessionApi& s) { await(s.joinTill("st_1", "ref", "Kasir", "t")); } },
        { "tills", "/v1/stores/st_1/tills", [](SessionApi& s) { await(s.tills("st_1", "t")); } },
        { "renameTill", "/v1/stores/st_1/tills/tl_1",
            [](SessionApi& s) { await(s.renameTill("st_1", "tl_1", "Kasir Dapur", "t")); } },
        { "revokeTill", "/v1/stores/st_1/tills/tl_1", [](SessionApi& s) { await(s.revokeTill("st_1", "tl_1", "t")); } },
        { "releaseTill", "/v1/tills/me", [](SessionApi& s) { await(s.releaseTill("tt")); } },
    };
}

// Serves calls that wait inside themselves and so leave no future to hand to failureOf. It returns
// a copy of the SyncException. A call that ends normally raises a runtime_error, which fails the
// test, and exceptions of other types pass through.
SyncException failureOfCall(const std::function<void()>& run)
{
    try {
        run();
    } catch (const SyncException& error) {
        return error;
    }
    throw std::runtime_error("the call did not fail with a SyncException");
}

// A captive portal or a broken server answering success with nothing usable
// gives no login with the token "null", no empty store list and no rename,
// revoke, release or password reset that "succeeded".
TEST_F(SessionApiTest, EveryCallFailsOnASuccessWithoutTheBodyItNeeds)
{
    struct Fault {
        const char* name;
        // A function, because the faults are armed through different server methods: failNext,
        // scriptNext and answerNext.
        std::function<void(CloudTestServer&, const std::string&)> arm;
        QString code;
        // Set when the server's own error came through, unset when the reply could not be read.
        std::optional<int> status;
    };
    // Just the first fault keeps its status. The 502 brings an HTML page in place of a readable
    // error, so it counts as invalid_response, the same as the unusable successes. The empty 204
    // is refused as well, even for calls that have no value to return, such as a rename.
    const Fault faults[] = {
        { "serverError", [](CloudTestServer& s, const std::string& p) { s.failNext(500, p); }, "server_error", 500 },
        { "badGateway",
            [](CloudTestServer& s, const std::string& p) {
                s.scriptNext(ScriptedReply { 502, "text/html", "<html>Bad gateway</html>", p });
            },
            "invalid_response", std::nullopt },
        { "empty200", [](CloudTestServer& s, const std::string& p) { s.answerNext(OddReply::emptyBody, p); },
            "invalid_response", std::nullopt },
        { "empty204", [](CloudTestServer& s, const std::string& p) { s.answerNext(OddReply::emptyBody, p, 204); },
            "invalid_response", std::nullopt },
        { "array", [](CloudTestServer& s, const std::string& p) { s.answerNext(OddReply::emptyArray, p); },
            "invalid_response", std::nullopt },
        { "null", [](CloudTestServer& s, const std::string& p) { s.answerNext(OddReply::jsonNull, p); },
            "invalid_response", std::nullopt },
        { "portalPage", [](CloudTestServer& s, const std::string& p) { s.answerNext(OddReply::htmlPage, p); },
            "invalid_response", std::nullopt },
    };
    // With 16 calls and 7 faults this makes 112 rounds on one session, so a failed call must also
    // leave the client fit for the next one.
    for (const SessionCall& call : everySessionCall()) {
        for (const Fault& fault : faults) {
            // Armed anew in each round, and before the call, since one fault answers one request.
            fault.arm(server, call.path);
            const SyncException error = failureOfCall([&] { call.run(*session); });
            EXPECT_EQ(error.code(), fault.code) << call.name << " " << fault.name;
            EXPECT_EQ(error.status(), fault.status) << call.name << " " << fault.name;
        }
    }
}

// Results that carry what a till works with (a token, a store id, a till id)
// must carry it as text.
TEST_F(SessionApiTest, RepliesWithoutTheirRequiredTextsAreUnreadable)
{
    // A complete usage part, so that in the bodies that include it the id or token is the one
    // thing that can make the reply unreadable.
    const std::string usage = R"("usage":{"tills":1,"staff":0})";
    // The indices stand for login (1), verifyEmail (3), createStore (10), joinTill (11),
    // accountStores (9) and tills (12). A required text that is absent, null, empty, a number, a
    // boolean or an object is refused and not converted. In a list one bad record fails the whole
    // reply: till tl_1 is complete, but the second till has no id.
    const std::pair<SessionCall, std::vector<std::string>> cases[] = {
        { everySessionCall()[1], { "{}", R"({"token":null})", R"({"token":42})", R"({"token":""})",
                                      R"({"user":{"email":"a@b.id"}})" } },
        { everySessionCall()[3], { R"({"token":{"v":"x"}})" } },
        { everySessionCall()[10], { "{}", R"({"storeId":77})", R"({"storeId":null,)" + usage + "}" } },
        { everySessionCall()[11],
            { R"({"storeId":"st_1","businessMode":"retail","epoch":"e",)" + usage + "}",
                R"({"businessMode":"retail","epoch":"e","tillToken":"tt",)" + usage + "}",
                R"({"storeId":"st_1","businessMode":"retail","epoch":"e","tillToken":true,)" + usage + "}" } },
        { everySessionCall()[9], { R"({"stores":[{"name":"Warung","role":"owner","businessMode":"fnb"}]})" } },
        { everySessionCall()[12], { R"({"tills":[{"id":"tl_1","name":"A"},{"name":"B"}]})" } },
    };
    for (const auto& [call, bodies] : cases) {
        for (const std::string& body : bodies) {
            // The status is 200 throughout, so the content of the body alone can cause the
            // failure.
            server.scriptNext(ScriptedReply { 200, "application/json", body, call.path });
            const SyncException error = failureOfCall([&] { call.run(*session); });
            EXPECT_EQ(error.code(), "invalid_response") << call.name << " " << body;
            EXPECT_EQ(error.status(), std::nullopt) << call.name << " " << body;
        }
    }
}

TEST_F(SessionApiTest, CloseCutsTheClientOff)
{
    // The server is still running, so the network error comes from the closed client itself.
    session->close();
    EXPECT_EQ(failureOf<SyncException>(session->login("a@b.id", "x")).code(), "network");
}

} // namespace
} // namespace varnoq
