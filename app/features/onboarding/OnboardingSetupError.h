#pragma once

#include <stdexcept>

namespace varnoq {

// A step of store setup that cannot go on for a reason inside this device
// (no owner token stored, no cloud store id); shown as the generic sentence.
class OnboardingSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace varnoq
