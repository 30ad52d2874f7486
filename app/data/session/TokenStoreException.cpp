#include "data/session/TokenStoreException.h"

namespace varnoq {

TokenStoreException::TokenStoreException(QString detail)
    : std::runtime_error("Penyimpanan aman di perangkat ini tidak bisa dipakai. Token tidak disimpan.")
    , _detail(std::move(detail))
{
}

} // namespace varnoq
