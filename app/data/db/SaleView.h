#pragma once

#include "data/db/schema/SaleRow.h"

#include <QString>

#include <optional>

namespace varnoq {

// One sale as the screens show it: its row, whether and why and when it was
// voided, and the number of items (sum of its lines' quantities).
class SaleView
{
public:
    SaleView(SaleRow sale, bool voided, std::optional<QString> voidReason, std::optional<QString> voidAt,
             std::optional<qint64> itemCount);

    const SaleRow& sale() const { return _sale; }
    bool voided() const { return _voided; }
    const std::optional<QString>& voidReason() const { return _voidReason; }
    const std::optional<QString>& voidAt() const { return _voidAt; }
    // Nothing when the lines add up past 64 bits (lines stored before the
    // amount bound, a faulty peer's).
    std::optional<qint64> itemCount() const { return _itemCount; }

    // The receipt number: the sale id up to its first "-", in upper case
    // (the whole id when it has none); a UUID's first eight digits.
    QString receiptNo() const;

private:
    SaleRow _sale;
    bool _voided;
    std::optional<QString> _voidReason;
    std::optional<QString> _voidAt;
    std::optional<qint64> _itemCount;
};

} // namespace varnoq
