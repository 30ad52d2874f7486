#pragma once

#include "core/receipt/ReceiptLogo.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <optional>

namespace varnoq {

// Turns a receipt logo picture (PNG or JPEG bytes) into a one-bit raster as
// wide as the print head: 576 dots for 48-column paper, 384 for 32-column.
// Nothing when the bytes are no readable picture or the picture is empty, so
// that a damaged stored logo leaves the receipt without a logo instead of
// keeping it from printing.
QFuture<std::optional<ReceiptLogo>> receiptLogoRaster(const QByteArray& pictureBytes, int dotWidth);

// The steps of the logo raster: box-filter scaling, ordered dithering and the
// preview image.
class ReceiptLogoRaster {
public:
    ReceiptLogoRaster() = delete;

private:
    // Scaled straight-alpha RGBA bytes (4 per pixel, rows top to bottom), or
    // nothing when the image's pixels cannot be read.
    static std::optional<QByteArray> _scaledPixels(const QImage& image, int width, int height);
    // The raster rows of scaled pixels placed at left offset `left` of a row.
    static QByteArray _rasterRows(const QByteArray& pixels, int width, int height, int dotWidth, int left);
    static QImage _paintable(const QByteArray& rows, int dotWidth, int rowCount);
    static std::optional<ReceiptLogo> _raster(const QByteArray& pictureBytes, int dotWidth);

    friend QFuture<std::optional<ReceiptLogo>> receiptLogoRaster(const QByteArray&, int);
    friend class ReceiptLogoRasterProbe;
};

} // namespace varnoq
