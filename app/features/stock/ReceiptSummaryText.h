#pragma once

#include "data/models/IncomingBatch.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

// A goods receipt in one line: "2 produk · 6 unit"; "Tidak terbaca" when
// its lines add up past 64 bits (lines stored before the amount bound, or a
// faulty peer's).
inline QString receiptSummaryText(const IncomingBatch& batch, const AppLocalizations& strings)
{
    const auto units = batch.units();
    return units ? strings.incomingBatchSummary(batch.lines().size(), *units) : strings.amountUnreadable();
}

} // namespace varnoq
