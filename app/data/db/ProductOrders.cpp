#include "data/db/ProductOrders.h"

#include <algorithm>
#include <limits>

namespace varnoq {

ProductOrders::ProductOrders(const std::vector<StockedProduct>& products, const ProductSearchIndex& index)
{
    const std::vector<int>& byName = index.byName();
    if (byName.size() != products.size())
        return;
    // Each position's place in the name order: equal names already keep
    // list order there, so one integer settles every tie.
    std::vector<int> nameRank(byName.size());
    for (size_t rank = 0; rank < byName.size(); ++rank)
        nameRank[size_t(byName[rank])] = int(rank);
    struct Key {
        qint64 value;
        int rank;
        int position;
    };
    std::vector<Key> keys(products.size());
    const auto sorted = [&](auto valueOf) {
        for (size_t i = 0; i < products.size(); ++i)
            keys[i] = Key{valueOf(products[i]), nameRank[i], int(i)};
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return a.value != b.value ? a.value < b.value : a.rank < b.rank;
        });
        std::vector<int> order(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            order[i] = keys[i].position;
        return order;
    };
    _byStock = sorted([](const StockedProduct& p) { return p.stock(); });
    // Descending price: the negated price ascending (prices are never the
    // lowest 64-bit value, which has no negation).
    _byPrice = sorted([](const StockedProduct& p) {
        const qint64 price = p.product().price;
        return price == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -price;
    });
}

} // namespace varnoq
