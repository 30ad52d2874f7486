#pragma once

#include "core/ActiveOperator.h"

#include <QFuture>

namespace varnoq {

class Container;
class PosDao;

// The writes of the till session on a store (store meta "activeOperator"
// and "activeSession").

// Opens a till session for the operator (whose "at" is the sign-in time):
// the operator and the renewal time are written in one transaction, so a
// session is never stored half.
QFuture<void> openSession(const PosDao& dao, const ActiveOperator& op);
// Ends the till session: both keys go in one transaction.
QFuture<void> closeSession(const PosDao& dao);

// The same on the container's active store.
QFuture<void> openSession(Container& container, const ActiveOperator& op);
QFuture<void> closeSession(Container& container);
// Writes "activeSession" = now, whether or not anybody is signed in.
QFuture<void> renewSession(Container& container);

} // namespace varnoq
