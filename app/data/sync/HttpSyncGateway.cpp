/*
 * Turns sync, watch and image calls into HTTP requests on one shared client. JSON replies are
 * parsed in a continuation attached to the request's future; image bytes pass through as they are.
 * A request that fails skips its parsing step, so the caller gets the client's own error.
 */
#include "data/sync/HttpSyncGateway.h"

#include "core/SyncException.h"
#include "data/sync/wire/WireFormatException.h"

namespace varnoq {

namespace {

// Reads a reply with the wire rules; an unreadable one is "invalid_response".
template <class Record>
Record readReply(const ApiClient::Json& body)
{
    try {
        return Record::fromJson(body);
    } catch (const WireFormatException&) {
    } catch (const nlohmann::json::exception&) {
    }
    // Reached from the two empty handlers above; other exceptions leave readReply unchanged.
    throw SyncException(QStringLiteral("invalid_response"), WireFormatException::unreadableReply());
}

QString imagePath(const QString& key)
{
    return QStringLiteral("/v1/images/") + ApiClient::pathSegment(key);
}

} // namespace

HttpSyncGateway::HttpSyncGateway(std::shared_ptr<ApiClient> api, std::chrono::milliseconds syncTimeout,
    std::chrono::milliseconds watchTimeout)
    : _api(std::move(api))
    , _syncTimeout(syncTimeout)
    , _watchTimeout(watchTimeout)
{
}

HttpSyncGateway::~HttpSyncGateway()
{
    // The client is shared, so this also closes it for its other holders.
    close();
}

void HttpSyncGateway::close()
{
    if (_api)
        _api->close();
}

QFuture<SyncResponse> HttpSyncGateway::sync(const SyncRequest& request, const QString& token)
{
    return _api->request(QStringLiteral("POST"), QStringLiteral("/v1/sync"), request.toJson(), token, _syncTimeout)
        .then([](const ApiClient::Json& body) { return readReply<SyncResponse>(body); });
}

QFuture<WatchStatus> HttpSyncGateway::watch(qint64 cursor, const std::optional<QString>& epoch, const QString& token)
{
    QString path = QStringLiteral("/v1/sync/watch?cursor=") + QString::number(cursor);
    // Without an epoch the parameter is left out; with cursor 42 and epoch ab the path ends in
    // ?cursor=42&epoch=ab.
    if (epoch)
        path += QStringLiteral("&epoch=") + ApiClient::queryValue(*epoch);
    return _api->get(path, token, _watchTimeout).then([](const ApiClient::Json& body) {
        return readReply<WatchStatus>(body);
    });
}

QFuture<void> HttpSyncGateway::uploadImage(const QByteArray& bytes, const QString& contentType, const QString& key,
    const QString& token)
{
    return _api->putBytes(imagePath(key), bytes, contentType, token);
}

QFuture<std::optional<QByteArray>> HttpSyncGateway::downloadImage(const QString& key, const QString& token)
{
    // Wrapped first because the onFailed handler must return the future's own type; an empty body
    // stays a value, distinct from none.
    return _api->getBytes(imagePath(key), token)
        .then([](const QByteArray& bytes) { return std::optional<QByteArray>(bytes); })
        .onFailed([](const SyncException& error) -> std::optional<QByteArray> {
            if (error.status() == 404)
                return std::nullopt;
            // Any other status fails the future with the same error.
            throw SyncException(error);
        });
}

} // namespace varnoq
