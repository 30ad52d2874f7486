#pragma once

#include "features/stock/IncomingPrice.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace varnoq {

// The goods receipt being built: received units per product in the order
// the products joined (every quantity at least 1) and, for lines only, a new
// price. Never stored; it lives as long as the receiving page.
class IncomingDraft
{
public:
    using Line = std::pair<QString, qint64>;

    // One more unit, or a new last line of 1.
    void add(const QString& id);
    // q > 0 sets the quantity (a new last line when absent); otherwise the
    // line and its price go.
    void setQuantity(const QString& id, qint64 quantity);
    void remove(const QString& id);
    // Kept only while the product has a line.
    void setPrice(const QString& id, const IncomingPrice& price);
    void clearPrice(const QString& id);
    std::optional<IncomingPrice> priceOf(const QString& id) const;
    qint64 quantityOf(const QString& id) const;
    void clear();

    const std::vector<Line>& lines() const { return _lines; }
    qint64 units() const;
    int productCount() const { return int(_lines.size()); }
    bool isNotEmpty() const { return !_lines.empty(); }
    bool isEmpty() const { return _lines.empty(); }

private:
    std::vector<Line>::iterator find(const QString& id);
    std::vector<Line>::const_iterator find(const QString& id) const;

    std::vector<Line> _lines;
    QHash<QString, IncomingPrice> _prices;
};

} // namespace varnoq
