/*
 * Assembles an archive in a libzip memory buffer and copies the result into a QByteArray. Adding
 * an entry only registers its bytes; zip_close() reads and compresses them, after which the kept
 * source is opened again for reading. A failing step throws through fail(), and an archive still
 * open at that point is discarded.
 */
#include "data/backup/ZipArchive.h"

#include <zip.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace varnoq {

namespace {

[[noreturn]] void fail(const char* step, zip_error_t* error)
{
    // The text is copied out first, because unwinding may free the archive or source that owns the
    // error.
    const std::string message = std::string("zip ") + step + ": " + zip_error_strerror(error);
    throw std::runtime_error(message);
}

} // namespace

QByteArray ZipArchive::write(const std::vector<Entry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target)
        fail("buffer", &error);
    // The archive releases its source on close; keep it to read the result.
    zip_source_keep(target);
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> targetGuard(target, &zip_source_free);

    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(target); // the failed open did not take it
        fail("open", &error);
    }
    try {
        for (const Entry& entry : entries) {
            zip_source_t* data = zip_source_buffer(archive, entry.bytes->constData(), zip_uint64_t(entry.bytes->size()), 0);
            if (!data)
                fail("entry", zip_get_error(archive));
            const QByteArray name = entry.name.toUtf8();
            // A name already present is replaced by the later entry. On success the archive owns
            // the data source; on failure it is still ours to free.
            const zip_int64_t index = zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0) {
                zip_source_free(data);
                fail("add", zip_get_error(archive));
            }
            const zip_int32_t method = entry.method == Method::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
            if (zip_set_file_compression(archive, zip_uint64_t(index), method, 0) < 0)
                fail("compression", zip_get_error(archive));
            // The Unix mode sits in the upper 16 bits: 0644 becomes 0100644, which is 0x81A4, and
            // is stored as 0x81A40000.
            const zip_uint32_t attributes = (zip_uint32_t(0100000 | (entry.unixMode & 07777))) << 16;
            if (zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, attributes) < 0)
                fail("attributes", zip_get_error(archive));
        }
        if (zip_close(archive) < 0)
            fail("close", zip_get_error(archive));
    } catch (...) {
        // A failed zip_close() leaves the archive open, so that case is released here too.
        zip_discard(archive);
        throw;
    }

    if (zip_source_open(target) < 0)
        fail("read", zip_source_error(target));
    zip_source_seek(target, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    QByteArray out;
    out.resize(qsizetype(size));
    zip_int64_t done = 0;
    while (done < size) {
        const zip_int64_t n = zip_source_read(target, out.data() + done, zip_uint64_t(size - done));
        // A read may return less than asked, so the loop goes on; zero bytes before the end counts
        // as a failure, or it would never finish.
        if (n <= 0) {
            zip_source_close(target);
            fail("read", zip_source_error(target));
        }
        done += n;
    }
    zip_source_close(target);
    return out;
}

} // namespace varnoq
