/*
 * Feeds a product list view from positions into a StockProducts that the caller keeps, reading
 * each role at the moment the view asks for it. show() takes a new list with its positions and
 * resets the model when the sequence of product ids differs; otherwise refresh() has the views
 * read the same rows again. The list is held by a bare pointer, so it has to stay alive until
 * another show() replaces it.
 */
#include "features/stock/StockProductListModel.h"

namespace varnoq {

StockProductListModel::StockProductListModel(Marker marker, StockText stockText, QObject* parent)
    : QAbstractListModel(parent), _marker(std::move(marker)), _stockText(std::move(stockText))
{
}

int StockProductListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant StockProductListModel::data(const QModelIndex& index, int role) const
{
    if (!_products || !index.isValid() || size_t(index.row()) >= _rows.size())
        return {};
    const StockedProduct& p = _products->all()[size_t(_rows[size_t(index.row())])];
    switch (role) {
    case KeyRole:
        return p.product().id;
    case NameRole:
        return p.product().name;
    case BarcodeRole:
        return p.product().barcode.value_or(QString());
    case StockRole:
        return p.stock();
    case ActiveRole:
        return p.product().active;
    case MarkerRole:
        // The marker function has to be set, as it is called unchecked; the stock text function
        // may be empty.
        return _marker(p);
    case StockTextRole:
        return _stockText ? _stockText(p) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> StockProductListModel::roleNames() const
{
    return {{KeyRole, "key"},       {NameRole, "name"},     {BarcodeRole, "barcode"},    {StockRole, "stock"},
            {ActiveRole, "active"}, {MarkerRole, "marker"}, {StockTextRole, "stockText"}};
}

void StockProductListModel::show(const StockProducts* products, std::vector<int> rows)
{
    // Positions can shift between deliveries, so rows are compared by product id: {0, 2} and {1,
    // 3} count as the same rows if they name the same products.
    std::vector<QString> ids;
    ids.reserve(rows.size());
    for (const int i : rows)
        ids.push_back(products->all()[size_t(i)].product().id);
    if (ids == _ids) {
        _products = products;
        _rows = std::move(rows);
        refresh();
        return;
    }
    // Taken before _ids is moved over, while both sizes can still be compared.
    const bool countChanges = ids.size() != _ids.size();
    beginResetModel();
    _products = products;
    _rows = std::move(rows);
    _ids = std::move(ids);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void StockProductListModel::refresh()
{
    if (!_rows.empty())
        emit dataChanged(index(0), index(int(_rows.size()) - 1));
}

QString StockProductListModel::keyAt(int row) const
{
    return row >= 0 && size_t(row) < _ids.size() ? _ids[size_t(row)] : QString();
}

} // namespace varnoq
