/*
 * Each method tests only for shop and gives any other value the receipt's name, so a further enum
 * value needs its own case in all of them, or two slots would share their keys.
 */
#include "data/db/LogoSlot.h"

namespace varnoq {

QString LogoSlot::name() const
{
    return _value == shop ? QStringLiteral("shop") : QStringLiteral("receipt");
}

QString LogoSlot::fileKey() const
{
    return _value == shop ? QStringLiteral("shopLogo") : QStringLiteral("receiptLogo");
}

QString LogoSlot::contentKey() const
{
    return _value == shop ? QStringLiteral("shopLogoKey") : QStringLiteral("receiptLogoKey");
}

QString LogoSlot::uploadedKey() const
{
    return _value == shop ? QStringLiteral("shopLogoUploaded") : QStringLiteral("receiptLogoUploaded");
}

QString LogoSlot::profileColumn() const
{
    return _value == shop ? QStringLiteral("logo_key") : QStringLiteral("receipt_logo_key");
}

} // namespace varnoq
