#include "features/history/ReceiptLogoCache.h"

#include "core/receipt/ReceiptLogoRaster.h"

#include <QCryptographicHash>

namespace varnoq {

QFuture<std::optional<ReceiptLogo>> ReceiptLogoCache::raster(const QByteArray& pictureBytes, int dotWidth)
{
    const QByteArray key = QCryptographicHash::hash(pictureBytes, QCryptographicHash::Sha256)
        + QByteArray::number(dotWidth);
    const auto it = _rasters.constFind(key);
    if (it != _rasters.constEnd())
        return QtFuture::makeReadyFuture(*it);
    auto future = receiptLogoRaster(pictureBytes, dotWidth);
    future.waitForFinished();
    std::optional<ReceiptLogo> logo;
    try {
        logo = future.result();
    } catch (...) {
        return QtFuture::makeExceptionalFuture<std::optional<ReceiptLogo>>(std::current_exception());
    }
    // A new logo replaces the old ones: a shop has one receipt logo at a time.
    _rasters.clear();
    _rasters.insert(key, logo);
    return QtFuture::makeReadyFuture(logo);
}

} // namespace varnoq
