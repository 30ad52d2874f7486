/*
 * Keeps a copy of the active operator's presence and name for the rail, and turns a tap into two
 * container writes: the avatar flight, then the open flag of the session page. The copy is
 * refreshed from activeOperatorProvider, while a tap reads the provider again because the flight
 * needs the whole operator.
 */
#include "SessionRailIdentityController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "features/session/SessionAvatarFlight.h"
#include "ShellStrings.h"

namespace varnoq {

SessionRailIdentityController::SessionRailIdentityController(Container& container, QObject* parent)
    : QObject(parent)
    , _container(container)
{
    _container.follow<AsyncValue<std::optional<ActiveOperator>>>(activeOperatorProvider, this,
        [this](const AsyncValue<std::optional<ActiveOperator>>& op) {
            // Two levels must be filled: the async value itself and the optional operator inside
            // it. If either is empty, the rail has no operator and an empty name.
            const bool has = op.value && op.value->has_value();
            const QString name = has ? (*op.value)->name() : QString();
            // Updates that alter neither the presence nor the name stop here, so QML bindings are
            // not run again for them.
            if (has == _hasOperator && name == _operatorName)
                return;
            _hasOperator = has;
            _operatorName = name;
            emit operatorChanged();
        });
}

QString SessionRailIdentityController::sessionLabel() const
{
    return appStrings()->sessionTitle();
}

void SessionRailIdentityController::open(const QRectF& faceRect)
{
    const auto& op = _container.read(activeOperatorProvider);
    if (op.value && op.value->has_value()) {
        // The flight must be stored before the page is opened, because the page's controller reads
        // it once while being built. Without an operator or a flight the page still opens.
        if (const auto flight = SessionAvatarFlight::start(faceRect, **op.value, SessionAvatarOrigin::rail))
            _container.set(sessionAvatarFlightProvider, QVariant::fromValue(*flight));
    }
    _container.set(sessionPageOpenProvider, true);
}

} // namespace varnoq
