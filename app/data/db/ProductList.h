#pragma once

#include "data/db/ProductOrders.h"
#include "data/db/ProductSearchIndex.h"
#include "data/db/StockedProduct.h"

#include <memory>
#include <vector>

namespace varnoq {

// The products value the screens share: every product (archived and
// untracked ones included) by name, with the search index made from it and
// the stock and price orders. All are made on the store worker and never
// change, so a copy costs two
// reference counts and the UI thread only swaps values. A value that only
// moved stock shares its index with the one before.
class ProductList
{
public:
    using const_iterator = std::vector<StockedProduct>::const_iterator;

    // No products.
    ProductList();
    // Makes the index and the orders (tests, and lists made away from the
    // store).
    explicit ProductList(std::vector<StockedProduct> products);
    // Makes the orders.
    ProductList(std::shared_ptr<const std::vector<StockedProduct>> products,
                std::shared_ptr<const ProductSearchIndex> index);

    const std::vector<StockedProduct>& items() const { return *_products; }
    const ProductSearchIndex& index() const { return *_index; }
    const std::shared_ptr<const std::vector<StockedProduct>>& shared() const { return _products; }
    const std::shared_ptr<const ProductSearchIndex>& sharedIndex() const { return _index; }
    const ProductOrders& orders() const { return *_orders; }

    size_t size() const { return _products->size(); }
    bool empty() const { return _products->empty(); }
    const StockedProduct& operator[](size_t position) const { return (*_products)[position]; }
    const_iterator begin() const { return _products->begin(); }
    const_iterator end() const { return _products->end(); }

    // The product with this id, or null.
    const StockedProduct* byId(const QString& productId) const;

private:
    std::shared_ptr<const std::vector<StockedProduct>> _products;
    std::shared_ptr<const ProductSearchIndex> _index;
    std::shared_ptr<const ProductOrders> _orders;
};

} // namespace varnoq
