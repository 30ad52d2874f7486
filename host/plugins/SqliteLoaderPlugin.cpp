/*
 * Names the SQLite plug-in and reports the version of the library in use at run time.
 */
#include "SqliteLoaderPlugin.h"

#include "../../platform/UiEngine.h"
#include <sqlite3.h>
namespace varnoq::host {

SqliteLoaderPlugin::SqliteLoaderPlugin(QObject* engine)
    : NativePlugin(platform::kSqliteLoaderPlugin, engine)
{
}

QString SqliteLoaderPlugin::libraryVersion() const
{
    return QString::fromLatin1(sqlite3_libversion());
}

} // namespace varnoq::host
