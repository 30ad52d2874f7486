#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>

namespace varnoq {

// The line chart of the comparison: the current series as a line with dots
// over a fading area, the previous one dashed behind it (cut to the length
// of the current one, never stretched). Repaints only when a series, the
// top or a colour changes.
class SummaryComparePainter : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList previousValues READ previousValues WRITE setPreviousValues NOTIFY inputsChanged)
    Q_PROPERTY(double axisTop READ axisTop WRITE setAxisTop NOTIFY inputsChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY inputsChanged)
    Q_PROPERTY(QColor previousColour READ previousColour WRITE setPreviousColour NOTIFY inputsChanged)
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)

public:
    explicit SummaryComparePainter(QQuickItem* parent = nullptr);

    QVariantList values() const { return _values; }
    void setValues(const QVariantList& values);
    QVariantList previousValues() const { return _previous; }
    void setPreviousValues(const QVariantList& values);
    double axisTop() const { return _top; }
    void setAxisTop(double top);
    QColor colour() const { return _colour; }
    void setColour(const QColor& colour);
    QColor previousColour() const { return _previousColour; }
    void setPreviousColour(const QColor& colour);
    int paintCount() const { return _paints; }

    void paint(QPainter* painter) override;

    // The points of a series in a canvas w x h: x spread over the width
    // (the middle for one point), y from summaryChartY; at most n points.
    static QList<QPointF> points(const QVariantList& series, int n, qint64 top, double w, double h);
    // Qt counts dash lengths in pen widths: 5 px on and 4 px off at 1.8 px.
    static QList<qreal> dashPattern(double penWidth);

signals:
    void inputsChanged();
    void painted();

private:
    QVariantList _values;
    QVariantList _previous;
    double _top = 1;
    QColor _colour;
    QColor _previousColour;
    int _paints = 0;
};

} // namespace varnoq
