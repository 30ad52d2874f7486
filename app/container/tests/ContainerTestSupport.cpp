/*
 * Sets up a throwaway device for a test and hands out containers already supplied with its system
 * database and store.
 */
#include "ContainerTestSupport.h"

#include "data/db/PosDao.h"

namespace varnoq::containertest {

DataHome::DataHome()
{
    _previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", _dir.path().toUtf8());
}

DataHome::~DataHome()
{
    qputenv("XDG_DATA_HOME", _previous);
}

// The DataHome base is built first, so both databases open inside the temporary folder.
DeviceFolder::DeviceFolder()
    : system(SystemDatabase::open())
    , session(openStore(QStringLiteral("s1")))
{
}

DeviceFolder::~DeviceFolder()
{
    // This runs before the base is destroyed, so both files are closed while their folder still
    // exists.
    awaitFuture(session.database().close());
    awaitFuture(system.connection()->close());
}

StoreSession DeviceFolder::openStore(const QString& id)
{
    StoreFiles files([] { return SystemDatabase::applicationSupportFolder(); });
    PosDatabase database = files.open(id);
    awaitFuture(PosDao(database, {}, QStringLiteral("till-1")).ensureLocalIdentity());
    return StoreSession(id, QStringLiteral("till-1"), database);
}

std::unique_ptr<Container> DeviceFolder::container()
{
    auto c = std::make_unique<Container>();
    c->supply(systemDatabaseProvider, system);
    c->supply(initialStoreSessionProvider, session);
    return c;
}

} // namespace varnoq::containertest
