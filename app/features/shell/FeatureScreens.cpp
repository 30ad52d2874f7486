#include "FeatureScreens.h"

#include "ShellRoot.h"

// Each area adds one include line and one call line, each in its block.
// Areas' includes:
#include "features/checkout/CheckoutScreens.h"
#include "features/scanner/ScannerScreens.h"

namespace varnoq {

void registerFeatureScreens(ShellRoot& shell)
{
    // Areas' registrations:
    registerCheckoutScreens(shell);
    registerScannerScreens(shell);
    (void)shell;
}

} // namespace varnoq
