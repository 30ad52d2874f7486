/*
 * Pairs a localized sentence, given to the base class as UTF-8, with the name of the key that
 * failed.
 */
#include "data/sync/wire/WireFormatException.h"

#include "varnoq_l10n/AppLocalizationsId.h"

namespace varnoq {

WireFormatException::WireFormatException(QString field)
    : std::runtime_error(unreadableReply().toStdString())
    , _field(std::move(field))
{
}

QString WireFormatException::unreadableReply()
{
    return AppLocalizationsId().errorUnreadableReply();
}

} // namespace varnoq
