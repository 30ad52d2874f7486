#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace varnoq::host {

// The window's outer rectangle in device pixels for a monitor of the given DPI:
// origin and size are multiplied by DPI / 96 and each product is truncated toward zero.
QRect scaledWindowRect(QPoint origin, QSize size, double dpi);

} // namespace varnoq::host
