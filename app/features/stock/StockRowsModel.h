#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariantMap>

namespace varnoq {

// A list model of rows (maps with a "key") that a page rebuilds from its
// state: `setRows` keeps the rows that stay where they are and only inserts,
// removes or refreshes what changed, so a list keeps its scroll position and
// a row's field keeps its focus. Roles are the keys of the first row set.
class StockRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    explicit StockRowsModel(QList<QByteArray> roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap>& rows() const { return _rows; }
    Q_INVOKABLE QVariantMap row(int index) const { return _rows.value(index); }
    // The index of the row with this key, -1 when none.
    Q_INVOKABLE int indexOfKey(const QString& key) const;

signals:
    void countChanged();

private:
    QList<QByteArray> _roles;
    QList<QVariantMap> _rows;
};

} // namespace varnoq
