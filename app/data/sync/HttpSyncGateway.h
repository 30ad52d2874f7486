#pragma once

#include "data/api/ApiClient.h"
#include "data/sync/SyncGateway.h"

#include <chrono>
#include <memory>

namespace varnoq {

// The sync transport over one ApiClient:
//   POST /v1/sync                          (syncTimeout, 15 s by default)
//   GET  /v1/sync/watch?cursor=&epoch=     (watchTimeout, 30 s by default)
//   PUT  /v1/images/{key}, GET /v1/images/{key}
// A sync reply that is not JSON or lacks a required field fails with
// SyncException "invalid_response"; an image the server does not have
// (404) downloads as none.
//
//   auto api = std::make_shared<ApiClient>(baseUrl);
//   auto gateway = std::make_shared<HttpSyncGateway>(api);
class HttpSyncGateway : public SyncGateway {
public:
    explicit HttpSyncGateway(std::shared_ptr<ApiClient> api,
        std::chrono::milliseconds syncTimeout = ApiClient::defaultTimeout,
        std::chrono::milliseconds watchTimeout = ApiClient::watchTimeout);
    // Closes the client.
    ~HttpSyncGateway() override;

    const std::shared_ptr<ApiClient>& api() const { return _api; }

    QFuture<SyncResponse> sync(const SyncRequest& request, const QString& token) override;
    QFuture<WatchStatus> watch(qint64 cursor, const std::optional<QString>& epoch, const QString& token) override;
    QFuture<void> uploadImage(const QByteArray& bytes, const QString& contentType, const QString& key,
        const QString& token) override;
    QFuture<std::optional<QByteArray>> downloadImage(const QString& key, const QString& token) override;

    // Cuts off the calls in flight and fails every later one ("network").
    void close();

private:
    std::shared_ptr<ApiClient> _api;
    std::chrono::milliseconds _syncTimeout;
    std::chrono::milliseconds _watchTimeout;
};

} // namespace varnoq
