/*
 * Gives each sales period a fixed text; a value outside the four enumerators falls past the switch
 * and gives a null string.
 */
#include "core/SalesRange.h"

namespace varnoq {

QString toString(SalesRange range)
{
    switch (range) {
    case SalesRange::today:
        return QStringLiteral("SalesRange.today");
    case SalesRange::yesterday:
        return QStringLiteral("SalesRange.yesterday");
    case SalesRange::last7:
        return QStringLiteral("SalesRange.last7");
    case SalesRange::last30:
        return QStringLiteral("SalesRange.last30");
    }
    return {};
}

} // namespace varnoq
