#pragma once

#include "container/AsyncValue.h"
#include "data/models/IncomingBatch.h"
#include "data/models/OpnameSession.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QVariantMap>

#include <vector>

namespace varnoq {

// The latest goods receipts and stock counts under the report, whatever
// period is shown: the first three of each watch's latest list.
class SummaryStockFigures {
public:
    explicit SummaryStockFigures(const AppLocalizations& strings) : _strings(strings) {}

    QVariantMap build(const AsyncValue<std::vector<IncomingBatch>>& deliveries,
                      const AsyncValue<std::vector<OpnameSession>>& opnames) const;

    // The net change of a stock count: "+12", "0", "-4"; "Tidak terbaca"
    // when the lines add up past 64 bits.
    static QString netChange(const OpnameSession& session, const AppLocalizations& strings);

private:
    const AppLocalizations& _strings;
};

} // namespace varnoq
