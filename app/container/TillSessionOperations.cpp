#include "container/TillSessionOperations.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "core/TillSession.h"

#include <QCoreApplication>

namespace varnoq {

namespace {

QString nowText(const PosDao& dao)
{
    return TillSession(dao.clock().now()).encode();
}

} // namespace

QFuture<void> openSession(Container& container, const ActiveOperator& op)
{
    const PosDao dao = container.read(daoProvider);
    return dao.writeMeta(QStringLiteral("activeOperator"), op.encode())
        .then(QCoreApplication::instance(), [dao] { return dao.writeMeta(QStringLiteral("activeSession"), nowText(dao)); })
        .unwrap();
}

QFuture<void> closeSession(Container& container)
{
    const PosDao dao = container.read(daoProvider);
    return dao.deleteMeta(QStringLiteral("activeOperator"))
        .then(QCoreApplication::instance(), [dao](int) { return dao.deleteMeta(QStringLiteral("activeSession")).then([](int) {}); })
        .unwrap();
}

QFuture<void> renewSession(Container& container)
{
    const PosDao dao = container.read(daoProvider);
    return dao.writeMeta(QStringLiteral("activeSession"), nowText(dao));
}

} // namespace varnoq
