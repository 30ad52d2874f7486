#pragma once

#include "container/AsyncValue.h"
#include "data/db/CartLine.h"
#include "data/db/StockedProduct.h"
#include "data/db/schema/CategoryRow.h"
#include "features/catalog/ProductSearchIndex.h"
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
// with its search index, the categories, the search query and the cart's
// quantities. It keeps, per product, the page it lives on and its menu
// order, which change only with products or categories; the query's matches
// change only with the query (a longer query narrows the previous matches);
// the cart only touches the in-cart counts of the rows concerned.
class CheckoutCatalogue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasProducts READ hasProducts NOTIFY productsChanged)

public:
    explicit CheckoutCatalogue(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);
    ~CheckoutCatalogue() override;

    void setProducts(const AsyncValue<std::vector<StockedProduct>>& value);
    void setCategories(const std::vector<CategoryRow>& categories);
    void setQuery(const QString& query);
    void setFnb(bool fnb);
    void setCart(const std::vector<CartLine>& lines);

    // The rows of one page for a view that owns them.
    Q_INVOKABLE QObject* pageModel(const QVariant& pageId, QObject* owner);

    const AppLocalizations& strings() const { return *_strings; }
    bool loading() const { return !_products && !_error; }
    const std::optional<QString>& error() const { return _error; }
    // Loaded and holding at least one product (the chip bar shows then).
    bool hasProducts() const { return _products && !_products->empty(); }
    const std::vector<StockedProduct>& products() const;
    const std::vector<CategoryRow>& categories() const { return _categories; }
    bool fnb() const { return _fnb; }
    int activeCount() const { return _activeCount; }
    // Positions of the products whose name or barcode matches the query.
    const std::vector<int>& matches() const { return _matches; }
    // The page a product lives on ("" without an active category) and its
    // menu order.
    const QString& liveIdAt(int position) const { return _liveIds[size_t(position)]; }
    qint64 orderAt(int position) const { return _orders[size_t(position)]; }
    QString categoryNameAt(int position) const;
    qint64 inCart(const QString& productId) const { return _cart.value(productId); }
    const StockedProduct* product(const QString& productId) const;
    int uncategorisedCount() const { return _uncategorised; }
    // The active product with the code (the last of several), or none.
    const StockedProduct* productForCode(const QString& code) const;
    const ProductSearchIndex* index() const { return _index.get(); }

signals:
    void productsChanged();

private:
    void placeProducts();
    void match();
    void rebuildPages();

    std::shared_ptr<const AppLocalizations> _strings;
    std::shared_ptr<const std::vector<StockedProduct>> _products;
    std::optional<QString> _error;
    std::shared_ptr<const ProductSearchIndex> _index;
    QHash<QString, int> _positionOf;
    std::vector<CategoryRow> _categories;
    QHash<QString, QString> _categoryNames;
    std::vector<QString> _liveIds;
    std::vector<qint64> _orders;
    int _activeCount = 0;
    int _uncategorised = 0;
    QString _query;
    QString _matchedQuery;
    std::vector<int> _matches;
    bool _fnb = false;
    QHash<QString, qint64> _cart;
    QList<QPointer<ProductPageModel>> _pages;
};

} // namespace varnoq
