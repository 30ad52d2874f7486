#include "DeviceTestSupport.h"

#include "core/CrashReporter.h"
#include "data/db/LastErrorWriter.h"
#include "data/db/SystemDao.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace varnoq;
using namespace varnoq::devicetest;

namespace {

SystemDao systemDaoAt(const QString& path)
{
    return SystemDao(SystemDatabase(Database::open(path)));
}

// Runs the event loop where nothing may escape, as the process entry does:
// an exception thrown by a handler ends the process through std::terminate.
void runEventLoopToTheEnd() noexcept
{
    QCoreApplication::exec();
}

} // namespace

TEST(LastErrorWriterTest, ReplacesTheStoredRecord)
{
    const SystemDao dao = systemDaoAt(QStringLiteral(":memory:"));
    LastErrorWriter writer(dao);
    awaitFuture(writer(QStringLiteral("2025-01-02T03:04:05.006 first")));
    awaitFuture(writer(QStringLiteral("2025-01-02T03:04:06.000 second")));
    EXPECT_EQ(awaitFuture(dao.readMeta(QStringLiteral("lastError"))), QStringLiteral("2025-01-02T03:04:06.000 second"));
}

TEST(LastErrorWriterTest, ExceptionThrownInAnEventHandlerReachesLastError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dying process runs this test again from the start: it finds the
    // folder of the first run in the environment it inherited.
    static const char* folderVariable = "VARNOQ_LAST_ERROR_TEST_FOLDER";
    std::optional<QTemporaryDir> dir;
    QString folder = qEnvironmentVariable(folderVariable);
    if (folder.isEmpty()) {
        dir.emplace();
        ASSERT_TRUE(dir->isValid());
        folder = dir->path();
        qputenv(folderVariable, folder.toLocal8Bit());
    }
    const QString path = folder + QStringLiteral("/system.db");

    EXPECT_DEATH(
        {
            CrashReporter reporter(LastErrorWriter(systemDaoAt(path)));
            reporter.install();
            QTimer::singleShot(0, [] { throw std::runtime_error("Rak penuh: stok tidak bisa disimpan"); });
            runEventLoopToTheEnd();
        },
        "");
    qunsetenv(folderVariable);

    const auto record = awaitFuture(systemDaoAt(path).readMeta(QStringLiteral("lastError")));
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} "
                                                  "Rak penuh: stok tidak bisa disimpan"))
                    .match(*record)
                    .hasMatch())
        << record->toStdString();
}
