#include "FeatureScreens.h"

#include "ShellRoot.h"

// Each area adds one include line and one call line, each in its block.
// Areas' includes:
#include "features/settings/CloudSettingsScreens.h"
#include "features/stock/StockScreens.h"
#include "features/catalog/CatalogScreens.h"
#include "features/summary/SummaryScreens.h"

namespace varnoq {

void registerFeatureScreens(ShellRoot& shell)
{
    // Areas' registrations:
    registerCloudSettingsScreens(shell);
    registerStockScreens(shell);
    registerCatalogScreens(shell);
    registerSummaryScreens(shell);
    (void)shell;
}

} // namespace varnoq
