#pragma once

#include "core/ActiveOperator.h"

#include <QFuture>

namespace varnoq {

class PosDao;

// Opens a till session for the operator (whose "at" is the sign-in time):
// the operator and the renewal time are written together, so a session is
// never stored half.
QFuture<void> openSession(const PosDao& dao, const ActiveOperator& op);
// Ends the till session: both keys go together.
QFuture<void> closeSession(const PosDao& dao);

} // namespace varnoq
