/*
 * Uses a first reader for format and size, then decodes in one of two ways. A PNG that is not
 * interlaced goes through libpng row by row, its pixels averaged into the smaller output;
 * everything else goes through a second QImageReader that knows the target size before it reads.
 * Both ways reject damaged input: libpng's warnings set a flag in PngState, and Qt's warnings are
 * collected per thread by a message handler that CaughtWarnings installs on first use.
 */
#include "data/images/PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringList>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace varnoq {

namespace {

// The decoders report damage they read past (corrupt JPEG data, a bad CRC)
// as warnings and still hand out an image: the warnings of a decode on this
// thread are caught while it runs; any other message goes on as before.
thread_local QStringList* t_warnings = nullptr;
QtMessageHandler g_previousHandler = nullptr;

// Runs on the thread that logs, so t_warnings is set only when that same thread is inside a
// CaughtWarnings scope.
void catchingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_warnings && type == QtWarningMsg) {
        t_warnings->append(message);
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Scopes can nest: the constructor remembers the outer list and the destructor restores it, so
// inner warnings stay out of the outer list. Must be destroyed on the thread that made it, in
// reverse order.
class CaughtWarnings
{
public:
    CaughtWarnings()
    {
        static std::once_flag installed;
        std::call_once(installed, [] { g_previousHandler = qInstallMessageHandler(&catchingHandler); });
        _outer = t_warnings;
        t_warnings = &_seen;
    }
    ~CaughtWarnings() { t_warnings = _outer; }
    // Not copyable, because t_warnings points at this object's own list.
    CaughtWarnings(const CaughtWarnings&) = delete;
    CaughtWarnings& operator=(const CaughtWarnings&) = delete;

    bool any() const { return !_seen.isEmpty(); }

private:
    QStringList _seen;
    QStringList* _outer = nullptr;
};

// Decoders draw what they could read of a file cut off midway.
bool complete(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "jpeg" || format == "jpg") {
        // Zero bytes and line ends after the end marker are tolerated: a file ending in FF D9 00
        // 0A still counts as whole.
        QByteArray end = bytes;
        while (end.endsWith('\0') || end.endsWith('\n') || end.endsWith('\r'))
            end.chop(1);
        return end.endsWith("\xFF\xD9");
    }
    if (format == "png")
        return bytes.contains("IEND");
    return true;
}

// Scales both sides by the same ratio, rounded to nearest, and never enlarges. For 8000 x 6000 at
// 640 the height is (6000 * 640 + 4000) / 8000 = 480. A very flat picture keeps at least one
// pixel: 5000 x 2 would otherwise get height 0.
QSize fitted(const QSize& size, int maxSide)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxSide)
        return size;
    const auto side = [&](int length) { return std::max(1, int((qint64(length) * maxSide + longer / 2) / longer)); };
    return QSize(side(size.width()), side(size.height()));
}

// ---------------------------------------------------------------------------
// PNG, row by row

struct PngState
{
    // Borrowed, not owned: the bytes must outlive the read.
    const QByteArray* bytes = nullptr;
    size_t position = 0;
    bool damaged = false;
    std::vector<png_byte> row;
    // Per output pixel of the output row being filled: alpha-weighted
    // sums of red, green and blue, the sum of alpha, and the count.
    std::vector<quint64> sums;
    QImage out;
};

void readPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below never runs past the end of the bytes.
    if (state->position + length > size_t(state->bytes->size()))
        png_error(png, "cut short");
    std::memcpy(data, state->bytes->constData() + state->position, length);
    state->position += length;
}

// libpng requires an error handler that does not return. This one jumps to the setjmp in
// readPngScaled, which frees the structures and returns false.
void pngFailed(png_structp png, png_const_charp)
{
    longjmp(png_jmpbuf(png), 1);
}

void pngWarned(png_structp png, png_const_charp)
{
    // Reading goes on after a warning; decodePng discards the finished image when this flag is
    // set.
    static_cast<PngState*>(png_get_error_ptr(png))->damaged = true;
}

// Turns the sums into one output row. Colour is divided by the alpha sum, not the count, so
// transparent pixels do not darken edges: one opaque red and one fully transparent pixel give red
// 65025 / 255 = 255 and alpha (255 + 1) / 2 = 128.
void flushRow(PngState& state, int outY, int outWidth)
{
    auto* line = reinterpret_cast<quint8*>(state.out.scanLine(outY));
    for (int x = 0; x < outWidth; ++x) {
        quint64* s = &state.sums[size_t(x) * 5];
        const quint64 count = std::max<quint64>(1, s[4]);
        const quint64 alpha = s[3];
        quint8* px = line + x * 4;
        for (int c = 0; c < 3; ++c)
            px[c] = alpha ? quint8(std::min<quint64>(255, (s[c] + alpha / 2) / alpha)) : 0;
        px[3] = quint8((alpha + count / 2) / count);
    }
    // The next output row starts from zero; otherwise this row's pixels would be averaged into it.
    std::fill(state.sums.begin(), state.sums.end(), 0);
}

// Only what setjmp's frame holds before it is used after a longjmp: the
// state lives on the heap, made before.
bool readPngScaled(PngState* state, int maxSide)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, &pngFailed, &pngWarned);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Every png_error below resumes here with a non-zero result. png and info are not changed
    // after this point, so both are still valid for the cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, state, &readPngBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The loop below makes a single pass over the rows, which an interlaced file does not allow.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || width == 0 || height == 0)
        png_error(png, "interlaced or empty");
    // These steps bring every colour type to 8-bit R, G, B, A: palettes and low depths are
    // expanded, 16-bit samples cut to 8, grey turned into RGB, and opaque alpha added where there
    // is none. The row size check below confirms four bytes per pixel.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected row layout");

    const QSize outSize = fitted(QSize(int(width), int(height)), maxSide);
    state->out = QImage(outSize, QImage::Format_RGBA8888);
    if (state->out.isNull())
        png_error(png, "no memory");
    // Apart from the output, only one source row and one row of sums are held: 36,000 and 25,600
    // bytes for a picture 9000 wide scaled to 640.
    state->row.resize(size_t(width) * 4);
    state->sums.assign(size_t(outSize.width()) * 5, 0);
    int currentOut = 0;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, state->row.data(), nullptr);
        // With 9000 rows scaled to 640, rows 0 to 14 fall into output row 0 and row 15 starts row
        // 1. The output is never taller than the source, so outY rises by at most one and no
        // output row is skipped.
        const int outY = int(quint64(y) * quint64(outSize.height()) / height);
        if (outY != currentOut) {
            flushRow(*state, currentOut, outSize.width());
            currentOut = outY;
        }
        const png_byte* px = state->row.data();
        for (png_uint_32 x = 0; x < width; ++x, px += 4) {
            quint64* s = &state->sums[size_t(quint64(x) * quint64(outSize.width()) / width) * 5];
            const quint64 alpha = px[3];
            s[0] += px[0] * alpha;
            s[1] += px[1] * alpha;
            s[2] += px[2] * alpha;
            s[3] += alpha;
            s[4] += 1;
        }
    }
    // The loop flushes only when outY changes, so the last output row is still pending here.
    flushRow(*state, currentOut, outSize.width());
    // Reads on to the end chunk, so trouble after the pixel data is also reported before the image
    // is accepted.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::optional<QImage> decodePng(const QByteArray& bytes, int maxSide)
{
    auto state = std::make_unique<PngState>();
    state->bytes = &bytes;
    if (!readPngScaled(state.get(), maxSide) || state->damaged)
        return std::nullopt;
    return state->out;
}

} // namespace

std::optional<QImage> PictureDecoder::decode(const QByteArray& bytes, int maxSide)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true); // EXIF orientation
    // The limit is given in megabytes, hence the shift: 64.
    reader.setAllocationLimit(int(memoryLimitBytes >> 20));
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || !complete(bytes, format))
        return std::nullopt;

    // An interlaced PNG (the method byte of its header) needs all its rows
    // at once: Qt's reader, within the limit, below.
    const bool interlaced = bytes.size() > 28 && bytes.at(28) != 0;
    if (format == "png" && !interlaced)
        return decodePng(bytes, maxSide);

    // The first reader may have moved the buffer's position.
    buffer.seek(0);
    QImageReader scaled(&buffer, format);
    scaled.setAutoTransform(true);
    scaled.setAllocationLimit(int(memoryLimitBytes >> 20));
    const QSize target = fitted(size, maxSide);
    // Must be set before read, so that a decoder able to scale never builds the full-size image.
    if (target != size)
        scaled.setScaledSize(target);
    QImage image;
    bool damaged = false;
    {
        // The scope covers just the read, and the result must be taken before it closes.
        const CaughtWarnings warnings;
        image = scaled.read();
        damaged = warnings.any();
    }
    if (image.isNull() || damaged)
        return std::nullopt;
    // Checks the size the reader really delivered, after the EXIF turn.
    if (std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(fitted(image.size(), maxSide), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace varnoq
