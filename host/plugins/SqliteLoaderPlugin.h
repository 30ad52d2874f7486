#pragma once

#include "NativePlugin.h"

namespace varnoq::host {

// SQLite library loader: the engine links SQLite itself; this reports which one.
class SqliteLoaderPlugin : public NativePlugin {
    Q_OBJECT
public:
    explicit SqliteLoaderPlugin(QObject* engine);
    static void registerWith(QObject* engine) { new SqliteLoaderPlugin(engine); }

    Q_INVOKABLE QString libraryVersion() const;
};

} // namespace varnoq::host
