/*
 * Packs a store into zip bytes and reads such bytes back under limits. decode() works in two
 * passes: the first adds up the sizes the archive declares, the second inflates the entries it
 * knows by name through readEntry(), which draws on one budget shared by them all. Only after the
 * second pass is it checked that a manifest and a database turned up, so entries may come in any
 * order. Refusals leave through refuse() as exceptions, and the package is put together last.
 */
#include "data/backup/BackupPackage.h"

#include "data/backup/BackupFormatException.h"
#include "data/backup/ZipArchive.h"

#include <QStringDecoder>

#include <zip.h>

#include <cstring>
#include <memory>

namespace varnoq {

namespace {

const QString kManifestName = QStringLiteral("varnoq-backup.json");
const QString kLegacyManifestName = QStringLiteral("noqvar-backup.json");
const QString kDatabaseName = QStringLiteral("store.db");
const QString kImagePrefix = QStringLiteral("images/");
// All 16 bytes count, the closing zero included, so the array is compared with memcmp and not as a
// C string.
constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr qsizetype kChunk = 256 * 1024;

[[noreturn]] void refuse(const char* code)
{
    throw BackupFormatException(QString::fromLatin1(code));
}

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error as well, instead of
    // input still waiting for its rest.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError() has a meaning only after
    // it.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using File = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// The entry's content, inflated chunk by chunk. The bytes really produced
// are counted against the package's remaining budget and against the
// entry's declared size: a directory that under-states a size is a bomb.
QByteArray readEntry(zip_t* archive, zip_uint64_t index, qint64 declaredSize, qint64& budget)
{
    File file(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!file)
        refuse("invalid");
    QByteArray content;
    // The reservation is capped by the remaining budget, so a large declared size alone cannot
    // claim more memory than that.
    content.reserve(qsizetype(std::min<qint64>(declaredSize, budget)));
    QByteArray chunk(kChunk, Qt::Uninitialized);
    while (true) {
        const zip_int64_t n = zip_fread(file.get(), chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0)
            refuse("invalid");
        if (n == 0)
            break;
        // Checked before the append, so content never grows past either bound. With 300000 bytes
        // declared, a first chunk of 262144 leaves room for 37856 more; one byte beyond that
        // refuses the package.
        if (n > budget || content.size() + n > declaredSize)
            refuse("too_large");
        budget -= n;
        content.append(chunk.constData(), qsizetype(n));
    }
    return content;
}

} // namespace

bool BackupPackage::isPlainPhotoName(const QString& name)
{
    return !name.isEmpty() && name.size() <= 120 && !name.startsWith(u'.') && !name.contains(u'/') &&
           !name.contains(u'\\');
}

QByteArray BackupPackage::encode() const
{
    // The entries hold pointers, not copies: this local must live until write() returns, as must
    // the database and the images.
    const QByteArray manifestBytes = manifest.toJsonBytes();
    std::vector<ZipArchive::Entry> entries;
    entries.reserve(size_t(images.size()) + 2);
    entries.push_back({kManifestName, &manifestBytes, ZipArchive::Method::Deflate, 0644});
    entries.push_back({kDatabaseName, &database, ZipArchive::Method::Deflate, 0644});
    // Photos are compressed already.
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        entries.push_back({kImagePrefix + it.key(), &it.value(), ZipArchive::Method::Store, 0644});
    return ZipArchive::write(entries);
}

BackupPackage BackupPackage::decode(const QByteArray& bytes, const Limits& limits)
{
    if (bytes.isEmpty())
        refuse("invalid"); // libzip would read it as an empty archive
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads straight from bytes, which must
    // therefore outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        refuse("invalid");
    zip_t* opened = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!opened) {
        // libzip takes over the source only when opening succeeds; after a failure it is still
        // ours to free.
        zip_source_free(source);
        refuse("invalid");
    }
    // From here on each exit, refusals included, releases the archive; discarding it writes
    // nothing back.
    const Archive archive(opened, &zip_discard);

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        refuse("invalid");
    if (count > limits.maxEntries)
        refuse("too_large");

    // The declared sizes first: refuse a bomb before inflating anything.
    std::vector<qint64> declared(size_t(count), 0);
    qint64 declaredTotal = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
            refuse("invalid");
        // Compared while still unsigned, so a huge size cannot turn negative in the cast below.
        if (stat.size > zip_uint64_t(limits.maxContentBytes))
            refuse("too_large");
        declared[size_t(i)] = qint64(stat.size);
        declaredTotal += qint64(stat.size);
        // Tested after each addition, which also keeps the sum from overflowing. Under the default
        // 1 GiB, two entries of 600 MiB each pass the test above, but the second one fails here.
        if (declaredTotal > limits.maxContentBytes)
            refuse("too_large");
    }

    std::optional<BackupManifest> manifest;
    std::optional<QByteArray> database;
    QMap<QString, QByteArray> images;
    qint64 budget = limits.maxContentBytes;
    for (zip_int64_t i = 0; i < count; ++i) {
        // The raw flag returns the name's bytes as stored, without libzip converting them, so
        // strictUtf8() alone decides whether they are text.
        const char* rawName = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!rawName)
            refuse("invalid");
        const QByteArray nameBytes(rawName);
        if (nameBytes.endsWith('/'))
            continue; // a folder
        const std::optional<QString> name = strictUtf8(nameBytes);
        if (!name)
            continue; // not a name of ours

        if (*name == kManifestName || *name == kLegacyManifestName) {
            const QByteArray content = readEntry(archive.get(), zip_uint64_t(i), declared[size_t(i)], budget);
            if (content.isEmpty())
                refuse("invalid_manifest");
            if (!strictUtf8(content))
                refuse("invalid_manifest");
            BackupManifest::Json json;
            try {
                json = BackupManifest::Json::parse(content.constData(), content.constData() + content.size());
            } catch (const BackupManifest::Json::exception&) {
                refuse("invalid_manifest");
            }
            if (!json.is_object())
                refuse("invalid_manifest");
            // Should several manifests be present, under either name, the last one in archive
            // order stays. Exceptions from fromJson() pass through with their own code.
            manifest = BackupManifest::fromJson(json);
        } else if (*name == kDatabaseName) {
            database = readEntry(archive.get(), zip_uint64_t(i), declared[size_t(i)], budget);
        } else if (name->startsWith(kImagePrefix)) {
            const QString fileName = name->mid(kImagePrefix.size());
            // Skipped photos are not inflated and take nothing from the budget, though their
            // declared size did count in the first pass.
            if (!isPlainPhotoName(fileName) || declared[size_t(i)] == 0)
                continue;
            QByteArray content = readEntry(archive.get(), zip_uint64_t(i), declared[size_t(i)], budget);
            if (!content.isEmpty())
                images.insert(fileName, std::move(content));
        }
    }

    if (!manifest)
        refuse("no_manifest");
    // The size test must precede memcmp, which would otherwise read past the end of a database
    // shorter than 16 bytes.
    if (!database || database->size() < qsizetype(sizeof kSqliteHeader) ||
        std::memcmp(database->constData(), kSqliteHeader, sizeof kSqliteHeader) != 0)
        refuse("no_database");

    BackupPackage package;
    package.manifest = std::move(*manifest);
    package.database = std::move(*database);
    package.images = std::move(images);
    return package;
}

} // namespace varnoq
