/*
 * Feeds the cart rows to a Qt view and turns each new cart into the smallest row changes it can.
 * After construction the rows change only in sync, which picks between a full reset and single
 * removals, updates and inserts. _flash runs parallel to _lines, so both are resized together
 * between the same begin and end calls. Each removed row also starts a timer that ends in
 * removalEnded, and the empty state waits for that.
 */
#include "CartLineModel.h"

#include "core/Amounts.h"
#include "core/MoneyFormat.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

namespace varnoq {

CartLineModel::CartLineModel(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QAbstractListModel(parent), _strings(std::move(strings))
{
}

int CartLineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_lines.size());
}

QHash<int, QByteArray> CartLineModel::roleNames() const
{
    return {
        {ProductIdRole, "productId"}, {NameRole, "name"},           {QuantityRole, "quantity"},
        {PriceTextRole, "priceText"}, {LineTotalRole, "lineTotal"}, {LineTotalUnreadableRole, "lineTotalUnreadable"}, {MinusTooltipRole, "minusTooltip"},
        {IsLastRole, "isLast"},       {FlashRole, "flash"},
    };
}

QVariant CartLineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(_lines.size()))
        return {};
    const CartLine& line = _lines[size_t(index.row())];
    switch (role) {
    case ProductIdRole:
        return line.productId();
    case NameRole:
        return line.name();
    case QuantityRole:
        return line.quantity();
    case PriceTextRole:
        return money(line.price());
    case LineTotalRole:
        // A total that overflows reads as 0 here; LineTotalUnreadableRole then carries the text
        // that says so.
        return checkedMul(line.price(), line.quantity()).value_or(0);
    case LineTotalUnreadableRole:
        return checkedMul(line.price(), line.quantity()) ? QString() : _strings->amountUnreadable();
    case MinusTooltipRole:
        return line.quantity() > 1 ? _strings->scannerRemoveOne() : _strings->checkoutLineRemove();
    case IsLastRole:
        return index.row() + 1 == int(_lines.size());
    case FlashRole:
        return _flash[size_t(index.row())];
    default:
        return {};
    }
}

int CartLineModel::flashesOf(const QString& productId) const
{
    for (size_t i = 0; i < _lines.size(); ++i) {
        if (_lines[i].productId() == productId)
            return _flash[i];
    }
    return 0;
}

// Compares only the ids found in both carts. Held A, B, C against next A, C, D leaves A, C on both
// sides, so the order is kept; against next C, A it leaves A, C and C, A, so sync resets.
bool CartLineModel::keepsOrder(const std::vector<CartLine>& next) const
{
    QSet<QString> nextIds;
    for (const CartLine& line : next)
        nextIds.insert(line.productId());
    QStringList kept;
    QSet<QString> keptIds;
    for (const CartLine& line : _lines) {
        if (nextIds.contains(line.productId())) {
            kept << line.productId();
            keptIds.insert(line.productId());
        }
    }
    QStringList order;
    for (const CartLine& line : next) {
        if (keptIds.contains(line.productId()))
            order << line.productId();
    }
    return kept == order;
}

void CartLineModel::sync(const std::vector<CartLine>& next, const std::optional<QString>& lastAddedId,
                         qint64 addCount)
{
    const bool wasEmpty = showEmpty();
    // The first cart does not count as an add, whatever the counter says, so its rows do not
    // flash.
    const bool added = _started && addCount != _addCount;
    _addCount = addCount;
    if (!_started) {
        _started = true;
        beginResetModel();
        _lines = next;
        _flash.assign(_lines.size(), 0);
        endResetModel();
    } else if (!keepsOrder(next)) {
        beginResetModel();
        _lines = next;
        _flash.assign(_lines.size(), 0);
        // Timers of rows that were collapsing still fire after this; removalEnded ignores them
        // while the count is 0.
        _pendingRemovals = 0;
        endResetModel();
        emit rowsReplaced();
    } else {
        QSet<QString> nextIds;
        for (const CartLine& line : next)
            nextIds.insert(line.productId());
        // From the last row up, so an erase does not shift the rows still to be checked.
        for (int i = int(_lines.size()) - 1; i >= 0; --i) {
            if (nextIds.contains(_lines[size_t(i)].productId()))
                continue;
            beginRemoveRows({}, i, i);
            _lines.erase(_lines.begin() + i);
            _flash.erase(_flash.begin() + i);
            endRemoveRows();
            ++_pendingRemovals;
            // The collapse ends after its time whether or not it was drawn.
            QTimer::singleShot(kRemovalMs, this, [this] { removalEnded(); });
        }
        // The rows left follow the order of next, so a mismatch at i means next[i] is new. Held A,
        // C and next A, B, C: B is inserted at 1, and C then matches at 2.
        for (size_t i = 0; i < next.size(); ++i) {
            if (i < _lines.size() && _lines[i].productId() == next[i].productId()) {
                if (!(_lines[i] == next[i])) {
                    _lines[i] = next[i];
                    emit dataChanged(index(int(i)), index(int(i)));
                }
                continue;
            }
            beginInsertRows({}, int(i), int(i));
            _lines.insert(_lines.begin() + qsizetype(i), next[i]);
            _flash.insert(_flash.begin() + qsizetype(i), 0);
            endInsertRows();
        }
        // The row above the last one gets its divider back, and the new
        // last one loses it.
        if (!_lines.empty())
            emit dataChanged(index(0), index(int(_lines.size()) - 1), {IsLastRole});
    }
    // Done once the rows are in place, so a product inserted just above is found and its count
    // goes from 0 to 1.
    if (added && lastAddedId) {
        for (size_t i = 0; i < _lines.size(); ++i) {
            if (_lines[i].productId() == *lastAddedId) {
                ++_flash[i];
                emit dataChanged(index(int(i)), index(int(i)), {FlashRole});
            }
        }
    }
    if (wasEmpty != showEmpty())
        emit showEmptyChanged();
}

// Runs kRemovalMs after a row left. When the last row goes, _lines is empty but the count is still
// 1, so showEmpty turns true only here.
void CartLineModel::removalEnded()
{
    if (_pendingRemovals == 0)
        return;
    const bool wasEmpty = showEmpty();
    --_pendingRemovals;
    // pendingRemovals shares this signal, so reaching 0 is announced even when rows remain and
    // showEmpty stays false.
    if (wasEmpty != showEmpty() || _pendingRemovals == 0)
        emit showEmptyChanged();
}

} // namespace varnoq
