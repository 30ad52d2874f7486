/*
 * Pins down the manifest that travels in a backup package: its exact JSON, the values the reader
 * refuses and with which code, the file name derived from it, and the texts shown for failures.
 * The tests start from one valid sample and change a single thing at a time, so a failure points
 * at the field concerned. codeOf() turns a refusal into a comparable string.
 */
#include "data/backup/BackupFormatException.h"
#include "data/backup/BackupManifest.h"
#include "data/backup/BackupVersionException.h"
#include "core/LocalizedError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace varnoq;
using Json = BackupManifest::Json;

namespace {

BackupManifest sample()
{
    BackupManifest m;
    m.createdAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 123), QTimeZone::utc());
    m.storeName = QStringLiteral("Warung Bu Sri!");
    m.businessMode = QStringLiteral("retail");
    m.currency = QStringLiteral("IDR");
    m.plan = QStringLiteral("free");
    m.schemaVersion = 26;
    // The exclamation mark in the store name above must survive in the JSON but vanish from the
    // file name.
    m.storeId = QStringLiteral("st_1");
    return m;
}

QString codeOf(const Json& json)
{
    try {
        BackupManifest::fromJson(json);
    } catch (const BackupFormatException& e) {
        return e.code();
    }
    // The manifest was accepted. An exception of another type is not caught and fails the test.
    return QStringLiteral("<none>");
}

} // namespace

TEST(BackupManifestTest, JsonHasTheKeysInOrderAndReadsBack)
{
    const BackupManifest m = sample();
    // Compared as text, because parsing would hide a change in key order, in the milliseconds or
    // in the trailing Z.
    EXPECT_EQ(m.toJsonBytes().toStdString(),
              R"({"format":1,"createdAt":"2026-03-05T14:07:09.123Z","storeName":"Warung Bu Sri!","businessMode":"retail",)"
              R"("currency":"IDR","plan":"free","schemaVersion":26,"storeId":"st_1"})");
    EXPECT_EQ(BackupManifest::fromJson(m.toJson()), m);

    BackupManifest unbound = m;
    unbound.storeId.reset();
    // A missing store id is written as an explicit null; the table below shows that leaving the
    // key out is accepted as well.
    EXPECT_TRUE(unbound.toJson()["storeId"].is_null());
    EXPECT_EQ(BackupManifest::fromJson(unbound.toJson()).storeId, std::nullopt);
}

TEST(BackupManifestTest, FieldsOfTheWrongKindAreRefusedWithTheirCodes)
{
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* code;
    };
    // A version of 26.5 is refused, not rounded, while 25 passes: reading a manifest checks the
    // kind of the version, not whether it suits the application.
    const std::vector<Case> cases{
        {"format 2", [](Json& j) { j["format"] = 2; }, "unsupported_format"},
        {"format text", [](Json& j) { j["format"] = "1"; }, "unsupported_format"},
        {"no format", [](Json& j) { j.erase("format"); }, "unsupported_format"},
        {"bad date", [](Json& j) { j["createdAt"] = "kemarin"; }, "invalid_manifest"},
        {"name not text", [](Json& j) { j["storeName"] = 5; }, "invalid_manifest"},
        {"no plan", [](Json& j) { j.erase("plan"); }, "invalid_manifest"},
        {"version text", [](Json& j) { j["schemaVersion"] = "26"; }, "invalid_manifest"},
        {"version real", [](Json& j) { j["schemaVersion"] = 26.5; }, "invalid_manifest"},
        {"store id number", [](Json& j) { j["storeId"] = 7; }, "invalid_manifest"},
        {"store id absent", [](Json& j) { j.erase("storeId"); }, "<none>"},
        {"other version", [](Json& j) { j["schemaVersion"] = 25; }, "<none>"},
        {"date with space", [](Json& j) { j["createdAt"] = "2026-03-05 14:07:09"; }, "<none>"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that changes do not add up.
        Json json = sample().toJson();
        c.change(json);
        EXPECT_EQ(codeOf(json), QString::fromLatin1(c.code)) << c.what;
    }
}

TEST(BackupManifestTest, FileNameIsSlugAndLocalTime)
{
    BackupManifest m = sample();
    // Given in local time, so the expected 0904 holds in whatever time zone the test runs.
    m.createdAt = QDateTime(QDate(2026, 3, 5), QTime(9, 4), Qt::LocalTime);
    EXPECT_EQ(m.fileName(), QStringLiteral("varnoq-warung-bu-sri-20260305-0904.varnoqbackup"));
    // Nothing in this name can go into a slug, so "toko" stands in.
    m.storeName = QStringLiteral("!!! ###");
    EXPECT_EQ(m.fileName(), QStringLiteral("varnoq-toko-20260305-0904.varnoqbackup"));
    m.storeName = QStringLiteral("  Toko  Maju--Jaya 2 ");
    EXPECT_EQ(m.fileName(), QStringLiteral("varnoq-toko-maju-jaya-2-20260305-0904.varnoqbackup"));
    // A long name is cut (never ending on a dash): the file can be written.
    m.storeName = QStringLiteral("Toko Sembako dan Kelontong ").repeated(12);
    // The name is 27 characters repeated 12 times, 324 in all, well over the 255 bytes that common
    // file systems allow.
    const QString name = m.fileName();
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.startsWith(QStringLiteral("varnoq-toko-sembako-dan-kelontong-toko-"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral("-20260305-0904.varnoqbackup"))) << name.toStdString();
    // A cut that ended on a dash would show up here, as the date adds its own.
    EXPECT_FALSE(name.contains(QStringLiteral("--")));
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
}

TEST(BackupManifestTest, FailuresReadAsOneIndonesianSentence)
{
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    EXPECT_EQ(localizedError(*strings, BackupVersionException(27)),
              QStringLiteral("Cadangan ini dari versi aplikasi yang lebih baru. Perbarui aplikasi dulu."));
    // Versions on both sides get different advice: 27 asks for an update of the application, 25
    // has the text for older backups.
    EXPECT_EQ(localizedError(*strings, BackupVersionException(25)), strings->backupOlder());
    EXPECT_EQ(localizedError(*strings, BackupFormatException(QStringLiteral("no_database"))),
              QStringLiteral("File ini bukan cadangan Varnoq atau sudah rusak."));
    EXPECT_EQ(localizedError(*strings, BackupFormatException(QStringLiteral("too_large"))), strings->backupTooLarge());
    EXPECT_EQ(BackupVersionException(27).foundVersion(), 27);
    EXPECT_TRUE(BackupVersionException(27).isNewer());
}
