/*
 * Ties a product list to its search index and sort orders through shared pointers to const. Every
 * constructor leaves all three set, using static empty instances where nothing is given, so the
 * accessors dereference without a check.
 */
#include "data/db/ProductList.h"

namespace varnoq {

namespace {

const std::shared_ptr<const std::vector<StockedProduct>>& noProducts()
{
    static const auto empty = std::make_shared<const std::vector<StockedProduct>>();
    return empty;
}

const std::shared_ptr<const ProductSearchIndex>& noIndex()
{
    static const auto empty = std::make_shared<const ProductSearchIndex>(std::vector<StockedProduct>{});
    return empty;
}

const std::shared_ptr<const ProductOrders>& noOrders()
{
    static const auto empty = std::make_shared<const ProductOrders>();
    return empty;
}

} // namespace

ProductList::ProductList() : _products(noProducts()), _index(noIndex()), _orders(noOrders())
{
}

ProductList::ProductList(std::vector<StockedProduct> products)
    : _products(std::make_shared<const std::vector<StockedProduct>>(std::move(products))),
      _index(std::make_shared<const ProductSearchIndex>(*_products)),
      _orders(std::make_shared<const ProductOrders>(*_products, *_index))
{
}

ProductList::ProductList(std::shared_ptr<const std::vector<StockedProduct>> products,
                         std::shared_ptr<const ProductSearchIndex> index)
    : _products(products ? std::move(products) : noProducts()), _index(index ? std::move(index) : noIndex()),
      _orders(std::make_shared<const ProductOrders>(*_products, *_index))
{
}

const StockedProduct* ProductList::byId(const QString& productId) const
{
    // The position is not checked against _products, so the index must come from a list with the
    // same ids in the same order.
    const auto position = _index->positionOf(productId);
    return position ? &(*_products)[size_t(*position)] : nullptr;
}

} // namespace varnoq
