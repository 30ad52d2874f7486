#pragma once

#include <QString>

#include <exception>

namespace varnoq {

// The sentence the onboarding and reconnect screens show for a failure:
// `localizedError`, except that an internal setup error gives the generic
// "Terjadi kesalahan. Coba lagi." instead of its English text.
QString onboardingErrorText(const std::exception_ptr& error);

} // namespace varnoq
