/*
 * Holds the two typed texts of a price sheet and reads them as money afresh for each help text and
 * at save(). Typing clears the error of that field only. save() checks the price first, then the
 * cost, and emits accepted only when both pass; close() then disposes of the sheet.
 */
#include "features/stock/IncomingPriceSheetController.h"

#include "core/Amounts.h"
#include "core/MoneyFormat.h"

namespace varnoq {

// The cost text is filled even when the cost is not shown, so saving an untouched sheet passes the
// existing cost on instead of clearing it.
IncomingPriceSheetController::IncomingPriceSheetController(QString name, qint64 price, std::optional<qint64> cost,
                                                           bool canViewProfit,
                                                           std::shared_ptr<StockNeighbours> neighbours,
                                                           std::shared_ptr<const AppLocalizations> strings,
                                                           QObject* parent)
    : QObject(parent), _name(std::move(name)), _showCost(canViewProfit), _neighbours(std::move(neighbours)),
      _strings(std::move(strings)), _priceText(MoneyFormat::active().editText(price)),
      _costText(cost ? MoneyFormat::active().editText(*cost) : QString())
{
}

void IncomingPriceSheetController::setPriceText(const QString& text)
{
    if (_priceText == text)
        return;
    _priceText = text;
    _errorText.clear();
    emit changed();
}

void IncomingPriceSheetController::setCostText(const QString& text)
{
    if (_costText == text)
        return;
    _costText = text;
    _costErrorText.clear();
    emit changed();
}

QString IncomingPriceSheetController::symbol() const
{
    return MoneyFormat::active().symbol() + QLatin1Char(' ');
}

QString IncomingPriceSheetController::priceHelp() const
{
    const auto price = parseMoney(_priceText);
    if (!price || *price < 1)
        return _strings->incomingPriceSellHint();
    return money(*price);
}

// The margin label needs a readable cost other than 0 and a price of at least 1. An empty cost or
// a cost of 0 has its own text, whatever the price.
QString IncomingPriceSheetController::costHelp() const
{
    if (_costText.trimmed().isEmpty())
        return _strings->incomingPriceCostOptional();
    const auto cost = parseMoney(_costText);
    if (cost && *cost == 0)
        return _strings->incomingPriceCostZero();
    const auto price = parseMoney(_priceText);
    if (!price)
        return _strings->incomingPriceCostHint();
    if (*price >= 1 && cost && _neighbours)
        return _neighbours->marginLabel(*cost, *price);
    return _strings->incomingPriceCostHint();
}

bool IncomingPriceSheetController::save()
{
    const auto price = parseMoney(_priceText);
    // Tested before the lower bound, so a readable but inadmissible amount gets its own message.
    if (price && !amountAdmissible(*price)) {
        _errorText = _strings->amountTooLarge();
        emit changed();
        return false;
    }
    if (!price || *price <= 0) {
        _errorText = _strings->incomingPriceInvalid();
        emit changed();
        return false;
    }
    // Stays invalid when the cost field is blank, which the receiver reads as no cost. A typed 0
    // is sent as a valid cost.
    QVariant cost;
    if (!_costText.trimmed().isEmpty()) {
        const auto parsed = parseMoney(_costText);
        // A cost that does not read would otherwise clear the product's cost.
        if (parsed && !amountAdmissible(*parsed)) {
            _costErrorText = _strings->amountTooLarge();
            emit changed();
            return false;
        }
        if (!parsed || *parsed < 0) {
            _costErrorText = _strings->incomingCostInvalid();
            emit changed();
            return false;
        }
        cost = *parsed;
    }
    emit accepted(*price, cost);
    return true;
}

void IncomingPriceSheetController::close()
{
    // Deferred deletion lets a QML call on this object return before it goes.
    deleteLater();
}

} // namespace varnoq
