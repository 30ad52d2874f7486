#include "FeatureScreens.h"

#include "ShellRoot.h"

// Each area adds one include line and one call line, each in its block.
// Areas' includes:
#include "features/catalog_import/CatalogImportScreens.h"
#include "features/checkout/CheckoutScreens.h"
#include "features/scanner/ScannerScreens.h"
#include "features/history/HistoryScreens.h"
#include "features/onboarding/OnboardingScreens.h"
#include "features/settings/CloudSettingsScreens.h"
#include "features/stock/StockScreens.h"
#include "features/catalog/CatalogScreens.h"
#include "features/summary/SummaryScreens.h"
#include "features/settings/SettingsScreens.h"

namespace varnoq {

void registerFeatureScreens(ShellRoot& shell)
{
    // Areas' registrations:
    registerCatalogImportScreens(shell);
    registerCheckoutScreens(shell);
    registerScannerScreens(shell);
    registerHistoryScreens(shell);
    registerOnboardingScreens(shell);
    registerCloudSettingsScreens(shell);
    registerStockScreens(shell);
    registerCatalogScreens(shell);
    registerSummaryScreens(shell);
    registerSettingsScreens(shell);
    (void)shell;
}

} // namespace varnoq
