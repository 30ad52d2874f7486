#pragma once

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

    // The base address of the build.
    ApiClient();
    // Another base address. Trailing slashes are dropped. Throws
    // std::invalid_argument for an address that is not https, unless its host
    // is a loopback address.
    explicit ApiClient(QString baseUrl, QObject* parent = nullptr);
    ~ApiClient() override;

    const QString& baseUrl() const { return _baseUrl; }

    // A JSON request. `method` is "GET", "POST", "PATCH" or "DELETE" (anything
    // else throws std::invalid_argument); `path` begins with "/" and may carry
    // a query. The result is the reply object (empty for an empty body or a
    // JSON value that is not an object).
    QFuture<Json> request(const QString& method, const QString& path, const std::optional<Json>& body = std::nullopt,
        const std::optional<QString>& token = std::nullopt,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QFuture<Json> get(const QString& path, const std::optional<QString>& token = std::nullopt,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QFuture<Json> post(const QString& path, const std::optional<Json>& body,
        const std::optional<QString>& token = std::nullopt);

    // Raw image transfer; the token is always sent.
    QFuture<QByteArray> getBytes(const QString& path, const QString& token);
    QFuture<void> putBytes(const QString& path, const QByteArray& bytes, const std::optional<QString>& contentType,
        const QString& token);

    // Cuts off the requests in flight (they fail with "network") and makes
    // every later request fail the same way.
    void close();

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
        Completion done);

    static Json decodeBody(const Reply& reply);
    static void checkStatus(const Reply& reply, const Json& body);

    QString _baseUrl;
    QNetworkAccessManager* _http = nullptr;
    QSet<QNetworkReply*> _inFlight;
    bool _closed = false;
};

} // namespace varnoq
