/*
 * Builds the test device and offers helpers that look at store files from outside the
 * application's own database layer. The helpers open a short-lived SQLite connection per call and
 * turn failures to open, prepare or execute into exceptions, so a broken fixture shows up as a
 * test error. Tests close a session before reading its file this way, which makes the comparison
 * one of stored content. The fixture itself wires one clock, system database and token store into
 * a real StoreManager.
 */
#include "DeviceFixture.h"

#include "data/demo/DemoSeeder.h"

#include <QTimeZone>

#include <sqlite3.h>

#include <stdexcept>

namespace varnoq::storetest {

namespace {

// Ties the connection to a scope, so it is closed even when a helper throws after opening it.
struct Db
{
    sqlite3* handle = nullptr;
    Db(const QString& path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("open ") + sqlite3_errmsg(handle));
    }
    ~Db() { sqlite3_close(handle); }
};

// Gives one string per result row with its cells joined by '|'. A row of 7, NULL and 'Es teh'
// becomes "7|<null>|Es teh"; a single-column query gives plain values.
QStringList columnOf(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("prepare ") + sqlite3_errmsg(db));
    QStringList out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            // SQLite returns a null pointer for SQL NULL. The marker keeps such a cell distinct
            // from an empty string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            cells << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
        }
        out << cells.join(u'|');
    }
    sqlite3_finalize(st);
    return out;
}

} // namespace

QStringList storeRows(const QString& path)
{
    const Db db(path, SQLITE_OPEN_READONLY);
    QStringList out;
    for (const QString& table :
         columnOf(db.handle, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        QStringList rows = columnOf(db.handle, QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        // SQL promises no row order without ORDER BY, so the lines are sorted to make two files
        // comparable.
        rows.sort();
        for (const QString& row : rows)
            out << table + u':' + row;
    }
    return out;
}

qint64 rowCount(const QString& path, const QString& table)
{
    const Db db(path, SQLITE_OPEN_READONLY);
    // COUNT(*) gives one row with one cell, so the first line is the number as text: "12" becomes
    // 12.
    return columnOf(db.handle, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).value(0).toLongLong();
}

void execOn(const QString& path, const QString& sql)
{
    // The create flag lets a test build a new database at a path where no file exists yet.
    const Db db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    char* error = nullptr;
    if (sqlite3_exec(db.handle, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        // SQLite allocated the message, so it is copied first and then released with SQLite's own
        // function.
        sqlite3_free(error);
        throw std::runtime_error("exec " + message);
    }
}

QStringList fileNames(const QString& folder)
{
    // Hidden and system entries are included so that leftover files cannot escape a test's check.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Members are initialised in the order of their declaration: the temporary folder must come first,
// since the paths derive from it, and the manager last, since it copies the parts before it.
DeviceFixture::DeviceFixture()
    : clock(std::make_shared<ManualClock>(QDateTime::currentDateTimeUtc())),
      systemDatabase(Database::open(_root.filePath(QStringLiteral("system.db")))),
      system(systemDatabase, clock),
      tokens(std::make_shared<InMemoryTokenStore>()),
      files([dir = _root.filePath(QStringLiteral("support"))] { return dir; }),
      manager(system, tokens, files, clock)
{
    QDir().mkpath(supportDir());
    QDir().mkpath(tempDir());
}

DeviceFixture::~DeviceFixture()
{
    // The destructor body runs before the members are destroyed, so the database is closed while
    // its folder still exists.
    await(systemDatabase.connection()->close());
}

StoreSession DeviceFixture::openSeededStore()
{
    const StoreSession session = await(manager.openActive());
    const PosDao dao(session.database(), clock, session.tillRef());
    await(seedDemoStore(dao, QStringLiteral("IDR")));
    return session;
}

std::vector<StoreRegistryRow> DeviceFixture::registry()
{
    return await(systemDatabase.run([](Connection& c) {
        std::vector<StoreRegistryRow> rows;
        for (const SqlRow& row : c.select(QStringLiteral("SELECT id, server_id, name FROM store_registry ORDER BY id"))) {
            // Only id, server id and name are filled in; the other fields keep their defaults and
            // should not be compared.
            StoreRegistryRow r;
            r.id = row.text(u"id");
            r.serverId = row.optionalText(u"server_id");
            r.name = row.text(u"name");
            rows.push_back(r);
        }
        return rows;
    }));
}

} // namespace varnoq::storetest
