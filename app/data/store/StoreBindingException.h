#pragma once

#include <stdexcept>

namespace varnoq {

// Binding to a cloud store found no active store in the device's registry,
// so no till token was stored. Its text form is the Indonesian sentence of
// the string table.
class StoreBindingException : public std::runtime_error
{
public:
    StoreBindingException();
};

} // namespace varnoq
