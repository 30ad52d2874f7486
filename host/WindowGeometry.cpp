/*
 * Scales a window rectangle from 96 DPI units: at 144 DPI, 101 becomes 151, not 152.
 */
#include "WindowGeometry.h"

namespace varnoq::host {

QRect scaledWindowRect(QPoint origin, QSize size, double dpi)
{
    const double scale = dpi / 96.0;
    auto scaled = [scale](int v) { return static_cast<int>(v * scale); };
    return QRect(scaled(origin.x()), scaled(origin.y()), scaled(size.width()), scaled(size.height()));
}

} // namespace varnoq::host
