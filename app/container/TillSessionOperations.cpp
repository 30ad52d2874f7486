/*
 * Passes the till-session writes on to PosDao; the container forms first read daoProvider, so they
 * write to the store that is active at the moment of the call.
 */
#include "container/TillSessionOperations.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "core/TillSession.h"

namespace varnoq {

QFuture<void> openSession(const PosDao& dao, const ActiveOperator& op)
{
    return dao.writeSession(op);
}

QFuture<void> closeSession(const PosDao& dao)
{
    return dao.endSession();
}

QFuture<void> openSession(Container& container, const ActiveOperator& op)
{
    return openSession(container.read(daoProvider), op);
}

QFuture<void> closeSession(Container& container)
{
    return closeSession(container.read(daoProvider));
}

QFuture<void> renewSession(Container& container)
{
    const PosDao dao = container.read(daoProvider);
    // The time comes from the DAO's own clock, and the stored operator is left alone.
    return dao.writeMeta(QStringLiteral("activeSession"), TillSession(dao.clock().now()).encode());
}

} // namespace varnoq
