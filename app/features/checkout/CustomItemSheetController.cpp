/*
 * Holds the name and price typed for a custom line and hands them on once they form a usable item.
 * Both setters store the text and emit changed(), on which the view can reread price() and
 * valid(). submit() checks valid() again and trims the name only then, so the stored name keeps
 * its spaces while the user types.
 */
#include "features/checkout/CustomItemSheetController.h"

#include "core/MoneyFormat.h"
#include "features/checkout/AmountInput.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

CustomItemSheetController::CustomItemSheetController(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QObject(parent), _strings(std::move(strings))
{
    const AppLocalizations& s = *_strings;
    _text = {
        {"title", s.customItemTitle()},
        {"subtitle", s.customItemSubtitle()},
        {"name", s.customItemName()},
        {"price", s.customItemPrice()},
        {"add", s.customItemAdd()},
        {"clear", s.checkoutClear()},
        {"close", s.commonClose()},
    };
}

void CustomItemSheetController::setName(const QString& name)
{
    if (_name == name)
        return;
    _name = name;
    emit changed();
}

void CustomItemSheetController::setPriceText(const QString& text)
{
    // Compared after filtering, so a keystroke that the filter removes emits nothing.
    const QString filtered = AmountInput::filter(text);
    if (filtered == _priceText)
        return;
    _priceText = filtered;
    emit changed();
}

qint64 CustomItemSheetController::price() const
{
    return parseMoney(_priceText).value_or(0);
}

bool CustomItemSheetController::valid() const
{
    // An empty or unreadable price counts as 0 and fails here, as does a name of spaces alone.
    return !_name.trimmed().isEmpty() && price() > 0;
}

QString CustomItemSheetController::symbol() const
{
    return MoneyFormat::active().symbol();
}

bool CustomItemSheetController::seed()
{
    if (_seeded)
        return false;
    _seeded = true;
    _name = _strings->customItemDefaultName();
    emit changed();
    return true;
}

bool CustomItemSheetController::submit()
{
    if (!valid())
        return false;
    emit submitted(_name.trimmed(), price());
    return true;
}

} // namespace varnoq
