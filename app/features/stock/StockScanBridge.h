#pragma once

#include "features/stock/StockNeighbours.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QVariant>

#include <memory>

namespace varnoq {

// Opens the scanner route's session from C++: `open` makes the session's
// controller and hands it to the page (through `requested`), whose QML shows
// the route over it and calls `finish` with the route's answer: the list of
// codes, or null when the route ended without closing itself. A request made
// while one is open leaves the first one with no codes.
class StockScanBridge : public QObject
{
    Q_OBJECT

public:
    explicit StockScanBridge(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);
    ~StockScanBridge() override;

    // Without onUnknownCode the route offers no product for an unknown code.
    QFuture<std::optional<QStringList>> open(StockScanMode mode, StockNeighbours::Lookup lookup,
                                             StockNeighbours::UnknownCode onUnknownCode);
    Q_INVOKABLE void finish(const QVariant& codes);

signals:
    // The session's BarcodeScanController, owned by the bridge until the
    // route has answered; the page's QML shows the route over it.
    void requested(QObject* session);

private:
    void settle(std::optional<QStringList> codes);

    std::shared_ptr<const AppLocalizations> _strings;
    std::shared_ptr<QPromise<std::optional<QStringList>>> _pending;
    QPointer<QObject> _session;
};

} // namespace varnoq
