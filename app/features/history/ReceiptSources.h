#pragma once

#include "core/printing/PrintSpooler.h"
#include "data/db/PosDao.h"
#include "data/db/SystemDao.h"
#include "features/history/ReceiptLogoCache.h"

#include <QByteArray>
#include <QFuture>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

// What receipt loading and printing read, handed over by the dependency
// container: the store's data access, the device's system entries (paper
// width, chosen printer), the bytes of the receipt logo (the receipt logo,
// else the shop logo, else none), the spooler and the logo raster cache.
struct ReceiptSources
{
    PosDao dao;
    SystemDao system;
    std::function<QFuture<std::optional<QByteArray>>()> logoBytes = {};
    PrintSpooler* spooler = &PrintSpooler::platform();
    std::shared_ptr<ReceiptLogoCache> logoCache = std::make_shared<ReceiptLogoCache>();
};

} // namespace varnoq
