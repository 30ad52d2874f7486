/*
 * Decides on emptiness alone: even a single store leads to `gate`.
 */
#include "features/onboarding/OnboardingStorePath.h"

namespace varnoq {

OnboardingStorePath onboardingStorePath(const std::vector<AccountStore>& stores)
{
    return stores.empty() ? OnboardingStorePath::create : OnboardingStorePath::gate;
}

} // namespace varnoq
