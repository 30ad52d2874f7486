#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>

namespace varnoq {

// The grid under a summary chart: one 1 px line per tick at its height,
// the line of 0 (the baseline) in its own colour. Repaints only when the
// ticks or a colour change.
class SummaryGridPainter : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariantList ticks READ ticks WRITE setTicks NOTIFY inputsChanged)
    Q_PROPERTY(QColor lineColour READ lineColour WRITE setLineColour NOTIFY inputsChanged)
    Q_PROPERTY(QColor baselineColour READ baselineColour WRITE setBaselineColour NOTIFY inputsChanged)
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)

public:
    explicit SummaryGridPainter(QQuickItem* parent = nullptr);

    QVariantList ticks() const { return _ticks; }
    void setTicks(const QVariantList& ticks);
    QColor lineColour() const { return _line; }
    void setLineColour(const QColor& colour);
    QColor baselineColour() const { return _baseline; }
    void setBaselineColour(const QColor& colour);
    int paintCount() const { return _paints; }

    void paint(QPainter* painter) override;

signals:
    void inputsChanged();
    void painted();

private:
    QVariantList _ticks;
    QColor _line;
    QColor _baseline;
    int _paints = 0;
};

} // namespace varnoq
