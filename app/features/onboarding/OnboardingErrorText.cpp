/*
 * Turns a stored exception into display text by rethrowing it, so that the catch clauses can pick
 * the sentence by type.
 */
#include "features/onboarding/OnboardingErrorText.h"

#include "core/LocalizedError.h"
#include "features/onboarding/OnboardingSetupError.h"
#include "features/shell/ShellStrings.h"

namespace varnoq {

QString onboardingErrorText(const std::exception_ptr& error)
{
    const auto strings = appStrings();
    try {
        // `error` must hold an exception: rethrowing a null pointer is undefined.
        std::rethrow_exception(error);
    } catch (const OnboardingSetupError&) {
        return strings->errorGeneric();
    } catch (...) {
        return localizedError(*strings, std::current_exception());
    }
}

} // namespace varnoq
