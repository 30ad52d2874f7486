/*
 * Both calls pass straight through to the dao and hand back its future, unwaited.
 */
#include "features/session/TillSessionActions.h"

#include "data/db/PosDao.h"

namespace varnoq {

QFuture<void> openSession(const PosDao& dao, const ActiveOperator& op)
{
    return dao.writeSession(op);
}

QFuture<void> closeSession(const PosDao& dao)
{
    return dao.endSession();
}

} // namespace varnoq
