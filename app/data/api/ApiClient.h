#pragma once

#include "core/SyncException.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace varnoq {

// The one door to the vendor's cloud API: builds the address, sets the
// headers and bearer token, sends JSON, enforces a time-out, reads the JSON
// reply and turns every ordinary failure into a SyncException ("network",
// "timeout", "invalid_response", or the server's code with its status).
// Lives on the UI thread; futures complete there.
class ApiClient : public QObject {
    Q_OBJECT

public:
    using Json = nlohmann::ordered_json;

    static constexpr std::chrono::milliseconds defaultTimeout { 15000 };
    static constexpr std::chrono::milliseconds watchTimeout { 30000 };
    // The largest reply body read: JSON replies (the sync exchange holds the
    // most), downloaded images. A longer reply fails as "invalid_response".
    static constexpr qint64 maxReplyBytes = 64 * 1024 * 1024;
    static constexpr qint64 maxImageBytes = 16 * 1024 * 1024;

    // The base address of the build.
    ApiClient();
    // Another base address. Trailing slashes are dropped. Throws
    // std::invalid_argument for an address that is not https, unless its host
    // is a loopback address.
    explicit ApiClient(QString baseUrl, QObject* parent = nullptr);
    ~ApiClient() override;

    const QString& baseUrl() const { return _baseUrl; }

    // The time limit of a request that names none: defaultTimeout unless
    // set otherwise (tests that stall the server shorten it).
    std::chrono::milliseconds requestTimeout() const { return _requestTimeout; }
    void setRequestTimeout(std::chrono::milliseconds limit) { _requestTimeout = limit; }

    // A JSON request. `method` is "GET", "POST", "PATCH" or "DELETE" (anything
    // else throws std::invalid_argument); `path` begins with "/" and may carry
    // a query. Only a 2xx status is success, and its body must be a JSON
    // object, which is the result: an empty body or any other JSON value
    // (array, null...) fails as "invalid_response", since a captive portal or
    // a broken proxy must never read as a call that succeeded.
    QFuture<Json> request(const QString& method, const QString& path, const std::optional<Json>& body = std::nullopt,
        const std::optional<QString>& token = std::nullopt,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QFuture<Json> get(const QString& path, const std::optional<QString>& token = std::nullopt,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QFuture<Json> post(const QString& path, const std::optional<Json>& body,
        const std::optional<QString>& token = std::nullopt);

    // Raw image transfer; the token is always sent. A download succeeds only
    // with a body that Qt reads as an image (of at most maxImageBytes); an
    // upload only when the server answers with the object naming what it
    // stored: {"key": the last segment of the path}. Anything else fails as
    // "invalid_response".
    QFuture<QByteArray> getBytes(const QString& path, const QString& token);
    QFuture<void> putBytes(const QString& path, const QByteArray& bytes, const std::optional<QString>& contentType,
        const QString& token);

    // Cuts off the requests in flight (they fail with "network") and makes
    // every later request fail the same way.
    void close();

    // The failure of a reply the till cannot read: "invalid_response".
    static SyncException invalidResponse();

    // A value percent-encoded for use as one path segment.
    static QString pathSegment(const QString& value);
    // A value percent-encoded for use in a query.
    static QString queryValue(const QString& value);

private:
    struct Reply {
        int status = 0;
        QByteArray body;
        QByteArray contentType;
    };
    using Completion = std::function<void(std::exception_ptr, const Reply&)>;

    void send(const QString& method, const QString& path, const QByteArray* body,
        const QList<std::pair<QByteArray, QByteArray>>& headers, std::chrono::milliseconds timeout,
        qint64 maxBodyBytes, Completion done);

    // The body as JSON, none when empty; a body that is not JSON throws
    // "invalid_response".
    static std::optional<Json> parseBody(const Reply& reply);
    static bool isSuccess(const Reply& reply);
    // Throws the SyncException of a status other than 2xx.
    static void checkStatus(const Reply& reply, const std::optional<Json>& body);
    // The JSON object of a successful reply; throws for everything else.
    static Json objectOf(const Reply& reply);

    QString _baseUrl;
    std::chrono::milliseconds _requestTimeout = defaultTimeout;
    QNetworkAccessManager* _http = nullptr;
    QSet<QNetworkReply*> _inFlight;
    bool _closed = false;
};

} // namespace varnoq
