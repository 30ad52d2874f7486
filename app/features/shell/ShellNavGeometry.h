#pragma once

#include <QtGlobal>

namespace varnoq {

// The measures of the shell's navigation, from the label height h (the
// height of one line of the selected label style at the window's text
// scale). The pill and glyph box are 56 x 32.
namespace shellnav {

inline constexpr qreal kPillWidth = 56;
inline constexpr qreal kPillHeight = 32;
inline constexpr qreal kPillRadius = 16;
inline constexpr qreal kPillTop = 8;
inline constexpr qreal kLabelTop = 46;
inline constexpr qreal kRailColumnWidth = 96;
inline constexpr qreal kRailSideInset = 8;
inline constexpr int kLabelFade = 130;
inline constexpr int kLabelDelay = 340;
inline constexpr int kLabelRise = 200;
inline constexpr int kPillSlide = 340;

// The label height: one line of a label at `fontSize` with line height 1.3,
// scaled by the text scale.
qreal labelHeight(qreal fontSize, qreal textScale);

// Bottom bar: H = h + 6 + 48.
qreal barHeight(qreal h);
// One slot per item: W / n (0 without items).
qreal slotWidth(qreal width, int count);
// The labelled position, or the selected one when the list shrank below it.
int labelledPosition(int labelled, int selected, int count);
// How far the pill and the labelled glyph sink while the label is hidden,
// as a fraction of the pill height: ((H - 32) / 2 - 8) / 32.
qreal dropOffset(qreal barHeight);
// The pill's left edge in the bar: selected * w + (w - 56) / 2.
qreal barPillLeft(int selected, qreal slotWidth);
// The vertical shift in pixels of the pill and labelled glyph for an
// appearance between 0 (label hidden) and 1 (label shown).
qreal barShift(qreal dropOffset, qreal appear);

// Rail: rows h + 50 high, at a pitch of h + 52; n * pitch - 2 high (0 empty).
qreal railRowHeight(qreal h);
qreal railPitch(qreal h);
qreal railHeight(int count, qreal h);
// The top of the pill (and of the hover box) behind row i: i * pitch + 6.
qreal railPillTop(int position, qreal h);
// Both sit 20 from the column's left edge: 8 + (80 - 56) / 2.
qreal railPillLeft();

} // namespace shellnav

} // namespace varnoq
