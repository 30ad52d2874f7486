#include "FeatureScreens.h"

#include "ShellRoot.h"

// Each area adds one include line and one call line, each in its block.
// Areas' includes:
#include "features/onboarding/OnboardingScreens.h"
#include "features/settings/CloudSettingsScreens.h"
#include "features/stock/StockScreens.h"
#include "features/catalog/CatalogScreens.h"
#include "features/summary/SummaryScreens.h"

namespace varnoq {

void registerFeatureScreens(ShellRoot& shell)
{
    // Areas' registrations:
    registerOnboardingScreens(shell);
    registerCloudSettingsScreens(shell);
    registerStockScreens(shell);
    registerCatalogScreens(shell);
    registerSummaryScreens(shell);
    (void)shell;
}

} // namespace varnoq
