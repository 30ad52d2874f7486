#pragma once

#include "data/db/CartLine.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QAbstractListModel>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

// The rows of the cart list. Each new cart is reconciled with the rows held:
// while the lines keep their relative order, leaving lines are removed and
// new ones inserted row by row (the view animates them); when the order
// changed (a resumed cart) the rows are replaced at once. A removed row
// counts as leaving for the length of its collapse, whether or not the view
// ever drew it, so the empty state always follows the last collapse.
class CartLineModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY showEmptyChanged)
    Q_PROPERTY(int pendingRemovals READ pendingRemovals NOTIFY showEmptyChanged)

public:
    enum Role {
        ProductIdRole = Qt::UserRole + 1,
        NameRole,
        QuantityRole,
        PriceTextRole,
        LineTotalRole,
        // "" or the text of a line total that does not fit in 64 bits
        LineTotalUnreadableRole,
        MinusTooltipRole,
        IsLastRole,
        FlashRole,
    };

    // How long a row takes to collapse.
    static constexpr int kRemovalMs = 200;

    explicit CartLineModel(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The cart as it is now, the product id of the last add and the add
    // counter (a changed counter flashes the row of that product).
    void sync(const std::vector<CartLine>& lines, const std::optional<QString>& lastAddedId, qint64 addCount);

    bool showEmpty() const { return _lines.empty() && _pendingRemovals == 0; }
    int pendingRemovals() const { return _pendingRemovals; }
    const std::vector<CartLine>& lines() const { return _lines; }
    // How many times the row of a product has been told to flash.
    int flashesOf(const QString& productId) const;

signals:
    void showEmptyChanged();
    // The rows were replaced without animation.
    void rowsReplaced();

private:
    bool keepsOrder(const std::vector<CartLine>& next) const;
    void removalEnded();

    std::shared_ptr<const AppLocalizations> _strings;
    std::vector<CartLine> _lines;
    std::vector<int> _flash;
    int _pendingRemovals = 0;
    qint64 _addCount = -1;
    bool _started = false;
};

} // namespace varnoq
