#pragma once

#include <QSizeF>

namespace varnoq {

// Size rules of the layouts. They read the window's logical size (and text
// scale) and store nothing.

// Wide layout (navigation rail, list beside detail, side panes): width 1024 or more.
bool isWideLayout(qreal windowWidth);

// Width of detail panes and side panes: 35 % of the window width, kept within 420..800.
qreal detailPaneWidth(qreal windowWidth);

// Headers shrink when the window is narrower than 480 or lower than 560.
bool isCompactHeader(const QSizeF& windowSize);

// Text scale inside dense lists: the system's scale, at most 1.3 (no scale counts as 1).
qreal clampDenseText(qreal textScale);

// Side pane width: detailPaneWidth, never wider than the window.
qreal sidePaneWidth(qreal windowWidth);

// Bottom sheets: at most 92 % of the window height and 620 wide.
qreal sheetMaxHeight(qreal windowHeight);
inline constexpr qreal kSheetMaxWidth = 620;

// Snack bars are 420 wide on wide windows; elsewhere they span the window
// less the floating margins on both sides.
qreal snackBarWidth(qreal windowWidth);

} // namespace varnoq
