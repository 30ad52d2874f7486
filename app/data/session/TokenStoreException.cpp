/*
 * Passes the localized sentence to the base as what() and keeps the detail apart.
 */
#include "data/session/TokenStoreException.h"

#include "varnoq_l10n/AppLocalizationsId.h"

namespace varnoq {

TokenStoreException::TokenStoreException(QString detail)
    : std::runtime_error(AppLocalizationsId().errorTokenStoreUnavailable().toStdString())
    , _detail(std::move(detail))
{
}

} // namespace varnoq
