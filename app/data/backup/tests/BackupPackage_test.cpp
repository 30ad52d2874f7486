/*
 * Checks how packages are written and read, with Python's zipfile as an independent second opinion
 * in both directions. Small archives made by zipOf() or by a script go through
 * BackupPackage::decode(), and refusalOf() reduces the outcome to a code. The last group feeds
 * archives that are far larger, or hold far more entries, than they should, and measures the peak
 * memory of the process during the refusal. Those measurements need the archive loaded and the
 * peak reset before decoding starts.
 */
#include "BackupTestSupport.h"

#include "data/backup/BackupFormatException.h"
#include "data/backup/ZipArchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::backuptest;

namespace {

QString refusalOf(const QByteArray& bytes, const BackupPackage::Limits& limits = {})
{
    try {
        BackupPackage::decode(bytes, limits);
    } catch (const BackupFormatException& e) {
        return e.code();
    }
    return QStringLiteral("<none>");
}

// Owns its bytes, unlike ZipArchive::Entry, which only points at them; this lets a test list its
// entries inline.
struct NamedBytes
{
    QString name;
    QByteArray bytes;
};

QByteArray zipOf(const std::vector<NamedBytes>& entries)
{
    std::vector<ZipArchive::Entry> list;
    // The loop must take references: the pointers pushed here have to refer to the caller's
    // vector, which lives until write() returns, and not to a copy that ends with the iteration.
    for (const NamedBytes& e : entries)
        list.push_back({e.name, &e.bytes, ZipArchive::Method::Deflate, 0644});
    return ZipArchive::write(list);
}

// Reports what zipfile sees in an archive. The manifest is read from the first name in the
// directory, so this also relies on the manifest being written first. testzip() checks the whole
// archive, so one damaged entry makes "crc_ok" false for all of them.
const char* const kInspect = R"PY(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
out = []
for i in z.infolist():
    out.append({"name": i.filename, "mode": (i.external_attr >> 16) & 0o7777,
                "regular": ((i.external_attr >> 16) & 0o170000) == 0o100000,
                "size": i.file_size, "crc_ok": z.testzip() is None})
print(json.dumps({"entries": out, "manifest": json.loads(z.read(z.namelist()[0]))}))
)PY";

// Writes a valid package in a layout encode() does not produce: a folder entry comes first, ahead
// of the manifest, and an unrelated file comes last. The reader must find its entries by name, not
// by position.
const char* const kWrite = R"PY(
import sys, zipfile
out, method, db, manifest = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
compression = zipfile.ZIP_DEFLATED if method == "deflated" else zipfile.ZIP_STORED
with zipfile.ZipFile(out, "w", compression) as z:
    z.writestr("images/", b"")
    z.writestr("varnoq-backup.json", open(manifest, "rb").read())
    z.write(db, "store.db")
    z.writestr("images/kopi.jpg", b"\xff\xd8\xff kopi")
    z.writestr("readme.txt", b"ignored")
)PY";

} // namespace

TEST(BackupPackageTest, EncodedPackageRoundTripsAndReadsInPython)
{
    const BackupPackage package = samplePackage();
    // The round trip alone would pass if writer and reader shared a mistake, so the same bytes
    // also go to Python below.
    const QByteArray bytes = package.encode();
    const BackupPackage decoded = BackupPackage::decode(bytes);
    EXPECT_EQ(decoded.manifest, package.manifest);
    EXPECT_EQ(decoded.database, package.database);
    EXPECT_EQ(decoded.images, package.images);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.varnoqbackup"));
    writeFile(path, bytes);
    const QJsonObject report = QJsonDocument::fromJson(runPython(QString::fromLatin1(kInspect), {path})).object();
    const QJsonArray entries = report[QStringLiteral("entries")].toArray();
    QStringList names;
    for (const auto& e : entries) {
        names << e.toObject()[QStringLiteral("name")].toString();
        EXPECT_TRUE(e.toObject()[QStringLiteral("crc_ok")].toBool());
        EXPECT_TRUE(e.toObject()[QStringLiteral("regular")].toBool());
    }
    // The order matters here: manifest, database, then the photos by name.
    EXPECT_EQ(names, (QStringList{QStringLiteral("varnoq-backup.json"), QStringLiteral("store.db"),
                                  QStringLiteral("images/kopi.jpg"), QStringLiteral("images/teh.png")}));
    EXPECT_EQ(entries[0].toObject()[QStringLiteral("mode")].toInt(), 0644);
    // This is the size after unpacking, so it must equal the original database, however well it
    // was compressed.
    EXPECT_EQ(entries[1].toObject()[QStringLiteral("size")].toInteger(), package.database.size());
    const QJsonObject manifest = report[QStringLiteral("manifest")].toObject();
    EXPECT_EQ(manifest[QStringLiteral("format")].toInt(), 1);
    EXPECT_EQ(manifest[QStringLiteral("schemaVersion")].toInt(), 26);
    EXPECT_EQ(manifest[QStringLiteral("storeName")].toString(), QStringLiteral("Warung Bu Sri"));
}

TEST(BackupPackageTest, PackagesWrittenByPythonDecode)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("store.db"));
    const QString manifest = dir.filePath(QStringLiteral("manifest.json"));
    writeFile(db, storeDatabaseBytes());
    writeFile(manifest, samplePackage().manifest.toJsonBytes());
    for (const QString& method : {QStringLiteral("stored"), QStringLiteral("deflated")}) {
        const QString out = dir.filePath(method + QStringLiteral(".zip"));
        runPython(QString::fromLatin1(kWrite), {out, method, db, manifest});
        const BackupPackage decoded = BackupPackage::decode(readFile(out));
        EXPECT_EQ(decoded.database, storeDatabaseBytes()) << method.toStdString();
        EXPECT_EQ(decoded.manifest, samplePackage().manifest) << method.toStdString();
        // The bare "images/" entry must not turn into a photo with an empty name, and readme.txt
        // is ignored without making the package invalid.
        EXPECT_EQ(decoded.images.keys(), QStringList{QStringLiteral("kopi.jpg")}) << method.toStdString();
    }
}

TEST(BackupPackageTest, EachBrokenPackageIsRefusedWithItsCode)
{
    const QByteArray manifest = samplePackage().manifest.toJsonBytes();
    const QByteArray db = storeDatabaseBytes();
    // Starts from a good manifest and changes the format alone, so no other field can be the cause
    // of the refusal.
    BackupManifest::Json format2 = samplePackage().manifest.toJson();
    format2["format"] = 2;
    const QByteArray format2Bytes = QByteArray::fromStdString(format2.dump());

    struct Case {
        const char* what;
        QByteArray bytes;
        const char* code;
    };
    // The codes separate an entry that is absent from one that is unusable: without a manifest the
    // answer is "no_manifest", with an empty one it is "invalid_manifest". The last case is no
    // refusal at all, since the manifest is also accepted under its second name.
    const std::vector<Case> cases{
        {"not a zip", QByteArray("PK\x03\x04") + QByteArray(" this is not a zip at all"), "invalid"},
        {"empty file", QByteArray(), "invalid"},
        {"no manifest", zipOf({{QStringLiteral("store.db"), db}}), "no_manifest"},
        {"empty manifest", zipOf({{QStringLiteral("varnoq-backup.json"), {}}, {QStringLiteral("store.db"), db}}),
         "invalid_manifest"},
        {"manifest not json", zipOf({{QStringLiteral("varnoq-backup.json"), "{nope"}, {QStringLiteral("store.db"), db}}),
         "invalid_manifest"},
        {"manifest an array", zipOf({{QStringLiteral("varnoq-backup.json"), "[1]"}, {QStringLiteral("store.db"), db}}),
         "invalid_manifest"},
        {"manifest not utf-8",
         zipOf({{QStringLiteral("varnoq-backup.json"), QByteArray("{\"a\":\"\xff\"}")}, {QStringLiteral("store.db"), db}}),
         "invalid_manifest"},
        {"format 2", zipOf({{QStringLiteral("varnoq-backup.json"), format2Bytes}, {QStringLiteral("store.db"), db}}),
         "unsupported_format"},
        {"no database", zipOf({{QStringLiteral("varnoq-backup.json"), manifest}}), "no_database"},
        {"wrong header",
         zipOf({{QStringLiteral("varnoq-backup.json"), manifest}, {QStringLiteral("store.db"), "SQLite format 2\0xxxx"}}),
         "no_database"},
        {"legacy manifest name",
         zipOf({{QStringLiteral("noqvar-backup.json"), manifest}, {QStringLiteral("store.db"), db}}), "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusalOf(c.bytes), QString::fromLatin1(c.code)) << c.what;
}

TEST(BackupPackageTest, OnlyPlainPhotoNamesAreTaken)
{
    const QByteArray photo("\xff\xd8\xff photo", 10);
    // Each entry tries one rule for the part after "images/": no leading dot, no slash or
    // backslash, at most 120 characters (121 is dropped, 120 kept) and some content. Spaces and
    // accented letters are fine. A name that breaks a rule costs only that photo; the package
    // still decodes.
    const QByteArray bytes = zipOf({
        {QStringLiteral("varnoq-backup.json"), samplePackage().manifest.toJsonBytes()},
        {QStringLiteral("store.db"), storeDatabaseBytes()},
        {QStringLiteral("images/x.jpg"), photo},
        {QStringLiteral("images/.hidden"), photo},
        {QStringLiteral("images/a/b.jpg"), photo},
        {QStringLiteral("images/a\\b.jpg"), photo},
        {QStringLiteral("images/") + QString(121, u'n'), photo},
        {QStringLiteral("images/") + QString(120, u'k'), photo},
        {QStringLiteral("images/empty.jpg"), QByteArray()},
        {QStringLiteral("images/foto é.jpg"), photo},
    });
    const BackupPackage decoded = BackupPackage::decode(bytes);
    // Listed by name, not in the order of the archive.
    EXPECT_EQ(decoded.images.keys(), (QStringList{QStringLiteral("foto é.jpg"), QString(120, u'k'), QStringLiteral("x.jpg")}));
}

// The replacement has the same seven bytes in length as BADNAME, so the offsets and sizes recorded
// in the archive stay true. It hits the name both in the local header and in the central
// directory, and the checksum covers only the content, so the name is the one thing wrong with the
// entry.
TEST(BackupPackageTest, NamesThatAreNotUtf8AreSkipped)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("store.db"));
    const QString manifest = dir.filePath(QStringLiteral("manifest.json"));
    const QString out = dir.filePath(QStringLiteral("raw.zip"));
    writeFile(db, storeDatabaseBytes());
    writeFile(manifest, samplePackage().manifest.toJsonBytes());
    // zipfile stores a name it cannot write as ASCII or cp437 in UTF-8;
    // patch the bytes of one name afterwards to make it invalid UTF-8.
    runPython(QStringLiteral(R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("varnoq-backup.json", open(sys.argv[3], "rb").read())
    z.write(sys.argv[2], "store.db")
    z.writestr("images/BADNAME.jpg", b"\xff\xd8\xff bad")
    z.writestr("images/good.jpg", b"\xff\xd8\xff good")
data = open(sys.argv[1], "rb").read().replace(b"BADNAME", b"BAD\xff\xfeME")
open(sys.argv[1], "wb").write(data)
)PY"),
              {out, db, manifest});
    const BackupPackage decoded = BackupPackage::decode(readFile(out));
    EXPECT_EQ(decoded.images.keys(), QStringList{QStringLiteral("good.jpg")});
}

TEST(BackupPackageTest, LaterManifestAndDatabaseEntriesWin)
{
    BackupManifest second = samplePackage().manifest;
    second.storeName = QStringLiteral("Kedua");
    // The explicit length of 16 keeps the zero byte that ends the SQLite header; without it the
    // conversion from a literal would stop at 15. With a full header this content passes as a
    // database.
    const QByteArray otherDb = QByteArray("SQLite format 3\0", 16) + QByteArray("other");
    // The two manifests have different names, so both are in the archive and the reader has to
    // choose: the later one counts, whichever of the names it uses.
    const BackupPackage decoded = BackupPackage::decode(zipOf({
        {QStringLiteral("varnoq-backup.json"), samplePackage().manifest.toJsonBytes()},
        {QStringLiteral("store.db"), storeDatabaseBytes()},
        {QStringLiteral("noqvar-backup.json"), second.toJsonBytes()},
        {QStringLiteral("store.db"), otherDb},
    }));
    EXPECT_EQ(decoded.manifest.storeName, QStringLiteral("Kedua"));
    EXPECT_EQ(decoded.database, otherDb);
}

// Zip bombs: refused with "too_large" while the process's memory stays
// bounded, whatever the directory claims.
class BackupBombTest : public ::testing::Test
{
protected:
    // One folder for the whole test run, so an archive made for one test can be used by the next;
    // it is deleted when the process ends.
    static QString bombFolder()
    {
        static QTemporaryDir dir;
        return dir.path();
    }

    // A zip holding a good manifest and "store.db" of `size` zero bytes,
    // deflated, whose directory and local header claim `claimed` bytes.
    // Written by hand in Python: the deflate stream of one zero chunk after
    // a full flush is repeated, so 2 GiB take a moment to make.
    static QByteArray zerosBomb(qint64 size, qint64 claimed = -1)
    {
        if (claimed < 0)
            claimed = size;
        // Both sizes are part of the name, so archives with the same content but different claims
        // do not overwrite each other.
        const QString path = bombFolder() + QStringLiteral("/zeros-%1-%2.zip").arg(size).arg(claimed);
        if (!QFile::exists(path)) {
            const QString manifest = bombFolder() + QStringLiteral("/manifest.json");
            writeFile(manifest, samplePackage().manifest.toJsonBytes());
            // The size must be a multiple of 16 MiB, which the script asserts; 2 GiB is 128
            // chunks. The full flush makes the compressor forget earlier input, which is why the
            // second chunk packs to the same bytes as the first and can stand for the rest. The
            // checksum is taken over the real zeros, so a false claim is the only lie in the
            // archive.
            runPython(QStringLiteral(R"PY(
import struct, sys, zlib
out, size, claimed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
manifest = open(sys.argv[4], "rb").read()
chunk = 1 << 24
assert size % chunk == 0
c = zlib.compressobj(1, zlib.DEFLATED, -15)
first = c.compress(bytes(chunk)) + c.flush(zlib.Z_FULL_FLUSH)
again = c.compress(bytes(chunk)) + c.flush(zlib.Z_FULL_FLUSH)
assert first == again
data = first * (size // chunk) + c.flush()
crc = 0
zeros = bytes(chunk)
for _ in range(size // chunk):
    crc = zlib.crc32(zeros, crc)
entries = [(b"varnoq-backup.json", 0, manifest, zlib.crc32(manifest), len(manifest), len(manifest)),
           (b"store.db", 8, data, crc, claimed, len(data))]
body, central = bytearray(), bytearray()
for name, method, payload, crc32, usize, csize in entries:
    big = usize >= 0xFFFFFFFF or csize >= 0xFFFFFFFF
    extra = struct.pack("<HHQQ", 1, 16, usize, csize) if big else b""
    u32, c32 = (0xFFFFFFFF, 0xFFFFFFFF) if big else (usize, csize)
    offset = len(body)
    body += struct.pack("<IHHHHHIIIHH", 0x04034b50, 45, 0, method, 0, 0x21, crc32, c32, u32, len(name), len(extra))
    body += name + extra + payload
    central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, 0x0300 | 45, 45, 0, method, 0, 0x21, crc32, c32, u32,
                           len(name), len(extra), 0, 0, 0, 0o100644 << 16, offset)
    central += name + extra
end = struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, len(entries), len(entries), len(central), len(body), 0)
open(out, "wb").write(bytes(body) + bytes(central) + end)
)PY"),
                      {path, QString::number(size), QString::number(claimed), manifest});
        }
        return readFile(path);
    }
};

TEST_F(BackupBombTest, TwoGibibytesOfZerosAreRefusedBeforeInflating)
{
    const QByteArray bomb = zerosBomb(qint64(2) << 30);
    // The packed file has to stay small, or the test would not show a small input asking for a
    // huge output.
    ASSERT_LT(bomb.size(), 64 << 20);
    // Called once the archive is in memory, so that making and loading it does not count towards
    // the peak.
    resetPeakMemory();
    const qint64 before = peakMemoryKb();
    EXPECT_EQ(refusalOf(bomb), QStringLiteral("too_large"));
    // In kilobytes: growth must stay under 64 MiB, a small part of the 2 GiB that unpacking would
    // take.
    EXPECT_LT(peakMemoryKb() - before, 64 * 1024);
}

TEST_F(BackupBombTest, UnderstatedSizesAreCaughtByCountingRealBytes)
{
    // With 4096 bytes claimed, a check of the declared sizes finds nothing to refuse. Only
    // counting the output while it is unpacked, and stopping there, can keep the memory low.
    const QByteArray bomb = zerosBomb(qint64(2) << 30, 4096);
    resetPeakMemory();
    const qint64 before = peakMemoryKb();
    EXPECT_EQ(refusalOf(bomb), QStringLiteral("too_large"));
    EXPECT_LT(peakMemoryKb() - before, 64 * 1024);
}

TEST_F(BackupBombTest, RealBytesCountAgainstTheTotal)
{
    // Honest sizes, small limit: the running total refuses it.
    BackupPackage::Limits limits;
    limits.maxContentBytes = 8 << 20;
    EXPECT_EQ(refusalOf(zerosBomb(16 << 20), limits), QStringLiteral("too_large"));
    limits.maxContentBytes = 32 << 20;
    // With room for the 16 MiB the size is no longer the obstacle, and the zeros are refused for
    // lacking a SQLite header. This shows that the first refusal came from the limit and not from
    // the content.
    EXPECT_EQ(refusalOf(zerosBomb(16 << 20), limits), QStringLiteral("no_database"));
}

TEST_F(BackupBombTest, TooManyEntriesAreRefused)
{
    const QString path = bombFolder() + QStringLiteral("/many.zip");
    const QString manifest = bombFolder() + QStringLiteral("/many-manifest.json");
    writeFile(manifest, samplePackage().manifest.toJsonBytes());
    // The 60000 extra entries are empty, so the refusal must come from their number and not from
    // their bytes. Without that limit the package would count as one with no database. The number
    // stays below 65535, the most that the plain zip format can record.
    runPython(QStringLiteral(R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("varnoq-backup.json", open(sys.argv[2], "rb").read())
    for i in range(60000):
        z.writestr("e%d" % i, b"")
)PY"),
              {path, manifest});
    const QByteArray bytes = readFile(path);
    resetPeakMemory();
    const qint64 before = peakMemoryKb();
    EXPECT_EQ(refusalOf(bytes), QStringLiteral("too_large"));
    EXPECT_LT(peakMemoryKb() - before, 64 * 1024);
}
