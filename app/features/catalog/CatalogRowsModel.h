#pragma once

#include "data/db/StockedProduct.h"
#include "data/db/schema/CategoryRow.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

namespace varnoq {

class AppLocalizations;

// The rows one catalogue page shows: positions into the product list, their
// texts made only when a row is drawn, so a list of 100,000 products costs
// nothing until it scrolls.
class CatalogRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ProductIdRole = Qt::UserRole + 1,
        NameRole,
        PriceTextRole,
        StockRole,
        StockStateRole, // "out", "low", "ok"
        StockLabelRole,
        ActiveRole,
        SoldOutRole,
        StatusTextRole, // menu row: "Nonaktif", "Habis", the category or "Lainnya"
        ImageFileRole,
        SelectedRole,
    };

    explicit CatalogRowsModel(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    struct Source {
        std::shared_ptr<const std::vector<StockedProduct>> products;
        std::shared_ptr<const std::vector<CategoryRow>> categories;
        std::vector<int> rows;
        qint64 threshold = 5;
        QString selectedId;
    };
    void reset(Source source);
    void setSelectedId(const QString& id);

    int count() const { return int(_source.rows.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The product id of a row (tests and clicks by position).
    Q_INVOKABLE QString idAt(int row) const;

signals:
    void countChanged();

private:
    std::shared_ptr<const AppLocalizations> _strings;
    Source _source;
};

} // namespace varnoq
