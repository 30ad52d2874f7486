#pragma once

#include "core/receipt/ReceiptLogo.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>

#include <optional>

namespace varnoq {

// The receipt logo raster, made once per logo content and dot width: the
// same logo file is not decoded and dithered again for every receipt.
class ReceiptLogoCache
{
public:
    // The raster of the picture at that width; none when the picture is
    // empty or cannot be read (the receipt then prints without a logo).
    QFuture<std::optional<ReceiptLogo>> raster(const QByteArray& pictureBytes, int dotWidth);

    int size() const { return int(_rasters.size()); }

private:
    // Content hash and dot width; one entry per logo kept, the last one.
    QHash<QByteArray, std::optional<ReceiptLogo>> _rasters;
};

} // namespace varnoq
