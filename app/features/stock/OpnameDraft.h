#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace varnoq {

// The stock count being built: per product, in joining order, the units
// counted (never below 0) and the stock on hand at the moment that count
// was entered. The change a line books is counted minus that stock, so
// sales and other movements recorded after the count stay in the stock.
class OpnameDraft
{
public:
    struct Line {
        QString productId;
        qint64 counted = 0;
        qint64 stockAtCount = 0;
        qint64 change() const { return counted - stockAtCount; }
    };

    // Adds the product counted at max(stock, 0); nothing when present.
    void startFromStock(const QString& id, qint64 stock);
    // Replaces the count and notes the stock it was counted against;
    // ignored for a negative count or a product not in the draft.
    void setCount(const QString& id, qint64 count, qint64 stock);
    void remove(const QString& id);
    void clear() { _lines.clear(); }

    bool contains(const QString& id) const { return line(id) != nullptr; }
    std::optional<qint64> countOf(const QString& id) const;
    const Line* line(const QString& id) const;
    const std::vector<Line>& lines() const { return _lines; }
    int productCount() const { return int(_lines.size()); }
    bool isEmpty() const { return _lines.empty(); }
    bool isNotEmpty() const { return !_lines.empty(); }

private:
    std::vector<Line> _lines;
};

} // namespace varnoq
