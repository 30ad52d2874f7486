#include "data/sync/wire/WireFormatException.h"

namespace varnoq {

WireFormatException::WireFormatException(QString field)
    : std::runtime_error(unreadableReply().toStdString())
    , _field(std::move(field))
{
}

QString WireFormatException::unreadableReply()
{
    return QStringLiteral("Server mengirim respons yang tidak dikenal.");
}

} // namespace varnoq
