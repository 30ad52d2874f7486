/*
 * Computes the margin in doubles, so the multiplication by 100 cannot overflow 64 bits, and
 * marginLabel pairs it with the plain difference.
 */
#include "features/catalog/Margin.h"

#include "core/MoneyFormat.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <cmath>

namespace varnoq {

int marginPercent(qint64 cost, qint64 price)
{
    if (price <= 0)
        return 0;
    // Cost 7000 at price 10000 gives 3000 × 100 ÷ 10000 = 30; cost 12000 gives -20.
    const double percent = (double(price) - double(cost)) * 100.0 / double(price);
    return int(std::round(percent)); // std::round rounds halves away from zero
}

QString marginLabel(const AppLocalizations& strings, qint64 cost, qint64 price)
{
    return strings.catalogMargin(money(price - cost), marginPercent(cost, price));
}

} // namespace varnoq
