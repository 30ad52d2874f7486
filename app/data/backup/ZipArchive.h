#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace varnoq {

// The few zip steps the backup packages need, over libzip, in memory.
class ZipArchive
{
public:
    enum class Method { Store, Deflate };

    struct Entry
    {
        QString name;             // UTF-8 in the archive
        const QByteArray* bytes;  // must live until write() returns
        Method method = Method::Deflate;
        int unixMode = 0644;      // regular file with these permissions
    };

    // An archive of the entries, in order. Throws std::runtime_error.
    static QByteArray write(const std::vector<Entry>& entries);
};

} // namespace varnoq
