#pragma once

#include "data/db/ProductList.h"
#include "data/db/StockTotals.h"
#include "data/db/StockedProduct.h"
#include "data/db/engine/LiveSource.h"

#include <QSet>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace varnoq {

// The worker side of PosDao::watchProductsWithStock: every product (archived
// and untracked ones included) by name without case, with its stock on
// hand, whether it is tracked and the time of its latest stock count.
//
// The products and their count times are read in one pass when products or
// counts change; the stock comes from the worker's StockTotals, so it never
// re-reads the ledger. After a commit that only moved stock, the value is
// amended in place for the products whose total changed.
//
// Shaped as a ProductList, the value also carries its search index, made
// here on the worker (and kept while only stock moves); a stock change then
// sends a whole new list sharing that index. The last lists sent are kept
// a while longer, so that the UI thread, swapping them out, is rarely the
// one that frees them.
class ProductsWithStockSource : public LiveSource
{
public:
    enum class Shape { plain, indexed };

    explicit ProductsWithStockSource(Shape shape = Shape::plain) : _shape(shape) {}

    QSet<QString> tables() const override;
    std::function<void(LiveQueryBase*)> run(Connection& connection, const QSet<QString>* written) override;

    // The products with the time of each one's latest count, by name.
    static QString productsSql();

private:
    struct Read
    {
        ProductRow product;
        bool tracked;
        std::optional<QString> lastOpnameAt;
    };
    using Positions = std::unordered_map<std::string, size_t, StockTotals::Hash, std::equal_to<>>;

    std::function<void(LiveQueryBase*)> readAll(Connection& connection);
    std::function<void(LiveQueryBase*)> amendStock();
    // Indexed: the whole list with its index, after a read or a stock change.
    std::function<void(LiveQueryBase*)> sendList(bool onlyStock);

    Shape _shape;
    std::shared_ptr<StockTotals> _totals;
    std::shared_ptr<StockTotals::Touched> _touched;
    // What the live query holds on the UI thread, with each product's id
    // (UTF-8) and position.
    std::vector<StockedProduct> _shown;
    std::vector<std::string> _ids;
    Positions _positions;
    bool _sent = false;
    bool _readProducts = true;
    quint64 _generation = 0;
    // Indexed: the index of the current keys and the last two lists sent.
    std::shared_ptr<const ProductSearchIndex> _index;
    ProductList _sentLists[2];
};

} // namespace varnoq
