/*
 * Reads the typed texts of a product as numbers and chooses the message for one that cannot be
 * accepted. The checks call the same readers the save uses later, so both see the same value.
 */
#include "features/catalog/ProductInput.h"

#include "core/Amounts.h"
#include "core/MoneyFormat.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <algorithm>

namespace varnoq {

namespace {

// The digits of the largest amount.
constexpr int AmountDigits = 12;
// Ties AmountDigits to the limit: 999'999'999'999 has 12 digits, and a changed limit stops the
// build until both agree.
static_assert(kAmountLimit == 999'999'999'999);

} // namespace

std::optional<qint64> ProductInput::price() const
{
    return parseMoney(priceText);
}

std::optional<qint64> ProductInput::cost() const
{
    if (costText.trimmed().isEmpty())
        return std::nullopt;
    return parseMoney(costText);
}

std::optional<qint64> ProductInput::stock() const
{
    const QString text = stockText.trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QString> ProductInput::nameError(const AppLocalizations& strings) const
{
    if (name.isEmpty())
        return strings.catalogueNameRequired();
    return std::nullopt;
}

std::optional<QString> ProductInput::priceError(const AppLocalizations& strings) const
{
    const auto p = price();
    // Too many digits even for 64 bits is the same refusal as a figure beyond the bound.
    const auto digits = std::count_if(priceText.begin(), priceText.end(), [](QChar c) { return c.isDigit(); });
    // Digits are counted only when no price could be read: 13 or more mean too large, while "abc"
    // has none and falls through to the next check.
    if ((p && !amountAdmissible(*p)) || (!p && digits > AmountDigits))
        return strings.amountTooLarge();
    if (!p || *p < 1)
        return strings.cataloguePriceRequired();
    return std::nullopt;
}

std::optional<QString> ProductInput::costError(const AppLocalizations& strings) const
{
    // cost() gives none for blank and for unreadable text alike, so the blank case is ruled out
    // first.
    if (!costText.trimmed().isEmpty() && !cost())
        return strings.catalogueCostUnreadable();
    return std::nullopt;
}

std::optional<QString> ProductInput::stockError(const AppLocalizations& strings) const
{
    const QString text = stockText.trimmed();
    // Separates too large from wrong: 25 digits do not fit 64 bits yet count as too large, while
    // "-5" and "2x" are not all digits and get the negative stock message.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    const auto s = stock();
    if (digits && (!s || !amountAdmissible(*s)))
        return strings.amountTooLarge();
    if (!s || *s < 0)
        return strings.catalogueStockNegative();
    return std::nullopt;
}

} // namespace varnoq
