#include "core/Identifiers.h"

#include <QRandomGenerator>
#include <QUuid>

namespace varnoq {

QString newId()
{
    // 122 random bits from the system's secure generator, then version 4 and
    // the RFC 4122 variant.
    quint8 bytes[16];
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes), 4);
    bytes[6] = quint8((bytes[6] & 0x0f) | 0x40);
    bytes[8] = quint8((bytes[8] & 0x3f) | 0x80);
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16))
        .toString(QUuid::WithoutBraces);
}

QString customLineId()
{
    return QStringLiteral("custom:") + newId();
}

} // namespace varnoq
