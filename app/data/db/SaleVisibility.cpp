/*
 * Maps each visibility to a fixed text; a value outside the three enumerators falls past the
 * switch and gives a null string.
 */
#include "data/db/SaleVisibility.h"

namespace varnoq {

QString toString(SaleVisibility visibility)
{
    switch (visibility) {
    case SaleVisibility::all:
        return QStringLiteral("SaleVisibility.all");
    case SaleVisibility::live:
        return QStringLiteral("SaleVisibility.live");
    case SaleVisibility::voided:
        return QStringLiteral("SaleVisibility.voided");
    }
    return {};
}

} // namespace varnoq
