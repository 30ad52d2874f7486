#pragma once

#include <stdexcept>

namespace varnoq {

// The person closed the save dialog (or share sheet) without choosing:
// nothing was saved, and nothing went wrong either.
class ShareCancelledException : public std::runtime_error
{
public:
    ShareCancelledException() : std::runtime_error("The person cancelled the share") {}
};

} // namespace varnoq
