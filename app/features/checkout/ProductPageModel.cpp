/*
 * Serves one page of the checkout's products as list rows without copying any product: the model
 * holds a shared list of positions into the catalogue's products, and data() looks each value up
 * through it when a view asks. rebuild() swaps that list and derives the page state, from which
 * the empty-page texts, icon and key are computed. rowsChanged() and cartChanged() leave the list
 * alone and only tell views which rows to read again. The row lookup behind cart changes is a
 * cache over the same list, so it is emptied wherever the list is replaced.
 */
#include "ProductPageModel.h"

#include "core/Amounts.h"
#include "CheckoutCatalogue.h"
#include "core/MoneyFormat.h"

#include <algorithm>

namespace varnoq {

// The catalogue is kept by reference, so it has to outlive the model. The list starts as an empty
// vector, not a null pointer, because rowCount() dereferences it even before the first rebuild().
ProductPageModel::ProductPageModel(const CheckoutCatalogue& catalogue, std::optional<QString> pageId,
                                   QObject* parent)
    : QAbstractListModel(parent),
      _catalogue(catalogue),
      _pageId(std::move(pageId)),
      _shown(std::make_shared<const std::vector<int>>())
{
}

int ProductPageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_shown->size());
}

QHash<int, QByteArray> ProductPageModel::roleNames() const
{
    return {
        {ProductIdRole, "productId"},   {NameRole, "name"},           {PriceTextRole, "priceText"},
        {TrackedRole, "tracked"},       {StockTextRole, "stockText"}, {StockLowRole, "stockLow"},
        {InCartRole, "inCart"},         {InCartTextRole, "inCartText"}, {SoldOutRole, "soldOut"},
        {CategoryNameRole, "categoryName"}, {MonogramRole, "monogram"},
    };
}

const StockedProduct& ProductPageModel::productAt(int row) const
{
    // Row to position, then position to product: with shown positions {4, 7}, row 1 is the product
    // at position 7. The row must lie inside the list; data() checks that first.
    return _catalogue.products()[size_t((*_shown)[size_t(row)])];
}

QVariant ProductPageModel::data(const QModelIndex& index, int role) const
{
    // A valid index has a row of at least zero, so only the upper end is tested; this catches an
    // index kept from a longer list.
    if (!index.isValid() || index.row() >= int(_shown->size()))
        return {};
    const StockedProduct& stocked = productAt(index.row());
    const ProductRow& row = stocked.product();
    const qint64 inCart = _catalogue.inCart(row.id);
    switch (role) {
    case ProductIdRole:
        return row.id;
    case NameRole:
        return row.name;
    case PriceTextRole:
        return money(row.price);
    case TrackedRole:
        return stocked.tracked();
    // Stock 5 with 2 in the cart shows 3 left; with 7 in the cart it shows -2, as the result is
    // not clamped at zero.
    case StockTextRole:
        if (!stocked.tracked())
            return QString();
        // A stock on hand (or a cart of an older note) that cannot be read shows so.
        if (const auto left = stocked.stockReadable() ? checkedSub(stocked.stock(), inCart) : std::nullopt)
            return _catalogue.strings().checkoutStockLeft(*left);
        return _catalogue.strings().amountUnreadable();
    case StockLowRole:
        // Low means that the cart already takes all the stock. With stock 5, a cart of 4 gives 4 <
        // 4, not low; a cart of 5 gives 4 < 5, low.
        return stocked.tracked() && stocked.stockReadable() && stocked.stock() - 1 < inCart;
    case InCartRole:
        return inCart;
    case InCartTextRole:
        return _catalogue.strings().checkoutInCart(inCart);
    case SoldOutRole:
        return row.soldOut;
    case CategoryNameRole:
        return _catalogue.categoryNameAt((*_shown)[size_t(index.row())]);
    case MonogramRole: {
        // Trimmed first so that a leading space does not become the monogram: " latte" gives "L".
        const QString name = row.name.trimmed();
        return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
    }
    default:
        return {};
    }
}

void ProductPageModel::rebuild()
{
    QString state;
    // Stays empty while loading or after an error, so rows of an earlier list are removed in those
    // states too.
    std::shared_ptr<const std::vector<int>> shown = std::make_shared<const std::vector<int>>();
    if (_catalogue.loading()) {
        state = QStringLiteral("loading");
    } else if (_catalogue.error()) {
        state = QStringLiteral("error");
    } else {
        // The causes are tested from the widest to the narrowest; testing the page's own list
        // first would report "noMatch" even for a store without products.
        shown = _catalogue.shownOn(_pageId);
        if (_catalogue.products().empty())
            state = QStringLiteral("empty");
        else if (_catalogue.activeCount() == 0)
            state = QStringLiteral("inactive");
        else if (shown->empty())
            state = QStringLiteral("noMatch");
        else
            state = QStringLiteral("list");
    }
    // The pointer test only saves comparing the contents. Equal contents in another vector take
    // the lighter branch below, which does not announce rowsReplaced().
    if (shown != _shown && *shown != *_shown) {
        const int before = int(_shown->size());
        const int after = int(shown->size());
        if (after < before) {
            // Going from 5 rows to 3 announces rows 3 and 4 as removed.
            beginRemoveRows({}, after, before - 1);
            // Qt expects the row count to have dropped by endRemoveRows(), so the old list is cut
            // to its first rows here. The new positions come in afterwards and are covered by
            // dataChanged.
            _shown = std::make_shared<const std::vector<int>>(_shown->begin(), _shown->begin() + after);
            _rowOfPosition.clear();
            endRemoveRows();
        }
        if (after > before) {
            // Going from 3 rows to 5 announces rows 3 and 4 as inserted; the whole new list is
            // swapped in at once, and dataChanged then covers rows 0 to 2.
            beginInsertRows({}, before, after - 1);
            _shown = std::move(shown);
            _rowOfPosition.clear();
            endInsertRows();
        } else {
            _shown = std::move(shown);
            _rowOfPosition.clear();
        }
        const int kept = std::min(before, after);
        if (kept > 0)
            emit dataChanged(index(0), index(kept - 1));
        emit rowsReplaced();
    } else if (shown != _shown) {
        // The same rows, perhaps from another products value.
        _shown = std::move(shown);
        _rowOfPosition.clear();
        rowsChanged();
    }
    // The empty texts also follow the business mode and the error.
    const bool fnb = _catalogue.fnb();
    // One error text can follow another while the state stays "error", so the text is compared
    // too; otherwise emptyMessage would go stale in the view.
    const std::optional<QString> error = _catalogue.error();
    if (state != _state || fnb != _stateFnb || error != _stateError) {
        _state = state;
        _stateFnb = fnb;
        _stateError = error;
        emit stateChanged();
    }
}

void ProductPageModel::rowsChanged()
{
    if (!_shown->empty())
        emit dataChanged(index(0), index(int(_shown->size()) - 1));
}

int ProductPageModel::rowOf(int position) const
{
    // A short page is searched; a long one keeps a row per position.
    if (_shown->size() <= 512) {
        const auto it = std::find(_shown->begin(), _shown->end(), position);
        return it == _shown->end() ? -1 : int(it - _shown->begin());
    }
    // Built on first use, with one entry per catalogue product and -1 for those not on this page,
    // so later lookups need no search.
    if (_rowOfPosition.empty()) {
        _rowOfPosition.assign(_catalogue.products().size(), -1);
        for (int row = 0; row < int(_shown->size()); ++row)
            _rowOfPosition[size_t((*_shown)[size_t(row)])] = row;
    }
    return position >= 0 && size_t(position) < _rowOfPosition.size() ? _rowOfPosition[size_t(position)] : -1;
}

void ProductPageModel::cartChanged(const QHash<QString, qint64>& before, const QHash<QString, qint64>& after)
{
    // An absent id reads as 0, so adding or removing a product counts as a change like any other.
    // Views fetch the new counts from the catalogue, which must therefore hold the new cart before
    // this runs.
    auto touch = [&](const QString& id) {
        if (before.value(id) == after.value(id))
            return;
        const std::optional<int> position = _catalogue.positionOf(id);
        const int row = position ? rowOf(*position) : -1;
        if (row >= 0)
            emit dataChanged(index(row), index(row), {InCartRole, InCartTextRole, StockTextRole, StockLowRole});
    };
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        touch(it.key());
    // From {A: 1} to {A: 2, B: 1}, the first loop handles A and this one only B, so no row is
    // announced twice.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            touch(it.key());
    }
}

QString ProductPageModel::emptyIcon() const
{
    // Errors and inactive products look the same in both business modes, so they are settled
    // before the mode is asked.
    if (_state == QLatin1String("error"))
        return QStringLiteral("warning");
    if (_state == QLatin1String("inactive"))
        return QStringLiteral("eye-slash");
    if (_catalogue.fnb())
        return _state == QLatin1String("empty") ? QStringLiteral("fork-knife") : QStringLiteral("magnifying-glass-minus");
    return QStringLiteral("package");
}

QString ProductPageModel::emptyTitle() const
{
    const AppLocalizations& s = _catalogue.strings();
    if (_state == QLatin1String("error"))
        return s.errorGeneric();
    if (_state == QLatin1String("inactive"))
        return s.checkoutNoActive();
    if (_catalogue.fnb())
        return _state == QLatin1String("empty") ? s.checkoutNoMenu() : s.checkoutMenuNoMatch();
    return s.checkoutNoProducts();
}

QString ProductPageModel::emptyMessage() const
{
    const AppLocalizations& s = _catalogue.strings();
    if (_state == QLatin1String("error"))
        return _catalogue.error().value_or(QString());
    if (_state == QLatin1String("inactive"))
        return s.checkoutNoActiveHint();
    if (_catalogue.fnb())
        return _state == QLatin1String("empty") ? s.checkoutNoMenuHint() : s.checkoutMenuNoMatchHint();
    return s.checkoutNoProductsHint();
}

bool ProductPageModel::offerCatalogue() const
{
    return _state == QLatin1String("empty");
}

QString ProductPageModel::revealKey() const
{
    // For example "fnb-noMatch" or "product-empty"; the key changes with both the mode and the
    // state.
    const QString prefix = _catalogue.fnb() ? QStringLiteral("fnb-") : QStringLiteral("product-");
    return prefix + _state;
}

} // namespace varnoq
