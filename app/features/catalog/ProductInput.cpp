#include "features/catalog/ProductInput.h"

#include "core/MoneyFormat.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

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
    if (!p || *p < 1)
        return strings.cataloguePriceRequired();
    return std::nullopt;
}

std::optional<QString> ProductInput::costError(const AppLocalizations& strings) const
{
    if (!costText.trimmed().isEmpty() && !cost())
        return strings.catalogueCostUnreadable();
    return std::nullopt;
}

std::optional<QString> ProductInput::stockError(const AppLocalizations& strings) const
{
    const auto s = stock();
    if (!s || *s < 0)
        return strings.catalogueStockNegative();
    return std::nullopt;
}

} // namespace varnoq
