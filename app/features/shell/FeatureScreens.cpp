#include "FeatureScreens.h"

#include "ShellRoot.h"

// Each area adds one include line and one call line, each in its block.
// Areas' includes:
#include "features/onboarding/OnboardingScreens.h"

namespace varnoq {

void registerFeatureScreens(ShellRoot& shell)
{
    // Areas' registrations:
    registerOnboardingScreens(shell);
    (void)shell;
}

} // namespace varnoq
