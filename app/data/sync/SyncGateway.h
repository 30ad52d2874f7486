#pragma once

#include "data/sync/wire/SyncRequest.h"
#include "data/sync/wire/SyncResponse.h"
#include "data/sync/wire/WatchStatus.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <optional>

namespace varnoq {

// The transport of the sync engine and the change watcher. Failures arrive
// as SyncException in the futures. Call from the UI thread.
class SyncGateway {
public:
    virtual ~SyncGateway() = default;

    // One sync exchange with the store token.
    virtual QFuture<SyncResponse> sync(const SyncRequest& request, const QString& token) = 0;
    // One change-watch call; the server may hold it until it has news.
    virtual QFuture<WatchStatus> watch(qint64 cursor, const std::optional<QString>& epoch, const QString& token) = 0;
    // Stores an image under its key.
    virtual QFuture<void> uploadImage(const QByteArray& bytes, const QString& contentType, const QString& key,
        const QString& token) = 0;
    // The image's bytes, or none when the server has no such image.
    virtual QFuture<std::optional<QByteArray>> downloadImage(const QString& key, const QString& token) = 0;
};

} // namespace varnoq
