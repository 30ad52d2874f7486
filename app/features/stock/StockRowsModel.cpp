/*
 * Holds rows as maps and turns a complete new row list into the smallest run of model changes
 * around one replaced block. setRows() matches keys from both ends, removes and inserts what lies
 * between, then refreshes matched rows whose contents differ. Role numbers are positions in _roles
 * counted from Qt::UserRole, which data() and roleNames() must agree on.
 */
#include "features/stock/StockRowsModel.h"

#include <algorithm>

namespace varnoq {

namespace {
QString keyOf(const QVariantMap& row)
{
    return row.value(QStringLiteral("key")).toString();
}
} // namespace

StockRowsModel::StockRowsModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), _roles(std::move(roles))
{
}

int StockRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant StockRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const int at = role - Qt::UserRole;
    if (at < 0 || at >= _roles.size())
        return {};
    return _rows.at(index.row()).value(QString::fromLatin1(_roles.at(at)));
}

QHash<int, QByteArray> StockRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < _roles.size(); ++i)
        names.insert(Qt::UserRole + i, _roles.at(i));
    return names;
}

int StockRowsModel::indexOfKey(const QString& key) const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (keyOf(_rows.at(i)) == key)
            return i;
    return -1;
}

void StockRowsModel::setRows(QList<QVariantMap> rows)
{
    const int before = int(_rows.size());
    // The rows that keep their place at the start and at the end; what lies
    // between is replaced.
    int head = 0;
    const int shortest = int(std::min(_rows.size(), rows.size()));
    while (head < shortest && keyOf(_rows.at(head)) == keyOf(rows.at(head)))
        ++head;
    int tail = 0;
    // The tail may not reach into the head, or a row would be matched twice: from keys a, a to a,
    // head is 1 and the tail limit 0, so one row is removed.
    while (tail < shortest - head
           && keyOf(_rows.at(_rows.size() - 1 - tail)) == keyOf(rows.at(rows.size() - 1 - tail)))
        ++tail;
    const int oldMiddle = int(_rows.size()) - head - tail;
    const int newMiddle = int(rows.size()) - head - tail;

    // Compared while _rows still holds the old list. Tail rows are noted by their new position:
    // going from a, b, c to a, c, a changed c is noted as 1.
    QList<int> refreshed;
    for (int i = 0; i < head; ++i)
        if (_rows.at(i) != rows.at(i))
            refreshed.append(i);
    for (int i = 0; i < tail; ++i) {
        const int at = int(rows.size()) - 1 - i;
        if (_rows.at(_rows.size() - 1 - i) != rows.at(at))
            refreshed.append(at);
    }

    if (oldMiddle > 0) {
        beginRemoveRows({}, head, head + oldMiddle - 1);
        _rows.remove(head, oldMiddle);
        endRemoveRows();
    }
    if (newMiddle > 0) {
        beginInsertRows({}, head, head + newMiddle - 1);
        for (int i = 0; i < newMiddle; ++i)
            _rows.insert(head + i, rows.at(head + i));
        endInsertRows();
    }
    // Comes after the removal and insertion, since the noted positions fit only the new layout.
    for (const int at : refreshed) {
        _rows[at] = rows.at(at);
        emit dataChanged(index(at), index(at));
    }
    if (before != _rows.size())
        emit countChanged();
}

} // namespace varnoq
