#pragma once

#include <QString>

namespace varnoq {

// The server's stock of one product, sent with a first full download.
struct StockFigure
{
    QString productId;
    qint64 quantity = 0;

    bool operator==(const StockFigure&) const = default;
};

} // namespace varnoq
