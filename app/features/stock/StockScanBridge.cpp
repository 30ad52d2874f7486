/*
 * Runs one scanning session at a time and answers it through a future. open() creates the promise
 * and the session controller, then signals the page; finish(), a newer open() or the destructor
 * ends up in settle(), which releases the controller and completes the promise.
 */
#include "features/stock/StockScanBridge.h"

#include "features/scanner/BarcodeScanController.h"

#include <QMetaMethod>

namespace varnoq {

StockScanBridge::StockScanBridge(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QObject(parent), _strings(std::move(strings))
{
}

StockScanBridge::~StockScanBridge()
{
    settle(std::nullopt);
}

QFuture<std::optional<QStringList>> StockScanBridge::open(StockScanMode mode, StockNeighbours::Lookup lookup,
                                                          StockNeighbours::UnknownCode onUnknownCode)
{
    settle(std::nullopt);
    _pending = std::make_shared<QPromise<std::optional<QStringList>>>();
    _pending->start();
    // Taken before anything can settle, because settle() gives the promise away.
    QFuture<std::optional<QStringList>> answer = _pending->future();
    // No page listens: there is no route to show, so nothing is scanned.
    if (!isSignalConnected(QMetaMethod::fromSignal(&StockScanBridge::requested))) {
        settle(std::nullopt);
        return answer;
    }
    auto* session = new BarcodeScanController(_strings, std::move(lookup),
                                              mode == StockScanMode::count ? ScanSessionMode::count
                                                                           : ScanSessionMode::cart,
                                              std::move(onUnknownCode), this);
    _session = session;
    emit requested(session);
    return answer;
}

void StockScanBridge::finish(const QVariant& codes)
{
    // No value means the route gave no answer, while an empty list still counts as one with zero
    // codes.
    if (codes.isNull() || !codes.isValid())
        settle(std::nullopt);
    else
        settle(codes.toStringList());
}

void StockScanBridge::settle(std::optional<QStringList> codes)
{
    // The route lets go of the session as it closes.
    if (_session)
        _session->deleteLater();
    _session = nullptr;
    if (!_pending)
        return;
    // The member is cleared before the promise finishes, so code that runs on completion can call
    // open() without its new request being settled here.
    const auto promise = std::move(_pending);
    _pending.reset();
    promise->addResult(std::move(codes));
    promise->finish();
}

} // namespace varnoq
