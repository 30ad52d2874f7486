/*
 * Gives checkout tests a permission gate with a preset answer and a payment text with a computed
 * checksum. Both gate calls return futures that are already finished, so a test need not run the
 * event loop to get the reply.
 */
#pragma once

#include "features/session/AccessGate.h"

#include <QFuture>
#include <QString>

namespace varnoq::testing {

// A gate that answers as told and counts the questions.
class AnsweringGate : public AccessGate
{
public:
    explicit AnsweringGate(bool answer = true) : answer(answer) {}
    QFuture<bool> requireCashierAccess(CashierPermission permission) override
    {
        asked.append(permission);
        return QtFuture::makeReadyFuture(answer);
    }
    QFuture<bool> requireOwner() override { return QtFuture::makeReadyFuture(answer); }

    bool answer;
    QList<CashierPermission> asked;
};

// A static QRIS payload with a valid checksum.
inline QString sampleQris()
{
    QString body = QStringLiteral("000201010211"
                                  "26310017ID.CO.EXAMPLE.WWW0106ABC123"
                                  "5204581253033605802ID5909TOKO MAJU6007JAKARTA"
                                  "6304");
    // The checksum also covers the closing 6304, so body holds it before the loop; the result is
    // padded to four digits, 0x2f becoming 002F.
    quint16 crc = 0xFFFF;
    for (const char byte : body.toLatin1()) {
        crc ^= quint16(quint8(byte)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return body + QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace varnoq::testing
