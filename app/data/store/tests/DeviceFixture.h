#pragma once

// A device in a temporary folder for the store manager, backup and restore
// tests: an application-support folder with a real system database and
// store files, a temporary folder, and an in-memory token store.

#include "core/ManualClock.h"
#include "data/api/tests/AwaitFuture.h"
#include "data/db/PosDao.h"
#include "data/db/StoreFiles.h"
#include "data/db/SystemDao.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/store/StoreManager.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace varnoq::storetest {

using test::await;

// Every row of every table of a store file, as text lines in a stable
// order: what "identical rows" means in these tests. Read with SQLite
// directly, read-only.
QStringList storeRows(const QString& path);
// Number of rows of a table in a store file.
qint64 rowCount(const QString& path, const QString& table);
// Runs statements on a store file with SQLite directly (fixtures only).
void execOn(const QString& path, const QString& sql);
// The file names in a folder, sorted.
QStringList fileNames(const QString& folder);

class DeviceFixture : public ::testing::Test
{
protected:
    DeviceFixture();
    ~DeviceFixture() override;

    QString supportDir() const { return _root.filePath(QStringLiteral("support")); }
    QString tempDir() const { return _root.filePath(QStringLiteral("temp")); }
    QString storeFile(const QString& id) const { return files.fileOf(id); }

    // The session of a new draft store filled with the demo shop.
    StoreSession openSeededStore();
    // Closes a session's database.
    void close(const StoreSession& session) { await(session.database().close()); }
    std::optional<QString> entry(const char* key) { return await(system.readMeta(QString::fromLatin1(key))); }
    std::vector<StoreRegistryRow> registry();

    QTemporaryDir _root;
    std::shared_ptr<ManualClock> clock;
    SystemDatabase systemDatabase;
    SystemDao system;
    std::shared_ptr<InMemoryTokenStore> tokens;
    StoreFiles files;
    StoreManager manager;
};

} // namespace varnoq::storetest
