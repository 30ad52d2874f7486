#include "features/onboarding/PrepareDataController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "data/sync/FutureCoroutine.h"
#include "features/shell/ShellStrings.h"
#include "features/shell/SyncPresentation.h"

namespace varnoq {

PrepareDataController::PrepareDataController(Container& container, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _lastRun(QtFuture::makeReadyFuture())
{
    _container.listen<AsyncValue<SyncStatus>>(syncStatusProvider, this, [this](const auto&, const auto&) {
        emit changed();
    });
}

SyncStatus PrepareDataController::status() const
{
    return _container.read(syncStatusProvider).valueOr(SyncStatus {});
}

bool PrepareDataController::failed() const
{
    if (_started)
        return false;
    return _broken || status().phase == SyncPhase::failed;
}

QString PrepareDataController::errorText() const
{
    if (!failed())
        return QString();
    const auto strings = appStrings();
    if (_broken && status().phase != SyncPhase::failed)
        return strings->errorGeneric();
    return syncErrorText(*strings, status());
}

void PrepareDataController::start()
{
    if (_started)
        return;
    _started = true;
    _broken = false;
    emit changed();
    _lastRun = pull();
}

QFuture<void> PrepareDataController::pull()
{
    std::optional<SyncReport> report;
    bool broken = false;
    try {
        const std::shared_ptr<SyncService> service = _container.read(syncServiceProvider);
        _container.read(syncSchedulerProvider)->start();
        const QFuture<SyncReport> run = service->syncNow();
        report = co_await run;
    } catch (...) {
        // Not a cloud failure (those end in a failed status, not here): the
        // screen shows the generic sentence and "Coba lagi".
        broken = true;
    }
    _started = false;
    _broken = broken;
    emit changed();
    if (!report || report->ran || _container.read(syncServiceProvider)->running())
        co_return;
    // A skipped run: without a cloud store or its till token no pull can
    // ever land, so the first pull is given up and the home shell opens.
    const PosDao dao = _container.read(daoProvider);
    const QString key = QStringLiteral("storeId");
    const QFuture<std::optional<QString>> readStore = dao.readMeta(key);
    const std::optional<QString> storeId = co_await readStore;
    std::optional<QString> token;
    if (storeId && !storeId->isEmpty()) {
        const QFuture<std::optional<QString>> readToken = _container.read(tokenStoreProvider)->readStoreToken(*storeId);
        token = co_await readToken;
    }
    if (!storeId || storeId->isEmpty() || !token) {
        const QFuture<void> cleared = dao.clearBootstrap();
        co_await cleared;
    }
}

} // namespace varnoq
