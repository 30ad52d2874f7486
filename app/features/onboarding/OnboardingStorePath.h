#pragma once

#include "data/session/AccountStore.h"

#include <vector>

namespace varnoq {

// Where onboarding goes after sign-in: create a store (the account has none)
// or choose one of the account's stores.
enum class OnboardingStorePath { create, gate };

OnboardingStorePath onboardingStorePath(const std::vector<AccountStore>& stores);

} // namespace varnoq
