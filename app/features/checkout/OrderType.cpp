/*
 * Translates between the order type and its wire text; both directions must agree on "takeaway",
 * or a stored takeaway order would come back as dine-in.
 */
#include "features/checkout/OrderType.h"

namespace varnoq {

QString OrderType::wire() const
{
    return _value == takeaway ? QStringLiteral("takeaway") : QStringLiteral("dine_in");
}

OrderType OrderType::parse(const std::optional<QString>& text)
{
    return text && *text == QLatin1String("takeaway") ? takeaway : dineIn;
}

} // namespace varnoq
