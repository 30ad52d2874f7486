/*
 * Drives ApiClient over real HTTP against a scripted server on this machine and checks both
 * directions: what a call puts on the wire, and which result or SyncException its future gives for
 * a reply. A test first queues what the server is to answer for /v1/x, then makes the call and
 * waits for its future, and may read back the recorded request. Two tables cover the decoding of
 * bodies and the mapping of failures for get(); a list of calls then puts the JSON and raw
 * transfers through the same bad replies.
 */
#include "data/api/ApiClient.h"

#include "CloudTestServer.h"
#include "core/SyncException.h"
#include "data/api/tests/AwaitFuture.h"
#include "data/api/tests/TestImages.h"

#include <QTcpServer>
#include <functional>
#include "data/api/tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace varnoq {
namespace {

using Json = nlohmann::ordered_json;
using test::await;
using test::failureOf;

class ApiClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.start();
        // The client checks and copies its base address in the constructor, so the server has to
        // be started before it is asked for one.
        api = std::make_unique<ApiClient>(server.baseUrl());
    }

    // Queues the answer to one request, so a test that makes several calls scripts each of them
    // just before the call. The fixed path also has to serve longer targets, as tests go on to
    // request /v1/x?a=1 and /v1/x/k.
    void script(int status, std::string contentType, std::string body)
    {
        server.scriptNext(ScriptedReply { status, std::move(contentType), std::move(body), "/v1/x" });
    }

    CloudTestServer server;
    // Declared after the server and so destroyed before it: the client's destructor aborts
    // whatever is still in flight while the server still exists.
    std::unique_ptr<ApiClient> api;
};

TEST_F(ApiClientTest, GetSendsAcceptAndBearerButNoContentType)
{
    script(200, "application/json", R"({"ok":true})");
    // The query is part of the path argument and goes out unchanged. Since get() passes no body,
    // request() adds no content-type header.
    const Json reply = await(api->get("/v1/x?a=1", QStringLiteral("tok-1")));
    EXPECT_EQ(reply, Json({ { "ok", true } }));

    const auto request = server.lastRequest("/v1/x");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->target, "/v1/x?a=1");
    EXPECT_EQ(request->header("accept"), "application/json");
    EXPECT_EQ(request->header("authorization"), "Bearer tok-1");
    EXPECT_FALSE(request->hasHeader("content-type"));
    EXPECT_EQ(request->body, "");
}

TEST_F(ApiClientTest, PostSendsTheBodyAsCompactJsonWithItsContentType)
{
    script(200, "application/json", "{}");
    // Json is nlohmann's ordered_json, which dumps keys in the order they were inserted: "name"
    // before "n". The exact text compared below depends on that, as the sorted map of plain
    // nlohmann::json would put "n" first.
    Json body = Json::object();
    body["name"] = "Warung Sari";
    body["n"] = 3;
    await(api->post("/v1/x", body));

    const auto request = server.lastRequest("/v1/x");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->body, R"({"name":"Warung Sari","n":3})");
    EXPECT_EQ(request->header("content-type"), "application/json");
    EXPECT_FALSE(request->hasHeader("authorization"));
}

// The payload and the header are decided separately in request(): the method alone makes "{}" the
// payload, while content-type is added only when the caller passed a body. Both verbs go through
// sendCustomRequest, so that Qt adds no type either.
TEST_F(ApiClientTest, PostAndPatchWithoutBodySendEmptyObjectWithoutContentType)
{
    for (const char* method : { "POST", "PATCH" }) {
        script(200, "application/json", "{}");
        await(api->request(QString::fromLatin1(method), "/v1/x"));
        const auto request = server.lastRequest("/v1/x");
        ASSERT_TRUE(request) << method;
        EXPECT_EQ(request->method, method);
        EXPECT_EQ(request->body, "{}") << method;
        EXPECT_FALSE(request->hasHeader("content-type")) << method;
    }
}

TEST_F(ApiClientTest, DeleteNeverSendsABody)
{
    script(200, "application/json", "{}");
    // A body is passed on purpose. For a method other than POST and PATCH, request() hands send()
    // a null body pointer, so this object never leaves the client.
    await(api->request("DELETE", "/v1/x", Json { { "ignored", true } }, QStringLiteral("t")));
    const auto request = server.lastRequest("/v1/x");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "DELETE");
    EXPECT_EQ(request->body, "");
}

// The method is checked before a promise exists, so the exception comes straight from the call and
// not through a future. The comparison is case-sensitive, which is why "get" fails, and PUT is
// sent only by putBytes(). Nothing is scripted because no request goes out.
TEST_F(ApiClientTest, UnknownMethodIsAProgrammingError)
{
    EXPECT_THROW(api->request("PUT", "/v1/x"), std::invalid_argument);
    EXPECT_THROW(api->request("get", "/v1/x"), std::invalid_argument);
}

TEST_F(ApiClientTest, TrailingSlashesOfTheBaseAddressAreDropped)
{
    // The address and the path are simply joined, and the path brings its own slash. With the
    // three slashes kept, the server would see the target ////v1/x.
    ApiClient slashed(server.baseUrl() + "///");
    EXPECT_EQ(slashed.baseUrl(), server.baseUrl());
    script(200, "application/json", "{}");
    await(slashed.get("/v1/x"));
    EXPECT_EQ(server.lastRequest("/v1/x")->target, "/v1/x");
}

// Only the constructor is exercised: it checks the address without connecting, so these hosts are
// never contacted.
TEST(ApiClientBaseAddress, OnlyHttpsLeavesTheMachine)
{
    EXPECT_NO_THROW(ApiClient("https://api.example.id"));
    EXPECT_NO_THROW(ApiClient("http://127.0.0.1:8080"));
    EXPECT_NO_THROW(ApiClient("http://localhost:8080/"));
    // QUrl::host() gives an IPv6 host without its brackets, so QHostAddress can parse "::1" and
    // see that it is loopback.
    EXPECT_NO_THROW(ApiClient("http://[::1]:8080"));
    EXPECT_THROW(ApiClient("http://api.example.id"), std::invalid_argument);
    // A private network address is still another machine, so plain http is refused for it.
    EXPECT_THROW(ApiClient("http://10.0.0.5"), std::invalid_argument);
    // A loopback host is not enough by itself: the exception to https is for the http scheme
    // alone.
    EXPECT_THROW(ApiClient("ftp://127.0.0.1"), std::invalid_argument);
    EXPECT_THROW(ApiClient("not a url"), std::invalid_argument);
}

TEST(ApiClientBaseAddress, DefaultsToTheBuildSetting)
{
    // The expected value is trimmed the way the client trims it, so the test holds whether or not
    // the build setting ends in a slash. The default constructor goes through the same address
    // check, so a setting of plain http to another machine would throw here.
    QString configured = QStringLiteral(VARNOQ_API_BASE_URL);
    while (configured.endsWith('/'))
        configured.chop(1);
    EXPECT_EQ(ApiClient().baseUrl(), configured);
}

struct DecodeCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // characters GoogleTest allows there: letters, digits and underscores.
    const char* name;
    int status;
    std::string contentType;
    std::string body;
    Json expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as a dump of its bytes.
void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ApiClientDecodeTest : public ApiClientTest, public ::testing::WithParamInterface<DecodeCase> { };

TEST_P(ApiClientDecodeTest, ReadsTheReplyBody)
{
    const DecodeCase& c = GetParam();
    script(c.status, c.contentType, c.body);
    EXPECT_EQ(await(api->get("/v1/x")), c.expected);
}

// The content type chooses the character set, not whether the body is parsed: text/plain holding
// JSON is still a result. The letter é is the bytes C3 A9 in UTF-8 and the single byte E9 in
// Latin-1. So C3 A9 under a bare text/plain reads as two characters, U+00C3 and U+00A9, while the
// quoted utf-8 charset turns the same bytes into one. JSON without a charset is read as UTF-8, but
// a named charset overrides that.
INSTANTIATE_TEST_SUITE_P(Bodies, ApiClientDecodeTest,
    ::testing::Values(DecodeCase { "emptyObject", 200, "application/json", "{}", Json::object() },
        DecodeCase { "jsonIsUtf8", 200, "application/json", "{\"n\":\"caf\xC3\xA9\"}", Json { { "n", "caf\u00e9" } } },
        DecodeCase { "textIsLatin1", 200, "text/plain", "{\"n\":\"caf\xE9\"}", Json { { "n", "caf\u00e9" } } },
        DecodeCase { "textUtf8BytesReadAsLatin1", 200, "text/plain", "{\"n\":\"\xC3\xA9\"}",
            Json { { "n", "\u00c3\u00a9" } } },
        DecodeCase { "namedCharset", 200, "application/json; charset=iso-8859-1", "{\"n\":\"\xE9\"}",
            Json { { "n", "\u00e9" } } },
        DecodeCase { "textWithUtf8Charset", 200, "text/plain; charset=\"utf-8\"", "{\"n\":\"\xC3\xA9\"}",
            Json { { "n", "\u00e9" } } },
        DecodeCase { "acceptedIsSuccess", 202, "application/json", "{\"a\":1}", Json { { "a", 1 } } }),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    int status;
    std::string contentType;
    std::string body;
    QString code;
    QString message;
    // Set only when the server's status decided the failure. An "invalid_response" is built
    // without a status, whatever the reply carried.
    std::optional<int> expectedStatus;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class ApiClientFailureTest : public ApiClientTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(ApiClientFailureTest, MapsTheReplyToOneSyncException)
{
    const FailureCase& c = GetParam();
    script(c.status, c.contentType, c.body);
    const SyncException error = failureOf<SyncException>(api->get("/v1/x"));
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.status(), c.expectedStatus);
}

// Must equal the text of WireFormatException::unreadableReply(), which invalidResponse() puts into
// its exception.
const QString unknownReply = QStringLiteral("Server mengirim respons yang tidak dikenal.");

// The order in objectOf() explains the table: parse the body, check the status, then require an
// object. So html502 fails while parsing and loses its 502, whereas empty503 has no body to parse
// and reaches the status check, which falls back to "server_error" and "Server 503". Scalars in
// the error object are turned into text, 42 into "42", and a null message counts as absent. The
// array on 500 reports its status, but the same kind of body on 200 passes the status check and
// fails only as a non-object.
INSTANTIATE_TEST_SUITE_P(Replies, ApiClientFailureTest,
    ::testing::Values(FailureCase { "empty503", 503, "", "", "server_error", "Server 503", 503 },
        FailureCase { "html502", 502, "text/html", "<html><body>Bad gateway</body></html>", "invalid_response",
            unknownReply, std::nullopt },
        FailureCase { "notJsonOn200", 200, "application/json", "{oops", "invalid_response", unknownReply,
            std::nullopt },
        FailureCase { "numericCode", 400, "application/json", R"({"error":{"code":42}})", "42", "Server 400", 400 },
        FailureCase { "booleanCode", 422, "application/json", R"({"error":{"code":true,"message":null}})", "true",
            "Server 422", 422 },
        FailureCase { "errorIsText", 400, "application/json", R"({"error":"nope"})", "server_error", "Server 400",
            400 },
        FailureCase { "serverCodeAndMessage", 401, "application/json",
            R"({"error":{"code":"till_revoked","message":"Kasir dilepas."}})", "till_revoked", "Kasir dilepas.",
            401 },
        FailureCase { "numericMessage", 409, "application/json", R"({"error":{"code":"conflict","message":5}})",
            "conflict", "5", 409 },
        FailureCase { "arrayBodyError", 500, "application/json", "[]", "server_error", "Server 500", 500 },
        // Success is 2xx only, and its body must be a JSON object.
        FailureCase { "emptyOn200", 200, "", "", "invalid_response", unknownReply, std::nullopt },
        FailureCase { "noContent", 204, "application/json", "", "invalid_response", unknownReply, std::nullopt },
        FailureCase { "arrayOn200", 200, "application/json", "[1,2]", "invalid_response", unknownReply,
            std::nullopt },
        FailureCase { "numberOn200", 200, "application/json", "7", "invalid_response", unknownReply, std::nullopt },
        FailureCase { "nullOn200", 200, "application/json", "null", "invalid_response", unknownReply,
            std::nullopt },
        FailureCase { "textOn200", 200, "application/json", R"("ok")", "invalid_response", unknownReply,
            std::nullopt },
        FailureCase { "htmlOn200", 200, "text/html", "<html><body>Masuk WiFi</body></html>", "invalid_response",
            unknownReply, std::nullopt },
        FailureCase { "multipleChoices", 300, "", "", "server_error", "Server 300", 300 },
        FailureCase { "objectOn300", 300, "application/json", R"({"ok":true})", "server_error", "Server 300", 300 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApiClientTest, ARefusedConnectionIsANetworkFailure)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Listening without a port number lets the system pick a free one. It must be read before
    // close(), after which serverPort() gives 0; the closed port then has no listener, so the
    // connection is refused.
    const quint16 port = probe.serverPort();
    probe.close();

    ApiClient closedPort(QStringLiteral("http://127.0.0.1:%1").arg(port));
    const SyncException error = failureOf<SyncException>(closedPort.get("/v1/x"));
    EXPECT_EQ(error.code(), "network");
    EXPECT_EQ(error.message(), "Tidak bisa terhubung ke server. Periksa koneksi internet.");
    EXPECT_EQ(error.status(), std::nullopt);
}

TEST_F(ApiClientTest, AStallingServerIsATimeout)
{
    server.delayNext(5s, "/v1/x");
    QElapsedTimer clock;
    clock.start();
    // The limit given here overrides the client's request timeout. When it expires the reply is
    // aborted, and Qt reports an abort with an error that also counts as a transport failure, so
    // the finished handler has to test its time-out flag first to answer "timeout" and not
    // "network".
    const SyncException error = failureOf<SyncException>(api->get("/v1/x", std::nullopt, 300ms));
    EXPECT_EQ(error.code(), "timeout");
    EXPECT_EQ(error.message(), "Server tidak merespons. Coba lagi sebentar.");
    EXPECT_EQ(error.status(), std::nullopt);
    // Well above the 300 ms limit but below the server's 5 s delay, so passing shows that the
    // timer ended the call and not a late reply.
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST_F(ApiClientTest, CloseCutsOffRequestsInFlightAndRefusesNewOnes)
{
    server.delayNext(5s, "/v1/x");
    QFuture<Json> inFlight = api->get("/v1/x");
    // Fires from the event loop that runs while the future is awaited, when the request is already
    // under way. The abort is not marked as a time-out, so the call fails with "network".
    QTimer::singleShot(100ms, api.get(), [this] { api->close(); });
    EXPECT_EQ(failureOf<SyncException>(inFlight).code(), "network");
    // Once closed, send() reports the failure at once without creating a request, so the server
    // needs no script for this call.
    EXPECT_EQ(failureOf<SyncException>(api->get("/v1/x")).code(), "network");
}

TEST_F(ApiClientTest, GetBytesReturnsTheRawBody)
{
    // It has to be a real picture, because getBytes() has Qt read the image header before it
    // accepts the body. The bytes are then returned as they came, not re-encoded.
    const QByteArray png = test::smallPng();
    script(200, "image/png", png.toStdString());
    const QByteArray bytes = await(api->getBytes("/v1/x/key", QStringLiteral("till-t")));
    EXPECT_EQ(bytes, png);
    const auto request = server.lastRequest("/v1/x");
    EXPECT_EQ(request->header("accept"), "image/*");
    EXPECT_EQ(request->header("authorization"), "Bearer till-t");
    EXPECT_FALSE(request->hasHeader("content-type"));
}

TEST_F(ApiClientTest, PutBytesSendsTheBytesWithTheirType)
{
    script(200, "application/json", R"({"key":"k"})");
    // The length is given because the third byte is zero: built from the bare literal, the array
    // would stop there and hold only two bytes.
    const QByteArray bytes("\x01\x02\x00\x03", 4);
    await(api->putBytes("/v1/x/k", bytes, QStringLiteral("image/webp"), QStringLiteral("till-t")));
    auto request = server.lastRequest("/v1/x");
    EXPECT_EQ(request->method, "PUT");
    EXPECT_EQ(QByteArray::fromStdString(request->body), bytes);
    EXPECT_EQ(request->header("content-type"), "image/webp");
    EXPECT_EQ(request->header("accept"), "application/octet-stream");
    EXPECT_EQ(request->header("authorization"), "Bearer till-t");

    script(201, "application/json", R"({"key":"k"})");
    // An empty upload still needs the reply to name its key, "k", the last segment of the path.
    // With no type given, putBytes() adds no content-type header.
    await(api->putBytes("/v1/x/k", QByteArray(), std::nullopt, QStringLiteral("till-t")));
    request = server.lastRequest("/v1/x");
    EXPECT_EQ(request->body, "");
    EXPECT_FALSE(request->hasHeader("content-type"));
}

TEST_F(ApiClientTest, RawTransfersMapFailuresLikeJsonRequests)
{
    script(404, "application/json", R"({"error":{"code":"not_found","message":"Tidak ada."}})");
    SyncException error = failureOf<SyncException>(api->getBytes("/v1/x/k", "t"));
    EXPECT_EQ(error.code(), "not_found");
    EXPECT_EQ(error.status(), 404);

    // A raw transfer parses an error body before it looks at the status, as JSON requests do, so a
    // page that is not JSON hides the 502.
    script(502, "text/html", "<html></html>");
    error = failureOf<SyncException>(api->putBytes("/v1/x/k", "ab", std::nullopt, "t"));
    EXPECT_EQ(error.code(), "invalid_response");
    EXPECT_EQ(error.status(), std::nullopt);

    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    ApiClient closedPort(QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_EQ(failureOf<SyncException>(closedPort.getBytes("/v1/x/k", "t")).code(), "network");
}

// Runs one call to its end; the SyncException it fails with.
SyncException failureOfCall(const std::function<void()>& run)
{
    try {
        run();
    } catch (const SyncException& error) {
        return error;
    }
    // Reached when the call succeeds, so that a missing failure breaks the test. Exceptions of
    // other types are not caught above and break it too.
    throw std::runtime_error("the call did not fail with a SyncException");
}

struct ClientCall {
    const char* name;
    // Awaits the call inside the function, which hides that the futures carry different types:
    // Json, bytes or nothing.
    std::function<void(ApiClient&)> run;
};

// The two tests below run over this list, so a new kind of request is covered by them only once it
// is added here. The paths must stay under /v1/x, where those tests queue their replies.
std::vector<ClientCall> everyClientCall()
{
    return {
        { "get", [](ApiClient& api) { await(api.get("/v1/x")); } },
        { "post", [](ApiClient& api) { await(api.post("/v1/x", Json { { "a", 1 } }, QStringLiteral("t"))); } },
        { "patch", [](ApiClient& api) { await(api.request("PATCH", "/v1/x", Json { { "a", 1 } })); } },
        { "delete", [](ApiClient& api) { await(api.request("DELETE", "/v1/x", std::nullopt, QStringLiteral("t"))); } },
        { "getBytes", [](ApiClient& api) { await(api.getBytes("/v1/x/k", "t")); } },
        { "putBytes",
            [](ApiClient& api) { await(api.putBytes("/v1/x/k", test::smallPng(), QStringLiteral("image/png"), "t")); } },
    };
}

// A captive portal, a proxy or a half-built server answering "success" with
// nothing usable must never read as a call that went through.
TEST_F(ApiClientTest, EveryCallRefusesASuccessWithoutTheBodyItNeeds)
{
    struct Odd {
        const char* name;
        OddReply reply;
        int status;
    };
    // None of these is a JSON object, which the JSON calls and the upload need, nor an image,
    // which the download needs. The array and null do parse as JSON, so it is the final object
    // check that refuses them.
    const Odd odds[] = {
        { "empty200", OddReply::emptyBody, 200 },
        { "empty204", OddReply::emptyBody, 204 },
        { "array", OddReply::emptyArray, 200 },
        { "null", OddReply::jsonNull, 200 },
        { "portalPage", OddReply::htmlPage, 200 },
    };
    for (const ClientCall& call : everyClientCall()) {
        for (const Odd& odd : odds) {
            // Queued for each pair, as one odd reply answers one request: six calls with five
            // replies make 30 exchanges.
            server.answerNext(odd.reply, "/v1/x", odd.status);
            const SyncException error = failureOfCall([&] { call.run(*api); });
            EXPECT_EQ(error.code(), "invalid_response") << call.name << " " << odd.name;
            EXPECT_EQ(error.message(), unknownReply) << call.name << " " << odd.name;
            EXPECT_EQ(error.status(), std::nullopt) << call.name << " " << odd.name;
        }
    }
}

TEST_F(ApiClientTest, EveryCallReportsTheServersFailuresAndAPortalErrorPage)
{
    for (const ClientCall& call : everyClientCall()) {
        server.failNext(500, "/v1/x");
        SyncException error = failureOfCall([&] { call.run(*api); });
        EXPECT_EQ(error.code(), "server_error") << call.name;
        EXPECT_EQ(error.status(), 500) << call.name;

        // Status 511 is the one HTTP defines for a network that wants a login first. The page
        // fails to parse before the status is considered, so the error carries none.
        server.answerNext(OddReply::htmlPage, "/v1/x", 511);
        error = failureOfCall([&] { call.run(*api); });
        EXPECT_EQ(error.code(), "invalid_response") << call.name;
        EXPECT_EQ(error.status(), std::nullopt) << call.name;
    }
}

TEST_F(ApiClientTest, ADownloadMustBeAnImageQtCanRead)
{
    // Each body is announced as image/png, yet the client decides from the content alone. The bare
    // signature names the format but lacks the header that gives a size. The explicit length of
    // the last body keeps the bytes after its embedded zero.
    const std::pair<const char*, std::string> bodies[] = {
        { "portalPageAsPng", "<html><body>Masuk WiFi</body></html>" },
        { "signatureOnly", std::string("\x89PNG\r\n\x1a\n", 8) },
        { "jsonObject", R"({"key":"k"})" },
        { "randomBytes", std::string("\x01\x02\x00\x03\xff\xfe", 6) },
    };
    for (const auto& [name, body] : bodies) {
        script(200, "image/png", body);
        const SyncException error = failureOf<SyncException>(api->getBytes("/v1/x/k", "t"));
        EXPECT_EQ(error.code(), "invalid_response") << name;
        EXPECT_EQ(error.status(), std::nullopt) << name;
    }
}

TEST_F(ApiClientTest, AnUploadNeedsTheServerToNameTheKeyItStored)
{
    // The key must be a string equal to "k". A number is not converted here, unlike the code of an
    // error object, where 42 becomes "42".
    for (const char* body : { "{}", R"({"ok":true})", R"({"key":"other"})", R"({"key":7})", R"({"key":null})" }) {
        script(200, "application/json", body);
        const SyncException error
            = failureOf<SyncException>(api->putBytes("/v1/x/k", test::smallPng(), std::nullopt, "t"));
        EXPECT_EQ(error.code(), "invalid_response") << body;
    }
    // The key is compared with the path's segment as the server decodes it.
    script(200, "application/json", R"({"key":"a/b c.png"})");
    // The path ends in a%2Fb%20c.png. The client splits at the last slash first and decodes
    // afterwards, giving "a/b c.png"; decoding first would leave only "b c.png" and the keys would
    // differ.
    EXPECT_NO_THROW(await(api->putBytes("/v1/x/" + ApiClient::pathSegment("a/b c.png"), test::smallPng(),
        QStringLiteral("image/png"), "t")));
}

TEST_F(ApiClientTest, ReplyBodiesAreReadUpToALimit)
{
    // A JSON object padded with blanks past the limit, its length announced
    // up front: refused before the body is read.
    server.oversizeNext(OversizeReply { R"({"ok":true})", std::size_t(ApiClient::maxReplyBytes) + 1,
        "application/json", "/v1/x", true });
    // One byte over 64 MiB, 67108865 in all. The client aborts the reply itself, and its size flag
    // is tested before transport errors, so this reads as "invalid_response" and not "network".
    SyncException error = failureOf<SyncException>(api->get("/v1/x"));
    EXPECT_EQ(error.code(), "invalid_response");
    EXPECT_EQ(error.status(), std::nullopt);
    // An error reply is no exception.
    server.oversizeNext(OversizeReply { R"({"error":{"code":"x"}})", std::size_t(ApiClient::maxReplyBytes) + 1,
        "application/json", "/v1/x", true, 500 });
    // The limit is enforced in send(), before any body is parsed, so neither the code "x" nor the
    // status 500 reaches the caller.
    EXPECT_EQ(failureOf<SyncException>(api->get("/v1/x")).code(), "invalid_response");

    // Images: a real picture followed by padding, up to the image limit. The
    // longer one comes in chunks of no announced length, so the bytes
    // received are what is counted.
    const std::string png = test::smallPng().toStdString();
    // Without an announced length Qt reports a total of -1, which never exceeds the limit; the
    // count of received bytes has to trip it.
    server.oversizeNext(
        OversizeReply { png, std::size_t(ApiClient::maxImageBytes) + 1, "image/png", "/v1/x", false });
    EXPECT_EQ(failureOf<SyncException>(api->getBytes("/v1/x/k", "t")).code(), "invalid_response");
    // Exactly 16 MiB is still accepted, since only a size greater than the limit is refused. The
    // padding does no harm because just the image header is inspected, and it is part of the size
    // returned.
    server.oversizeNext(OversizeReply { png, std::size_t(ApiClient::maxImageBytes), "image/png", "/v1/x", true });
    EXPECT_EQ(await(api->getBytes("/v1/x/k", "t")).size(), ApiClient::maxImageBytes);
}

TEST(ApiClientEncoding, PathSegmentsAndQueryValuesArePercentEncoded)
{
    EXPECT_EQ(ApiClient::pathSegment("st_1"), "st_1");
    // Left raw, the slash would start another segment, and ? or # would end the path. The percent
    // sign itself becomes %25, so that decoding gives back the same text.
    EXPECT_EQ(ApiClient::pathSegment("a/b c?d#e%"), "a%2Fb%20c%3Fd%23e%25");
    // A plus is encoded as %2B because form-style query parsing reads a raw one as a space, which
    // would spoil a phone number such as this.
    EXPECT_EQ(ApiClient::queryValue("+62 812&x=1"), "%2B62%20812%26x%3D1");
}

TEST_F(ApiClientTest, EncodedSegmentsReachTheServerEncoded)
{
    script(200, "application/json", "{}");
    await(api->get("/v1/x/" + ApiClient::pathSegment("a/b?c")));
    // Joining the path into a QUrl must not undo the encoding. Decoded on the way, the target
    // would be /v1/x/a/b with a query of c.
    EXPECT_EQ(server.lastRequest("/v1/x")->target, "/v1/x/a%2Fb%3Fc");
}

} // namespace
} // namespace varnoq
