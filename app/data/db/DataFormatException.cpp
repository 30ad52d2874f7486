/*
 * Holds the text twice, as UTF-8 bytes for what() and as a QString for message(), and tells codes
 * from sentences by their characters.
 */
#include "data/db/DataFormatException.h"

namespace varnoq {

DataFormatException::DataFormatException(const QString& message)
    : std::runtime_error(message.toStdString()), _message(message)
{
}

bool DataFormatException::isCode() const
{
    if (_message.isEmpty())
        return false;
    for (const QChar ch : _message) {
        if (!(ch == u'_' || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')))
            return false;
    }
    return true;
}

} // namespace varnoq
