#include "FeatureScreens.h"

#include "ShellRoot.h"

// Each area adds one include line and one call line, each in its block.
// Areas' includes:
#include "features/stock/StockScreens.h"

namespace varnoq {

void registerFeatureScreens(ShellRoot& shell)
{
    // Areas' registrations:
    registerStockScreens(shell);
    (void)shell;
}

} // namespace varnoq
