#pragma once

#include "data/images/StoredPhoto.h"

#include <QString>

#include <optional>

namespace varnoq {

// Turns a picked picture file into the menu photo to store: a file above
// 20 MiB is refused before it is read; the rest goes through the photo
// encoder (at most 640 px, upright, JPEG on white). Throws
// std::runtime_error when the file cannot be used; the caller shows
// "Foto tidak bisa dibuka. Coba lagi.".
class MenuPhotoPicker
{
public:
    static constexpr qint64 maxFileBytes = 20 * 1024 * 1024;

    // None for an empty path (nothing picked).
    static std::optional<StoredPhoto> load(const QString& path);

    // The photo as a data URL for an Image (PNG or JPEG by its suffix);
    // empty without a photo.
    static QString dataUrl(const std::optional<StoredPhoto>& photo);
};

} // namespace varnoq
