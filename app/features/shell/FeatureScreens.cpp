#include "FeatureScreens.h"

#include "ShellRoot.h"

// Each area adds one include line and one call line, each in its block.
// Areas' includes:

namespace varnoq {

void registerFeatureScreens(ShellRoot& shell)
{
    // Areas' registrations:
    (void)shell;
}

} // namespace varnoq
