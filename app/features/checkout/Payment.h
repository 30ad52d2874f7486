#pragma once

#include <QString>
#include <QtGlobal>

namespace varnoq {

// What the payment view hands to the completion of a sale: the discount on
// the whole transaction (before tax), the method ("cash" or "non_cash") and
// the amount paid (the cash received, or the amount due for non-cash).
struct Payment
{
    qint64 discount = 0;
    QString method = QStringLiteral("cash");
    qint64 paid = 0;

    friend bool operator==(const Payment&, const Payment&) = default;
};

} // namespace varnoq
