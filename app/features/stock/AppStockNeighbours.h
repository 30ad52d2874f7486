#pragma once

#include "features/stock/StockNeighbours.h"
#include "features/stock/StockScanBridge.h"
#include "features/stock/StockWizardBridge.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <memory>

namespace varnoq {

// The application's neighbours of the stock pages: the catalogue's product
// wizard (a page the stock page's QML opens through the bridge, or the
// embedded pane on wide windows), its margin label, and the scanner route's
// session that checkout also uses (the page's QML shows it through the scan
// bridge; codes are typed or come from a wedge scanner, there is no camera).
class AppStockNeighbours : public StockNeighbours
{
public:
    // `wizardPage` and `wizardPane` are the catalogue's wizard addresses,
    // empty when the catalogue has none.
    AppStockNeighbours(std::shared_ptr<const AppLocalizations> strings, QString wizardPage, QString wizardPane);

    bool wizardAvailable() const override { return !_wizardPage.isEmpty(); }
    QFuture<std::optional<QString>> openProductWizard(const ProductWizardStart& start) override;
    QString wizardPaneUrl() const override { return _wizardPane; }
    QObject* wizardBridge() const override { return _bridge.get(); }
    QString marginLabel(qint64 cost, qint64 price) const override;
    bool scannerAvailable() const override { return true; }
    // Without the wizard the route offers no product for an unknown code.
    QFuture<std::optional<QStringList>> scanBarcodeSession(StockScanMode mode, Lookup lookup,
                                                           UnknownCode onUnknownCode) override;
    QObject* scanBridge() const override { return _scanBridge.get(); }

private:
    std::shared_ptr<const AppLocalizations> _strings;
    QString _wizardPage;
    QString _wizardPane;
    std::unique_ptr<StockWizardBridge> _bridge = std::make_unique<StockWizardBridge>();
    std::unique_ptr<StockScanBridge> _scanBridge;
};

} // namespace varnoq
