#pragma once

#include <QByteArray>
#include <QString>

namespace varnoq {

// A picture ready to be stored: the bytes to write and the extension to
// store them under, without the dot ("jpg", "png", ...).
struct StoredPhoto
{
    QByteArray bytes;
    QString suffix;

    bool operator==(const StoredPhoto&) const = default;
};

} // namespace varnoq
