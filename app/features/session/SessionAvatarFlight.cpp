/*
 * Computes the box of an avatar moving between two rectangles.
 */
#include "features/session/SessionAvatarFlight.h"

#include <algorithm>
#include <cmath>

namespace varnoq {

std::optional<SessionAvatarFlight> SessionAvatarFlight::start(const QRectF& sourceBox, const ActiveOperator& op,
    SessionAvatarOrigin origin)
{
    // The negated comparison also refuses a NaN size, which `<= 0` would let through.
    if (!(sourceBox.width() > 0) || !(sourceBox.height() > 0))
        return std::nullopt;
    return SessionAvatarFlight {sourceBox, op, origin};
}

QRectF SessionAvatarFlight::rectAt(const QRectF& target, double travel) const
{
    const double t = std::clamp(travel, 0.0, 1.0);
    // Fast first, then slowing: t = 0.5 gives 1 - 0.125 = 0.875 of the way.
    const double eased = 1 - std::pow(1 - t, 3);
    auto mix = [eased](double a, double b) { return a + (b - a) * eased; };
    return QRectF(mix(sourceRect.x(), target.x()), mix(sourceRect.y(), target.y()),
        mix(sourceRect.width(), target.width()), mix(sourceRect.height(), target.height()));
}

} // namespace varnoq
