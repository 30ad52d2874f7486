#pragma once

#include "data/db/ProductSearchIndex.h"
#include "data/db/StockedProduct.h"

#include <vector>

namespace varnoq {

// The two orders of a products value that the catalogue's list offers
// besides name: by stock on hand ascending and by price descending, equal
// values by lower-case name, then list order. Made on the store worker with
// each products value (a sale moves stock, so the stock order is new each
// time), so a new value costs the UI thread no sort.
class ProductOrders
{
public:
    ProductOrders() = default;
    ProductOrders(const std::vector<StockedProduct>& products, const ProductSearchIndex& index);

    // Positions into the products value; empty for a value made without.
    const std::vector<int>& byStock() const { return _byStock; }
    const std::vector<int>& byPrice() const { return _byPrice; }

private:
    std::vector<int> _byStock;
    std::vector<int> _byPrice;
};

} // namespace varnoq
