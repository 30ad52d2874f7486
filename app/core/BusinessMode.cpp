/*
 * Maps the store kind to its stored name and back, with retail as the fallback.
 */
#include "core/BusinessMode.h"

namespace varnoq {

BusinessMode parseBusinessMode(const std::optional<QString>& text)
{
    return text && *text == u"fnb" ? BusinessMode::fnb : BusinessMode::retail;
}

QString nameOf(BusinessMode mode)
{
    return mode == BusinessMode::fnb ? QStringLiteral("fnb") : QStringLiteral("retail");
}

} // namespace varnoq
