#pragma once

#include "data/db/schema/PosDatabase.h"

#include <QString>

#include <functional>

namespace varnoq {

// The throw-away store database of the demo: "varnoq_demo.sqlite" in the
// application-support folder, with SQLite's companions beside it. It never
// outlives the process: the start-up deletes it before any store opens.
class DemoDatabase
{
public:
    static constexpr const char* fileName = "varnoq_demo.sqlite";

    explicit DemoDatabase(std::function<QString()> supportDirectory);
    // Over the per-user application-support folder.
    static DemoDatabase inApplicationSupport();

    // The demo database file's full path.
    QString file() const;
    // Deletes the file, then its companions ("-wal", "-shm", "-journal") and
    // its search index (StoreFiles::indexSuffixes),
    // each when it exists. A file that cannot be deleted fails with
    // FileOperationException.
    void remove() const;
    // A store database on a new worker of its own, over the demo file
    // (created and migrated on the first statement); returns at once.
    PosDatabase open() const;

private:
    std::function<QString()> _supportDirectory;
};

} // namespace varnoq
