#pragma once

#include <QList>

namespace varnoq {

// The grid values of a chart axis whose highest value is `max`: descending,
// ending in 0, at most five of them on a 1-2-5 step ([2, 1, 0], [6, 4, 2, 0],
// [30, 20, 10, 0] ...). The first is the top of the axis.
QList<qint64> summaryChartTicks(qint64 max);

// Where `value` lies in a chart area `height` high: the top value `top`
// 8 px under the upper edge, 0 one pixel above the lower edge.
double summaryChartY(qint64 value, qint64 top, double height);

// The top edge of a tick's label in the 168 px label column, centred on
// its grid line in the 160 px area.
double summaryTickLabelTop(qint64 tick, qint64 top);

// How tall a bar stands as a part of the area: value / top, at least 2 %
// (an empty bucket keeps a stub) and at most the whole area.
double summaryBarFraction(qint64 value, qint64 top);

// Every how many buckets a label is shown under the chart.
int summaryLabelEvery(bool hourly, int bucketCount);

} // namespace varnoq
