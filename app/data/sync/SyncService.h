#pragma once

#include "core/Clock.h"
#include "data/db/PosDao.h"
#include "data/db/SyncDao.h"
#include "data/images/LogoManager.h"
#include "data/images/LogoStore.h"
#include "data/images/ProductImageStore.h"
#include "data/session/TokenStore.h"
#include "data/sync/SyncGateway.h"
#include "data/sync/SyncReport.h"
#include "data/sync/SyncStatus.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <memory>
#include <optional>

namespace varnoq {

// The sync engine of one store database. A run uploads waiting logos and
// product photos, exchanges the unsynced rows for the other tills' changes
// by cursor and epoch (at most 40 passes of at most 20 exchanges of at most
// 125 push items), takes the first full download when one is due, recovers
// when the server's sequence went back, and fetches the photos and logos it
// lacks. Lives on the UI thread.
//
//   auto service = std::make_shared<SyncService>(dao, SyncDao(dao.database()), gateway, tokens,
//                                                imageStore, logoStore, LogoManager(dao, logoStore));
//   QObject::connect(service.get(), &SyncService::statusChanged, ...);
//   service->syncNow().then(context, [](const SyncReport& report) { ... });
//
// syncNow fails (the future carries the error) only on an error that is not
// a SyncException, e.g. a database failure; the status then shows failed
// with the code "unknown". Every other failure is in the report.
class SyncService : public QObject {
    Q_OBJECT

public:
    // clock: the time of the image parking map (60 s); the system clock when null.
    SyncService(PosDao dao, SyncDao syncDao, std::shared_ptr<SyncGateway> gateway, std::shared_ptr<TokenStore> tokens,
        std::shared_ptr<ProductImageStore> imageStore, std::shared_ptr<LogoStore> logoStore, LogoManager logoManager,
        std::shared_ptr<const Clock> clock = {}, QObject* parent = nullptr);
    ~SyncService() override;

    static constexpr int maxPasses = 40;
    static constexpr int maxExchanges = 20;
    static constexpr int maxPushItems = 125;
    // A photo or logo whose transfer failed is left alone this long.
    static constexpr qint64 parkingMillis = 60000;
    // Downloaded photos and logos above this size are refused.
    static constexpr qint64 maxImageBytes = 16 * 1024 * 1024;

    // Runs a sync, or joins the run in progress (every caller of that moment
    // gets the same report).
    QFuture<SyncReport> syncNow();
    // The run in progress, or none.
    std::optional<QFuture<SyncReport>> running() const { return _running; }
    const SyncStatus& status() const { return _status; }
    // After dispose no status is published any more.
    void dispose();
    bool disposed() const { return _disposed; }

    const PosDao& dao() const { return _dao; }

signals:
    // Every new status (the current one is status()).
    void statusChanged(const varnoq::SyncStatus& status);

private:
    QFuture<SyncReport> _run();
    QFuture<SyncReport> _syncOnce();
    QFuture<void> _uploadPendingImages(QString token);
    QFuture<void> _uploadPendingLogo(LogoSlot slot, QString token);
    QFuture<void> _downloadMissingImages(QString token);
    QFuture<void> _syncLogo(LogoSlot slot, QString token);
    QFuture<void> _syncOwnerPinPrompt();
    // An image's bytes; none when it was parked (missing, unusable, failed).
    QFuture<std::optional<QByteArray>> _download(QString key, QString token);
    void _publish(const SyncStatus& status);

    bool _imageReady(const QString& key);
    void _deferImage(const QString& key);

    PosDao _dao;
    SyncDao _syncDao;
    std::shared_ptr<SyncGateway> _gateway;
    std::shared_ptr<TokenStore> _tokens;
    std::shared_ptr<ProductImageStore> _imageStore;
    std::shared_ptr<LogoStore> _logoStore;
    LogoManager _logoManager;
    std::shared_ptr<const Clock> _clock;

    QHash<QString, QDateTime> _retryAfter;
    std::optional<QFuture<SyncReport>> _running;
    SyncStatus _status;
    bool _disposed = false;
};

} // namespace varnoq
