/*
 * Converts an image to plain RGB or RGBA rows and lets libpng write them into a byte array through
 * a callback. encode does the conversion and owns the pixels and the output; writePng holds
 * libpng's structures and the row pointers. A libpng error jumps back into writePng, which frees
 * the structures, and encode then drops the partial output.
 */
#include "data/images/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace varnoq {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// Given no flush function, libpng would use its own, which expects a FILE and not a QByteArray.
void flushNothing(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor may live
// between setjmp and the calls that can fail.
bool writePng(const QImage& pixels, bool alpha, QByteArray* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const int width = pixels.width();
    const int height = pixels.height();
    // Each row is looked up on its own because QImage pads rows to four bytes: five RGB pixels
    // take 15 bytes but 16 in memory. The pointers lead into pixels, which must outlive the write.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(pixels.constScanLine(y));

    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, &appendBytes, &flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<QByteArray> PngEncoder::encode(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // Depends on the image's format, not its content: a fully opaque RGBA image is still written
    // with alpha.
    const bool alpha = image.hasAlphaChannel();
    // Byte order R, G, B(, A) per pixel, unpremultiplied, as PNG stores it.
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (pixels.isNull())
        return std::nullopt;
    QByteArray out;
    if (!writePng(pixels, alpha, &out))
        return std::nullopt;
    return out;
}

} // namespace varnoq
