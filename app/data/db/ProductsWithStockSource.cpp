/*
 * Runs on the worker to keep a live list of products and their stock in step with the database.
 * Each run either rereads the product rows or only compares stock totals, and returns a function
 * that hands the outcome to the live query, or an empty one when nothing changed. The cached list,
 * ids and positions mirror what was last sent, so a full read must come before any amendment and
 * they must change together.
 */
#include "data/db/ProductsWithStockSource.h"

#include "data/db/engine/Connection.h"
#include "data/db/engine/LiveQuery.h"
#include "data/db/schema/ProductsTable.h"

namespace varnoq {

namespace {

using Products = std::vector<StockedProduct>;

bool same(const StockedProduct& a, const StockedProduct& b)
{
    return a.checkedStock() == b.checkedStock() && a.tracked() == b.tracked() && a.lastOpnameAt() == b.lastOpnameAt() &&
           a.product() == b.product();
}

bool same(const Products& a, const Products& b)
{
    // Sizes go first because this form of std::equal reads as many elements of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return same(x, y);
           });
}

} // namespace

QSet<QString> ProductsWithStockSource::tables() const
{
    // A write to stock_movements alone leads to amendStock(); the other three tables force a full
    // read.
    return {QStringLiteral("products"), QStringLiteral("stock_movements"), QStringLiteral("opname_lines"),
            QStringLiteral("opname_sessions")};
}

QString ProductsWithStockSource::productsSql()
{
    // The latest count per product in one grouped pass; SQLite indexes the
    // grouped rows for the join. Order: name without case, nothing further.
    return QStringLiteral("SELECT p.*, o.last_opname_at AS last_opname_at FROM products p"
                          " LEFT JOIN (SELECT l.product_id AS product_id, MAX(r.at) AS last_opname_at"
                          "  FROM opname_lines l JOIN opname_sessions r ON r.id = l.opname_id"
                          "  GROUP BY l.product_id) o ON o.product_id = p.id"
                          " ORDER BY p.name COLLATE NOCASE");
}

std::function<void(LiveQueryBase*)> ProductsWithStockSource::run(Connection& connection, const QSet<QString>* written)
{
    if (!_totals) {
        _totals = StockTotals::of(connection);
        _touched = _totals->subscribe();
    }
    // A null set counts as a product change. The flag is cleared only once readAll() has all its
    // data, so a read that throws is repeated on the next run.
    if (!written || written->contains(QStringLiteral("products")) || written->contains(QStringLiteral("opname_lines")) ||
        written->contains(QStringLiteral("opname_sessions")))
        _readProducts = true;
    if (_readProducts || !_sent)
        return readAll(connection);
    _totals->ensureRead(connection); // again after a failed update
    return amendStock();
}

std::function<void(LiveQueryBase*)> ProductsWithStockSource::readAll(Connection& connection)
{
    // Rows are buffered because the totals can be looked up only after ensureRead() returns.
    std::vector<Read> rows;
    // The products are read while helper threads read the ledger, the
    // first time.
    _totals->ensureRead(connection, [&] {
        connection.selectEach(productsSql(), {}, [&rows](const SqlRow& row) {
            rows.push_back(Read{ProductsTable().map(row), row.integer(u"tracked") == 1,
                                row.optionalText(u"last_opname_at")});
        });
    });
    Products products;
    std::vector<std::string> ids;
    products.reserve(rows.size());
    ids.reserve(rows.size());
    for (auto& row : rows) {
        // The id must be copied out before the product is moved from.
        ids.push_back(row.product.id.toStdString());
        const auto stock = _totals->checkedTotal(ids.back());
        products.emplace_back(std::move(row.product), stock, row.tracked, std::move(row.lastOpnameAt));
    }
    // From here on nothing fails: the state moves with what is sent.
    _touched->clear();
    _generation = _totals->generation();
    _readProducts = false;
    if (_sent && same(products, _shown))
        return {};
    _shown = std::move(products);
    _ids = std::move(ids);
    _positions.clear();
    _positions.reserve(_ids.size());
    for (size_t i = 0; i < _ids.size(); ++i)
        _positions.emplace(_ids[i], i);
    _sent = true;
    if (_shape == Shape::indexed)
        return sendList(false);
    // The live query gets its own copy, since _shown stays here for later comparisons. The value
    // is moved out on delivery, so the function is good for one call.
    auto value = std::make_shared<Products>(_shown);
    return [value](LiveQueryBase* q) { static_cast<LiveQuery<Products>*>(q)->deliver(std::move(*value)); };
}

std::function<void(LiveQueryBase*)> ProductsWithStockSource::amendStock()
{
    std::vector<std::pair<size_t, std::optional<qint64>>> changes;
    // Updates the cached entry and records the change: if position 3 shows 5 and the total is now
    // 4, the pair (3, 4) is added.
    const auto check = [&](size_t position) {
        const auto stock = _totals->checkedTotal(_ids[position]);
        auto& shown = _shown[position];
        if (shown.checkedStock() == stock)
            return;
        changes.emplace_back(position, stock);
        shown = StockedProduct(shown.product(), stock, shown.tracked(), shown.lastOpnameAt());
    };
    if (_generation != _totals->generation()) {
        // Every total was read again.
        for (size_t i = 0; i < _shown.size(); ++i)
            check(i);
        _generation = _totals->generation();
    } else {
        // Touched ids that are not in the list are skipped.
        for (const auto& id : _touched->products) {
            const auto it = _positions.find(id);
            if (it != _positions.end())
                check(it->second);
        }
    }
    _touched->clear();
    if (changes.empty())
        return {};
    if (_shape == Shape::indexed)
        return sendList(true);
    // Positions hold on the receiving side because the order changes only through a full read,
    // which delivers a whole new list.
    return [changes = std::move(changes)](LiveQueryBase* q) {
        static_cast<LiveQuery<Products>*>(q)->amend([&changes](Products& products) {
            for (const auto& [position, stock] : changes) {
                if (position < products.size()) {
                    const auto& was = products[position];
                    products[position] = StockedProduct(was.product(), stock, was.tracked(), was.lastOpnameAt());
                }
            }
        });
    };
}

std::function<void(LiveQueryBase*)> ProductsWithStockSource::sendList(bool onlyStock)
{
    auto products = std::make_shared<const Products>(_shown);
    // A new read keeps the index when the keys came back the same.
    if (!_index || (!onlyStock && !_index->sameKeys(*products)))
        _index = std::make_shared<const ProductSearchIndex>(*products);
    ProductList list(std::move(products), _index);
    // The older slot is overwritten first: after lists A, B and C the slots hold C and B, and A's
    // reference is dropped here.
    _sentLists[1] = std::move(_sentLists[0]);
    _sentLists[0] = list;
    return [list = std::move(list)](LiveQueryBase* q) { static_cast<LiveQuery<ProductList>*>(q)->deliver(list); };
}

} // namespace varnoq
