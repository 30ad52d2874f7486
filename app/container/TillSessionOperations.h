#pragma once

#include "core/ActiveOperator.h"

#include <QFuture>

namespace varnoq {

class Container;

// The writes of the till session on the active store (store meta
// "activeOperator" and "activeSession").

// Stores the operator, then the renewal time now (the second write after
// the first has completed).
QFuture<void> openSession(Container& container, const ActiveOperator& op);
// Deletes "activeOperator", then "activeSession".
QFuture<void> closeSession(Container& container);
// Writes "activeSession" = now, whether or not anybody is signed in.
QFuture<void> renewSession(Container& container);

} // namespace varnoq
