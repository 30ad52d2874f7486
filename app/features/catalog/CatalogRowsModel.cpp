/*
 * Serves the rows of one catalogue page to a view from a single Source snapshot. A row number
 * leads to a position, and the position to a product, whose texts are made when the view asks for
 * them. reset swaps the whole snapshot, because positions mean nothing without the list they were
 * worked out from, while setSelectedId moves just the highlight. Both tell the view exactly what
 * changed.
 */
#include "features/catalog/CatalogRowsModel.h"

#include "core/MoneyFormat.h"
#include "features/catalog/StockState.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <algorithm>

namespace varnoq {

CatalogRowsModel::CatalogRowsModel(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QAbstractListModel(parent), _strings(std::move(strings))
{
}

void CatalogRowsModel::reset(Source source)
{
    // Told as rows removed or added at the end and the rest changed, not as
    // a reset: a view keeps the rows it has drawn and only refills them (a
    // keystroke then costs no new row items).
    const int before = count();
    // Taken before source is moved from, since its rows can't be counted afterwards.
    const int after = int(source.rows.size());
    if (after < before) {
        // Going from 10 rows to 7 announces rows 7 to 9 as removed. The old rows are cut inside
        // the begin and end calls so that rowCount agrees with what the view was told; the new
        // snapshot follows after.
        beginRemoveRows({}, after, before - 1);
        _source.rows.resize(size_t(after));
        endRemoveRows();
    }
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        // The new snapshot must go in between the two calls: from endInsertRows on, the view may
        // ask for the added rows.
        _source = std::move(source);
        endInsertRows();
    } else {
        _source = std::move(source);
    }
    // The rows that stay may now stand for other products, so they are reported as changed in all
    // roles. From 10 to 7 these are rows 0 to 6.
    const int kept = std::min(before, after);
    if (kept > 0)
        emit dataChanged(index(0), index(kept - 1));
    if (before != after)
        emit countChanged();
}

void CatalogRowsModel::setSelectedId(const QString& id)
{
    if (_source.selectedId == id)
        return;
    _source.selectedId = id;
    // Covers the whole list without searching for the old and new row, but names one role, so a
    // view need not refresh the texts.
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {SelectedRole});
}

int CatalogRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: items have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QString CatalogRowsModel::idAt(int row) const
{
    if (row < 0 || row >= count())
        return QString();
    // With rows {4, 9}, row 1 is the product at position 9 of the list.
    return (*_source.products)[size_t(_source.rows[size_t(row)])].product().id;
}

QVariant CatalogRowsModel::data(const QModelIndex& index, int role) const
{
    // The row check also guards the product pointer, which is null in a fresh model that has no
    // rows yet.
    if (!index.isValid() || index.row() >= count())
        return {};
    const StockedProduct& p = (*_source.products)[size_t(_source.rows[size_t(index.row())])];
    const ProductRow& row = p.product();
    // A stock on hand that cannot be read has no state of its own.
    const StockState state = p.stockReadable() ? stockStateOf(p.stock(), _source.threshold) : StockState::ok;
    switch (role) {
    case ProductIdRole:
        return row.id;
    case NameRole:
        return row.name;
    case PriceTextRole:
        // A price of zero or less gives no text instead of a zero amount.
        return row.price > 0 ? money(row.price) : QString();
    case StockRole:
        // The value is a number or, when the stock cannot be read, a text, so delegates must
        // accept both.
        return p.stockReadable() ? QVariant(p.stock()) : QVariant(_strings->amountUnreadable());
    case StockStateRole:
        return state == StockState::out ? QStringLiteral("out") : state == StockState::low ? QStringLiteral("low") : QStringLiteral("ok");
    case StockLabelRole:
        // Switched-off products carry no stock label, however low their stock is.
        return row.active && state != StockState::ok ? stockStateLabel(*_strings, state) : QString();
    case ActiveRole:
        return row.active;
    case SoldOutRole:
        return row.soldOut;
    // The first that applies wins: switched off, sold out, then the category. A missing or
    // archived category falls back to the "other" text.
    case StatusTextRole: {
        if (!row.active)
            return _strings->catalogueInactive();
        if (row.soldOut)
            return _strings->catalogueStockOut();
        if (row.categoryId && _source.categories) {
            for (const CategoryRow& c : *_source.categories) {
                if (c.id == *row.categoryId)
                    return c.active ? c.name : _strings->catalogueOther();
            }
        }
        return _strings->catalogueOther();
    }
    case ImageFileRole:
        return row.imageFile.value_or(QString());
    case SelectedRole:
        // Without the first test, a product with an empty id would be highlighted while nothing is
        // selected.
        return !_source.selectedId.isEmpty() && row.id == _source.selectedId;
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogRowsModel::roleNames() const
{
    return {
        {ProductIdRole, "productId"},   {NameRole, "name"},       {PriceTextRole, "priceText"},
        {StockRole, "stock"},           {StockStateRole, "stockState"}, {StockLabelRole, "stockLabel"},
        {ActiveRole, "active"},         {SoldOutRole, "soldOut"}, {StatusTextRole, "statusText"},
        {ImageFileRole, "imageFile"},   {SelectedRole, "selected"},
    };
}

} // namespace varnoq
