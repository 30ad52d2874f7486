/*
 * Turns drag and layout numbers into panel positions and sheet actions without keeping state. The
 * static functions hold the rules and the invokable ones wrap them for QML; top() first places the
 * panel by extent and drag, then lowers the result by the hide value.
 */
#include "PanelGeometry.h"

#include <QQmlEngine>

#include <algorithm>

namespace varnoq {

PanelGeometry::PanelGeometry(QObject* parent)
    : QObject(parent)
{
}

PanelGeometry* PanelGeometry::create(QQmlEngine* engine, QJSEngine*)
{
    return new PanelGeometry(engine);
}

qreal PanelGeometry::panelHeight(qreal areaHeight, qreal contentHeight, qreal topInset)
{
    const qreal area = std::max<qreal>(0, areaHeight);
    // Both clamps keep area - inset at 0 or more, as std::clamp needs an upper bound that is not
    // below the lower one.
    const qreal inset = std::clamp<qreal>(topInset, 0, area);
    return std::clamp<qreal>(contentHeight, 0, area - inset);
}

qreal PanelGeometry::panelTop(qreal areaHeight, qreal panelHeight, qreal extent, qreal offset)
{
    const qreal h = panelHeight;
    const qreal p = std::min(h, kPeekHeight);
    // Area 800 and height 400 give 728 at extent 0 and 400 at extent 1; a panel no taller than 72
    // stays put.
    const qreal y0 = areaHeight - h + (h - p) * (1 - extent) + offset;
    return std::clamp(y0, areaHeight - h, areaHeight - p);
}

qreal PanelGeometry::hiddenTop(qreal top, qreal areaHeight, qreal hide)
{
    return top + (areaHeight - top) * hide;
}

PanelGeometry::SheetRelease PanelGeometry::sheetRelease(qreal v, qreal s, qreal velocity)
{
    SheetRelease r;
    if (velocity > kSheetFlingVelocity) {
        // A sheet already at 0 has nothing left to animate, so only closing is set.
        if (v > 0) {
            r.fling = true;
            // Pixels become fractions of the sheet: 1400 px/s on a 700 px sheet gives -2.
            r.velocity = s > 0 ? -velocity / s : -1;
        }
        r.closing = true;
    } else if (v >= kSheetClosePoint) {
        r.runForward = true;
    } else {
        if (v > 0) {
            r.fling = true;
            r.velocity = -1;
        }
        r.closing = true;
    }
    return r;
}

qreal PanelGeometry::height(qreal areaHeight, qreal contentHeight, qreal topInset) const
{
    return panelHeight(areaHeight, contentHeight, topInset);
}

qreal PanelGeometry::top(qreal areaHeight, qreal h, qreal extent, qreal offset, qreal hide) const
{
    return hiddenTop(panelTop(areaHeight, h, extent, offset), areaHeight, hide);
}

QVariantMap PanelGeometry::release(qreal v, qreal s, qreal velocity) const
{
    const SheetRelease r = sheetRelease(v, s, velocity);
    return {{QStringLiteral("closing"), r.closing},
            {QStringLiteral("fling"), r.fling},
            {QStringLiteral("velocity"), r.velocity},
            {QStringLiteral("runForward"), r.runForward}};
}

} // namespace varnoq
