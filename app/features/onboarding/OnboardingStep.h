#pragma once

#include <QObject>

namespace varnoq {

// The steps of onboarding, in order: welcome, account, shop (create a
// store), gate (choose one of the account's stores).
namespace OnboardingSteps {
Q_NAMESPACE
enum class OnboardingStep { welcome, account, shop, gate };
Q_ENUM_NS(OnboardingStep)
} // namespace OnboardingSteps

using OnboardingSteps::OnboardingStep;

} // namespace varnoq
