#include "data/sync/wire/WireFormatException.h"

namespace varnoq {

WireFormatException::WireFormatException(QString field)
    : std::runtime_error("Server mengirim respons yang tidak dikenal.")
    , _field(std::move(field))
{
}

} // namespace varnoq
