#include "features/stock/AppStockNeighbours.h"

#include "core/MoneyFormat.h"

namespace varnoq {

QFuture<std::optional<QString>> AppStockNeighbours::openProductWizard(const ProductWizardStart&)
{
    return QtFuture::makeReadyFuture(std::optional<QString>());
}

QString AppStockNeighbours::marginLabel(qint64 cost, qint64 price) const
{
    const qint64 profit = price - cost;
    qint64 percent = 0;
    if (price > 0) {
        const qint64 scaled = profit * 100;
        percent = scaled / price;
        const qint64 rest = scaled % price;
        if (2 * (rest < 0 ? -rest : rest) >= price)
            percent += scaled < 0 ? -1 : 1;
    }
    return _strings->catalogMargin(money(profit), percent);
}

QFuture<std::optional<QStringList>> AppStockNeighbours::scanBarcodeSession(StockScanMode, Lookup, UnknownCode)
{
    return QtFuture::makeReadyFuture(std::optional<QStringList>());
}

} // namespace varnoq
