#pragma once

#include "core/ActiveOperator.h"

#include <QRectF>

#include <optional>

namespace varnoq {

// Where an avatar flight starts.
enum class SessionAvatarOrigin { tillHeader, compactHeader, rail };

// An avatar on its way into the session page: where it was on the window,
// whose face it is and which avatar it left.
struct SessionAvatarFlight {
    QRectF sourceRect;
    ActiveOperator op;
    SessionAvatarOrigin origin;

    // A flight from a source avatar's box on the window; none unless the box
    // has been laid out with a positive width and height.
    static std::optional<SessionAvatarFlight> start(const QRectF& sourceBox, const ActiveOperator& op,
        SessionAvatarOrigin origin);

    // The copy's box at `travel` (0..1) of the journey towards `target`
    // (position and size together, on an ease-out cubic curve).
    QRectF rectAt(const QRectF& target, double travel) const;
};

} // namespace varnoq
