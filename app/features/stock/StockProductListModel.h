#pragma once

#include "features/stock/StockProducts.h"

#include <QAbstractListModel>

#include <functional>
#include <vector>

namespace varnoq {

// The visible product rows of a receiving or counting page: indices into the
// page's product list, their roles read on demand. A new filter result
// replaces the rows; a draft change or a new delivery with the same rows
// only refreshes them (the list keeps its scroll position).
class StockProductListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole, NameRole, BarcodeRole, StockRole, ActiveRole, MarkerRole, StockTextRole };
    // The trailing marker of a row (-1: none) and the replaced stock line
    // ("" keeps the tile's own).
    using Marker = std::function<qint64(const StockedProduct&)>;
    using StockText = std::function<QString(const StockedProduct&)>;

    StockProductListModel(Marker marker, StockText stockText, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(const StockProducts* products, std::vector<int> rows);
    // The draft changed: every row's marker may have.
    void refresh();
    Q_INVOKABLE QString keyAt(int row) const;

signals:
    void countChanged();

private:
    Marker _marker;
    StockText _stockText;
    const StockProducts* _products = nullptr;
    std::vector<int> _rows;
    std::vector<QString> _ids;
};

} // namespace varnoq
