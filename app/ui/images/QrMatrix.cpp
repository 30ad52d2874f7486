/*
 * Wraps libqrencode: the text's UTF-8 bytes go in, a row-by-row grid of booleans comes out, and
 * the library's own result is freed on every path.
 */
#include "QrMatrix.h"

#include <qrencode.h>

#include <memory>

namespace varnoq {

std::optional<QrMatrix> QrMatrix::encode(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    QrMatrix m;
    m._size = code->width;
    m._modules.resize(std::size_t(m._size) * m._size);
    // In each module byte the lowest bit means dark; the higher bits describe its role and are
    // masked off.
    for (int i = 0; i < m._size * m._size; ++i)
        m._modules[std::size_t(i)] = (code->data[i] & 1) != 0;
    return m;
}

} // namespace varnoq
