/*
 * Connects the stock feature to the product wizard, the catalog's margin text and barcode
 * scanning. Wizard and scan requests are handed on to a bridge each, and the caller gets that
 * bridge's future.
 */
#include "features/stock/AppStockNeighbours.h"

#include "features/catalog/Margin.h"

namespace varnoq {

AppStockNeighbours::AppStockNeighbours(std::shared_ptr<const AppLocalizations> strings, QString wizardPage,
                                       QString wizardPane)
    : _strings(std::move(strings)),
      _wizardPage(std::move(wizardPage)),
      _wizardPane(std::move(wizardPane)),
      _scanBridge(std::make_unique<StockScanBridge>(_strings))
{
}

QFuture<std::optional<QString>> AppStockNeighbours::openProductWizard(const ProductWizardStart& start)
{
    // Without a wizard the answer is an empty result at once, and _bridge is not touched.
    if (!wizardAvailable())
        return QtFuture::makeReadyFuture(std::optional<QString>());
    return _bridge->open(start);
}

QString AppStockNeighbours::marginLabel(qint64 cost, qint64 price) const
{
    return varnoq::marginLabel(*_strings, cost, price);
}

QFuture<std::optional<QStringList>> AppStockNeighbours::scanBarcodeSession(StockScanMode mode, Lookup lookup,
                                                                           UnknownCode onUnknownCode)
{
    // An emptied callback tells the scan session that unknown codes cannot be handed on.
    if (!wizardAvailable())
        onUnknownCode = {};
    return _scanBridge->open(mode, std::move(lookup), std::move(onUnknownCode));
}

} // namespace varnoq
