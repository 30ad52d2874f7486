// Feeds arbitrary bytes to the receipt logo decoder and raster. Whatever comes
// back must be a well-formed raster command with a matching preview.
#include "core/receipt/ReceiptLogoRaster.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Image format plug-ins (JPEG) are found through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const int dots : { 384, 576 }) {
        auto future = varnoq::receiptLogoRaster(bytes, dots);
        const auto logo = future.result();
        if (!logo)
            continue;
        const QByteArray& raster = logo->rasterBytes;
        if (raster.size() < 8)
            __builtin_trap();
        const int perRow = uchar(raster[4]) | (uchar(raster[5]) << 8);
        const int rows = uchar(raster[6]) | (uchar(raster[7]) << 8);
        if (perRow != dots / 8 || rows < 1 || rows > dots / 2 || raster.size() != 8 + perRow * rows)
            __builtin_trap();
        if (logo->preview.width() != dots || logo->preview.height() != rows)
            __builtin_trap();
    }
    return 0;
}
