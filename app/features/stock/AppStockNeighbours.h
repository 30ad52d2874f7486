#pragma once

#include "features/stock/StockNeighbours.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <memory>

namespace varnoq {

// The application's answer while the catalogue's product wizard and
// checkout's camera scan session are not part of it: no wizard and no camera
// (their buttons stay hidden), and the margin label by its rule (profit and
// its share of the price, rounded half away from zero; 0 % for a price of 0
// or less).
class AppStockNeighbours : public StockNeighbours
{
public:
    explicit AppStockNeighbours(std::shared_ptr<const AppLocalizations> strings) : _strings(std::move(strings)) {}

    bool wizardAvailable() const override { return false; }
    QFuture<std::optional<QString>> openProductWizard(const ProductWizardStart&) override;
    QString wizardPaneUrl() const override { return {}; }
    QString marginLabel(qint64 cost, qint64 price) const override;
    bool scannerAvailable() const override { return false; }
    QFuture<std::optional<QStringList>> scanBarcodeSession(StockScanMode, Lookup, UnknownCode) override;

private:
    std::shared_ptr<const AppLocalizations> _strings;
};

} // namespace varnoq
