/*
 * Keeps the discount amount as the text of its field and derives the other figures from it.
 * Typing, the percent chips and clearing all write _amountText, and value() parses it back
 * whenever a figure is needed. Nothing here changes the sale: the result is read through
 * applied().
 */
#include "features/checkout/DiscountSheetController.h"

#include "core/MoneyFormat.h"
#include "features/checkout/AmountInput.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

DiscountSheetController::DiscountSheetController(qint64 discount, qint64 subtotal,
                                                 std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QObject(parent), _subtotal(subtotal), _strings(std::move(strings))
{
    const AppLocalizations& s = *_strings;
    _text = {
        {"title", s.saleDiscount()},
        {"subtitle", s.discountSubtitle()},
        {"field", s.saleDiscount()},
        {"clear", s.checkoutClear()},
        {"close", s.commonClose()},
        {"subtotal", s.saleSubtotal()},
        {"discount", s.saleDiscount()},
        {"totalAfter", s.discountTotalAfter()},
        {"tooBig", s.discountTooBig()},
        {"apply", s.discountApply()},
    };
    // Without a discount the field starts empty instead of showing a zero.
    if (discount >= 1)
        _amountText = MoneyFormat::active().editText(discount);
}

void DiscountSheetController::setAmountText(const QString& text)
{
    const QString filtered = AmountInput::filter(text);
    if (filtered == _amountText)
        return;
    _amountText = filtered;
    emit changed();
}

qint64 DiscountSheetController::value() const
{
    return parseMoney(_amountText).value_or(0);
}

QString DiscountSheetController::subtotalText() const
{
    return money(_subtotal);
}

QString DiscountSheetController::discountText() const
{
    const qint64 v = value();
    return v > 0 ? QStringLiteral("- ") + money(v) : QString();
}

QString DiscountSheetController::totalAfterText() const
{
    // Goes below zero while the amount is too big; tooBig() tells the view.
    return money(_subtotal - value());
}

QString DiscountSheetController::symbol() const
{
    return MoneyFormat::active().symbol();
}

// For 15 % of 12345 the whole hundreds give 123 * 15 = 1845 and the rest 45 * 15 / 100 = 6,
// together 1851.
qint64 DiscountSheetController::percentOf(qint64 subtotal, int percent)
{
    // Split so that no step leaves 64 bits; truncates toward zero like the
    // plain product would.
    return subtotal / 100 * percent + subtotal % 100 * percent / 100;
}

void DiscountSheetController::_setAmount(qint64 amount)
{
    _amountText = MoneyFormat::active().editText(amount);
    emit changed();
}

void DiscountSheetController::choosePercent(int percent)
{
    _setAmount(percentOf(_subtotal, percent));
}

void DiscountSheetController::clearAmount()
{
    _setAmount(0);
}

qint64 DiscountSheetController::applied() const
{
    // -1 cannot be mistaken for a discount, while 0 is a valid amount that removes it.
    return tooBig() ? -1 : value();
}

} // namespace varnoq
