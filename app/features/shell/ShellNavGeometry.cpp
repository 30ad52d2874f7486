/*
 * Pure arithmetic that places the pill, glyphs and labels of the bottom bar and the rail. The
 * label height feeds the bar height, which feeds the drop offset and then the shift.
 */
#include "ShellNavGeometry.h"

namespace varnoq::shellnav {

qreal labelHeight(qreal fontSize, qreal textScale)
{
    // A text scale of zero or less counts as 1. Size 12 at scale 1 gives 15.6.
    return fontSize * 1.3 * (textScale > 0 ? textScale : 1.0);
}

qreal barHeight(qreal h)
{
    return h + 6 + 48;
}

qreal slotWidth(qreal width, int count)
{
    return count > 0 ? width / count : 0;
}

int labelledPosition(int labelled, int selected, int count)
{
    return labelled >= count ? selected : labelled;
}

qreal dropOffset(qreal barHeight)
{
    // A label of 15.6 makes a bar of 69.6, so the pill sinks (69.6 - 32) / 2 - 8 = 10.8 pixels, or
    // 0.3375 of its height.
    return ((barHeight - kPillHeight) / 2 - kPillTop) / kPillHeight;
}

qreal barPillLeft(int selected, qreal slotWidth)
{
    return selected * slotWidth + (slotWidth - kPillWidth) / 2;
}

qreal barShift(qreal dropOffset, qreal appear)
{
    return dropOffset * (1 - appear) * kPillHeight;
}

qreal railRowHeight(qreal h)
{
    return h + 50;
}

qreal railPitch(qreal h)
{
    return h + 52;
}

qreal railHeight(int count, qreal h)
{
    // The last row has no gap of 2 below it: three rows at h = 15.6 take 3 * 67.6 - 2 = 200.8.
    return count > 0 ? count * railPitch(h) - 2 : 0;
}

qreal railPillTop(int position, qreal h)
{
    return position * railPitch(h) + 6;
}

qreal railPillLeft()
{
    return kRailSideInset + (kRailColumnWidth - 2 * kRailSideInset - kPillWidth) / 2;
}

} // namespace varnoq::shellnav
