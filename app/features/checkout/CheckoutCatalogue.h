#pragma once

#include "container/AsyncValue.h"
#include "data/db/CartLine.h"
#include "data/db/ProductList.h"
#include "data/db/StockedProduct.h"
#include "data/db/schema/CategoryRow.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

class ProductPageModel;

// What the checkout's product pages are made from: the live products value
// with its search index (made on the store worker), the categories, the
// search query and the cart's quantities. Each page shows a list of product
// positions; the lists of every page are made in one pass over the query's
// matches (in menu order for food and beverage) whenever products,
// categories, query or business mode change, and never for the cart, which
// only touches the in-cart counts of the rows concerned. A longer query that
// holds the previous one narrows its matches. A value that only moved stock
// keeps every list and refreshes the rows in place.
class CheckoutCatalogue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasProducts READ hasProducts NOTIFY productsChanged)

public:
    using Positions = std::vector<int>;

    explicit CheckoutCatalogue(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);
    ~CheckoutCatalogue() override;

    void setProducts(const AsyncValue<ProductList>& value);
    void setCategories(const std::vector<CategoryRow>& categories);
    void setQuery(const QString& query);
    void setFnb(bool fnb);
    void setCart(const std::vector<CartLine>& lines);

    // The rows of one page for a view that owns them.
    Q_INVOKABLE QObject* pageModel(const QVariant& pageId, QObject* owner);

    const AppLocalizations& strings() const { return *_strings; }
    bool loading() const { return !_list && !_error; }
    const std::optional<QString>& error() const { return _error; }
    // Loaded and holding at least one product (the chip bar shows then).
    bool hasProducts() const { return _list && !_list->empty(); }
    const std::vector<StockedProduct>& products() const;
    const std::vector<CategoryRow>& categories() const { return _categories; }
    bool fnb() const { return _fnb; }
    int activeCount() const { return _list ? _list->index().activeCount() : 0; }
    // Positions of the products whose name or barcode matches the query.
    const Positions& matches() const { return _matches; }
    // The active matching products of a page, in the order shown.
    std::shared_ptr<const Positions> shownOn(const std::optional<QString>& pageId) const;
    // The page a product lives on ("" without an active category).
    const QString& liveIdAt(int position) const;
    QString categoryNameAt(int position) const;
    qint64 inCart(const QString& productId) const { return _cart.value(productId); }
    const StockedProduct* product(const QString& productId) const;
    std::optional<int> positionOf(const QString& productId) const;
    int uncategorisedCount() const { return _uncategorised; }
    // The active product with the code (the last of several), or none.
    const StockedProduct* productForCode(const QString& code) const;

signals:
    void productsChanged();

private:
    void placeProducts();
    void orderMenu();
    void match();
    void arrange();
    void rebuildPages();

    std::shared_ptr<const AppLocalizations> _strings;
    std::optional<ProductList> _list;
    std::optional<QString> _error;
    std::vector<CategoryRow> _categories;
    QHash<QString, QString> _categoryNames;
    // By category key of the index: the page (a category id, "" for none
    // active), its slot in _shownBySlot and its menu order.
    std::vector<QString> _liveIdByKey;
    std::vector<int> _slotByKey;
    std::vector<qint64> _orderByKey;
    QHash<QString, int> _slotByLiveId;
    int _uncategorisedSlot = 0;
    int _uncategorised = 0;
    // Every position in menu order; made when food and beverage needs it.
    Positions _menuOrder;
    bool _menuOrdered = false;
    QString _query;
    QString _matchedQuery;
    std::shared_ptr<const ProductSearchIndex> _matchedIndex;
    Positions _matches;
    std::shared_ptr<const Positions> _shownAll;
    std::vector<std::shared_ptr<const Positions>> _shownBySlot;
    bool _fnb = false;
    QHash<QString, qint64> _cart;
    QList<QPointer<ProductPageModel>> _pages;
};

} // namespace varnoq
