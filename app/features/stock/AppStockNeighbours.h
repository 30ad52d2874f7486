#pragma once

#include "features/stock/StockNeighbours.h"
#include "features/stock/StockWizardBridge.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <memory>

namespace varnoq {

// The application's neighbours of the stock pages: the catalogue's product
// wizard (a page the stock page's QML opens through the bridge, or the
// embedded pane on wide windows) and its margin label. Checkout's camera
// scan session is not part of the application yet: its button stays hidden.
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
    bool scannerAvailable() const override { return false; }
    QFuture<std::optional<QStringList>> scanBarcodeSession(StockScanMode, Lookup, UnknownCode) override;

private:
    std::shared_ptr<const AppLocalizations> _strings;
    QString _wizardPage;
    QString _wizardPane;
    std::unique_ptr<StockWizardBridge> _bridge = std::make_unique<StockWizardBridge>();
};

} // namespace varnoq
