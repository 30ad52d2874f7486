/*
 * Draws the horizontal lines behind a chart. A setter that receives a new value stores it, signals
 * the change and requests a repaint; an equal value does nothing. The paint pass then turns the
 * ticks into heights, scaled by the first one.
 */
#include "SummaryGridPainter.h"

#include "SummaryChartMath.h"

#include <QPainter>

namespace varnoq {

SummaryGridPainter::SummaryGridPainter(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SummaryGridPainter::setTicks(const QVariantList& ticks)
{
    if (ticks == _ticks)
        return;
    _ticks = ticks;
    emit inputsChanged();
    update();
}

void SummaryGridPainter::setLineColour(const QColor& colour)
{
    if (colour == _line)
        return;
    _line = colour;
    emit inputsChanged();
    update();
}

void SummaryGridPainter::setBaselineColour(const QColor& colour)
{
    if (colour == _baseline)
        return;
    _baseline = colour;
    emit inputsChanged();
    update();
}

void SummaryGridPainter::paint(QPainter* painter)
{
    ++_paints;
    emit painted();
    if (_ticks.isEmpty())
        return;
    // The first tick is the top of the scale, so the order of the list matters.
    const qint64 top = qint64(_ticks.first().toDouble());
    const double h = height();
    for (const QVariant& t : _ticks) {
        const qint64 tick = qint64(t.toDouble());
        const double y = summaryChartY(tick, top, h);
        // Starting half a pixel higher centres the 1 px line on y.
        painter->fillRect(QRectF(0, y - 0.5, width(), 1.0), tick == 0 ? _baseline : _line);
    }
}

} // namespace varnoq
