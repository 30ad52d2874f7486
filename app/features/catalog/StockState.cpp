/*
 * Sorts a stock figure into one of three states and maps a state to its label and colour role,
 * without keeping any state of its own.
 */
#include "features/catalog/StockState.h"

#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

StockState stockStateOf(qint64 stock, qint64 threshold)
{
    if (stock <= 0)
        return StockState::out;
    // Zero and below are already gone here. With a threshold of 5, 5 is low and 6 is ok; with a
    // threshold of 0 nothing is low.
    if (stock <= threshold)
        return StockState::low;
    return StockState::ok;
}

QString stockStateLabel(const AppLocalizations& strings, StockState state)
{
    switch (state) {
    case StockState::out:
        return strings.catalogueStockOut();
    case StockState::low:
        return strings.catalogueStockLow();
    case StockState::ok:
        break;
    }
    return strings.catalogueStockOk();
}

QString stockStateColorRole(StockState state)
{
    switch (state) {
    case StockState::out:
        return QStringLiteral("error");
    case StockState::low:
        return QStringLiteral("tertiary");
    case StockState::ok:
        break;
    }
    return QStringLiteral("muted");
}

} // namespace varnoq
