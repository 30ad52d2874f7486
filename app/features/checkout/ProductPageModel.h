#pragma once

#include "data/db/StockedProduct.h"
#include "data/db/schema/CategoryRow.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QAbstractListModel>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

class CheckoutCatalogue;

// The products of one category page of the checkout, as rows built when the
// view asks for them. `state` tells what the page shows: "loading", "error",
// "empty" (the store has no product), "inactive" (none is active),
// "noMatch" (nothing on this page matches) or "list".
class ProductPageModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY stateChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY stateChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY stateChanged)
    Q_PROPERTY(bool offerCatalogue READ offerCatalogue NOTIFY stateChanged)
    Q_PROPERTY(QString revealKey READ revealKey NOTIFY stateChanged)

public:
    enum Role {
        ProductIdRole = Qt::UserRole + 1,
        NameRole,
        PriceTextRole,
        TrackedRole,
        StockTextRole,
        StockLowRole,
        InCartRole,
        InCartTextRole,
        SoldOutRole,
        CategoryNameRole,
        MonogramRole,
    };

    ProductPageModel(const CheckoutCatalogue& catalogue, std::optional<QString> pageId, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::optional<QString>& pageId() const { return _pageId; }
    QString state() const { return _state; }
    QString emptyIcon() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    bool offerCatalogue() const;
    QString revealKey() const;
    // Product positions shown, in order.
    const std::vector<int>& shown() const { return *_shown; }

    // Products, categories, query or business mode changed: the page takes
    // its list from the catalogue. A different list is told as rows removed
    // or added at the end and the rest changed, not as a reset, so a view
    // refills the rows it has drawn instead of making them again; it then
    // announces rowsReplaced().
    void rebuild();
    // A products value that only moved stock (or a shown field): every row
    // is read again, none comes or goes.
    void rowsChanged();
    // Only the cart changed: the in-cart counts and stock texts of the rows
    // concerned are refreshed, nothing is filtered again.
    void cartChanged(const QHash<QString, qint64>& before, const QHash<QString, qint64>& after);

signals:
    void stateChanged();
    // Another list of products is shown (the view returns to its start, as
    // after a reset).
    void rowsReplaced();

private:
    const StockedProduct& productAt(int row) const;
    int rowOf(int position) const;

    const CheckoutCatalogue& _catalogue;
    std::optional<QString> _pageId;
    QString _state = QStringLiteral("loading");
    bool _stateFnb = false;
    std::optional<QString> _stateError;
    // Positions only: a row's values are read when the view asks for them.
    std::shared_ptr<const std::vector<int>> _shown;
    // Row by position of a long page, made when the cart first asks after a
    // rebuild.
    mutable std::vector<int> _rowOfPosition;
};

} // namespace varnoq
