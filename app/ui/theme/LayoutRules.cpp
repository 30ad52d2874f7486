/*
 * Pure functions that turn a window size or text scale into layout decisions, with their
 * thresholds gathered as constants at the top.
 */
#include "LayoutRules.h"

#include <algorithm>
#include <cmath>

namespace varnoq {

namespace {

constexpr qreal kWideFrom = 1024;
constexpr qreal kPaneShare = 0.35;
constexpr qreal kPaneMin = 420;
constexpr qreal kPaneMax = 800;
constexpr qreal kCompactWidth = 480;
constexpr qreal kCompactHeight = 560;
constexpr qreal kDenseTextMax = 1.3;
constexpr qreal kSheetHeightShare = 0.92;
constexpr qreal kWideSnackBar = 420;
constexpr qreal kSnackBarMargin = 15;

} // namespace

bool isWideLayout(qreal windowWidth)
{
    return windowWidth >= kWideFrom;
}

qreal detailPaneWidth(qreal windowWidth)
{
    // A 1024 window gives 358.4, raised to 420; 1440 gives 504; 2400 gives 840, cut to 800.
    return std::clamp(windowWidth * kPaneShare, kPaneMin, kPaneMax);
}

bool isCompactHeader(const QSizeF& windowSize)
{
    return windowSize.width() < kCompactWidth || windowSize.height() < kCompactHeight;
}

qreal clampDenseText(qreal textScale)
{
    // Also turns NaN and infinity into 1, which the comparison with 0 alone would let through.
    if (!std::isfinite(textScale) || textScale <= 0)
        return 1.0;
    return std::min(textScale, kDenseTextMax);
}

qreal sidePaneWidth(qreal windowWidth)
{
    // Below 420 the pane's minimum would overflow the window: at 400 this returns 400. A negative
    // width counts as 0.
    return std::min(detailPaneWidth(windowWidth), std::max<qreal>(0, windowWidth));
}

qreal sheetMaxHeight(qreal windowHeight)
{
    return std::max<qreal>(0, windowHeight) * kSheetHeightShare;
}

qreal snackBarWidth(qreal windowWidth)
{
    if (isWideLayout(windowWidth))
        return kWideSnackBar;
    return std::max<qreal>(0, windowWidth - 2 * kSnackBarMargin);
}

} // namespace varnoq
