/*
 * Draws two number series as one chart on a shared vertical scale. Each setter drops an unchanged
 * value, otherwise stores it, emits inputsChanged() and calls update(), which only schedules a
 * repaint. Qt later calls paint(), which works from the stored members: points() maps a series to
 * canvas positions, pathThrough() joins them, and the layers go down from back to front. The
 * length of the current series fixes the horizontal spacing of both.
 */
#include "SummaryComparePainter.h"

#include "SummaryChartMath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace varnoq {

namespace {

constexpr double kPreviousWidth = 1.8;
constexpr double kCurrentWidth = 2.4;
// A dot is 4.4 px across against a 2.4 px line, so it stands out on the line.
constexpr double kDotRadius = 2.2;

QPainterPath pathThrough(const QList<QPointF>& pts)
{
    QPainterPath path;
    if (pts.isEmpty())
        return path;
    path.moveTo(pts.first());
    for (qsizetype i = 1; i < pts.size(); ++i)
        path.lineTo(pts.at(i));
    return path;
}

} // namespace

SummaryComparePainter::SummaryComparePainter(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SummaryComparePainter::setValues(const QVariantList& values)
{
    if (values == _values)
        return;
    _values = values;
    emit inputsChanged();
    update();
}

void SummaryComparePainter::setPreviousValues(const QVariantList& values)
{
    if (values == _previous)
        return;
    _previous = values;
    emit inputsChanged();
    update();
}

void SummaryComparePainter::setAxisTop(double top)
{
    if (top == _top)
        return;
    _top = top;
    emit inputsChanged();
    update();
}

void SummaryComparePainter::setColour(const QColor& colour)
{
    if (colour == _colour)
        return;
    _colour = colour;
    emit inputsChanged();
    update();
}

void SummaryComparePainter::setPreviousColour(const QColor& colour)
{
    if (colour == _previousColour)
        return;
    _previousColour = colour;
    emit inputsChanged();
    update();
}

QList<QPointF> SummaryComparePainter::points(const QVariantList& series, int n, qint64 top, double w, double h)
{
    QList<QPointF> pts;
    // A longer series is cut at n, and a shorter one stops before the right edge. With n = 5 and w
    // = 200, index 1 lies at 1 * 200 / 4 = 50.
    const int count = std::min<int>(int(series.size()), n);
    for (int i = 0; i < count; ++i) {
        const double x = n > 1 ? double(i) * w / double(n - 1) : w / 2.0;
        pts.append(QPointF(x, summaryChartY(qint64(series.at(i).toDouble()), top, h)));
    }
    return pts;
}

QList<qreal> SummaryComparePainter::dashPattern(double penWidth)
{
    return {5.0 / penWidth, 4.0 / penWidth};
}

void SummaryComparePainter::paint(QPainter* painter)
{
    // Counted before the empty check, so a paint that draws nothing still counts.
    ++_paints;
    emit painted();
    const int n = int(_values.size());
    if (n == 0)
        return;
    const double w = width();
    const double h = height();
    const auto top = qint64(_top);
    painter->setRenderHint(QPainter::Antialiasing, true);

    const QList<QPointF> current = points(_values, n, top, w, h);
    const QPainterPath line = pathThrough(current);

    QPainterPath area = line;
    area.lineTo(current.last().x(), h - 1);
    area.lineTo(0, h - 1);
    area.closeSubpath();
    QLinearGradient fade(0, 8, 0, h - 1);
    QColor strong = _colour;
    strong.setAlphaF(0.18f);
    // Same colour at zero alpha, so the gradient changes only in opacity.
    QColor clear = _colour;
    clear.setAlphaF(0.0f);
    fade.setColorAt(0, strong);
    fade.setColorAt(1, clear);
    painter->fillPath(area, fade);

    if (!_previous.isEmpty()) {
        QPen dashed(_previousColour, kPreviousWidth);
        dashed.setDashPattern(dashPattern(kPreviousWidth));
        // Round or square caps would lengthen each dash by a pen width and eat into the 4 px gap.
        dashed.setCapStyle(Qt::FlatCap);
        painter->strokePath(pathThrough(points(_previous, n, top, w, h)), dashed);
    }

    QPen pen(_colour, kCurrentWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->strokePath(line, pen);

    painter->setPen(Qt::NoPen);
    painter->setBrush(_colour);
    for (const QPointF& p : current)
        painter->drawEllipse(p, kDotRadius, kDotRadius);
}

} // namespace varnoq
