/*
 * Seeds one real store database in a temporary folder, keeps its bytes for the life of the
 * process, and wraps them with a manifest and two tiny images into packages that each caller may
 * alter freely. The remaining helpers run Python, move whole files in and out, and read the peak
 * memory that Linux reports under /proc. Python and file failures surface as std::runtime_error,
 * while the memory reading falls back to -1.
 */
#include "BackupTestSupport.h"

#include "core/ManualClock.h"
#include "data/api/tests/AwaitFuture.h"
#include "data/db/PosDao.h"
#include "data/demo/DemoSeeder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <stdexcept>

namespace varnoq::backuptest {

const QByteArray& storeDatabaseBytes()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.db"));
        {
            // The inner scope ends, with the close awaited, before the file is read; the folder is
            // deleted when the lambda returns, so only the bytes survive.
            const PosDatabase database(Database::open(path));
            const auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 5), QTime(8, 0), QTimeZone::utc()));
            const PosDao dao(database, clock, QStringLiteral("till-1"));
            test::await(dao.ensureLocalIdentity());
            test::await(seedDemoStore(dao, QStringLiteral("IDR")));
            test::await(database.close());
        }
        return readFile(path);
    }();
    return bytes;
}

BackupPackage samplePackage(const QString& storeName)
{
    BackupPackage package;
    package.manifest.createdAt = QDateTime(QDate(2026, 3, 5), QTime(8, 30), QTimeZone::utc());
    package.manifest.storeName = storeName;
    package.manifest.storeId = QStringLiteral("cloud-1");
    package.database = storeDatabaseBytes();
    package.images.insert(QStringLiteral("kopi.jpg"), QByteArray("\xff\xd8\xff\xe0 kopi", 9));
    package.images.insert(QStringLiteral("teh.png"), QByteArray("\x89PNG teh", 8));
    return package;
}

QByteArray runPython(const QString& script, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    // A failed start, a run beyond two minutes, a crash and a non-zero exit code all end in the
    // throw.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("python failed: " + process.readAllStandardError().toStdString());
    return process.readAllStandardOutput();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmHWM:   5120 kB" loses its six-character label, is trimmed to "5120 kB", and yields
        // 5120.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void resetPeakMemory()
{
    // Writing 5 sets the recorded peak back to the current resident size.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace varnoq::backuptest
