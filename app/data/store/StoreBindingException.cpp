/*
 * Builds the exception's message from the string table, converted to UTF-8 for what().
 */
#include "data/store/StoreBindingException.h"

#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

StoreBindingException::StoreBindingException()
    : std::runtime_error(lookupAppLocalizations(QStringLiteral("id"))->storeNoActiveStore().toStdString())
{
}

} // namespace varnoq
