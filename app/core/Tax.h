#pragma once

#include <QtGlobal>

namespace varnoq {

// Tax arithmetic on amounts (minor units) and rates in basis points (1100 = 11 %).
// Results are rounded half away from zero; an amount or rate below 1 gives no tax.
// A result beyond 64 bits raises std::overflow_error.

// Tax added on top of an amount: amount × rate ÷ 10000.
qint64 exclusiveTax(qint64 amount, qint64 rateBp);
// Tax contained in an amount that includes it: amount × rate ÷ (rate + 10000).
qint64 includedTax(qint64 amount, qint64 rateBp);
// includedTax when prices include the tax, else exclusiveTax.
qint64 taxFor(qint64 amount, qint64 rateBp, bool inclusive);
// What the customer pays: the amount when prices include the tax, else amount + exclusiveTax.
qint64 dueFor(qint64 amount, qint64 rateBp, bool inclusive);

} // namespace varnoq
