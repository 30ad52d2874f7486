/*
 * Builds the lookup tables of a product list once, in the constructor, and answers filters and
 * lookups from them. Every table refers to products by their position in _products, so the vector
 * must not be reordered afterwards, and the pointers handed out last as long as it does.
 */
#include "features/stock/StockProducts.h"

namespace varnoq {

StockProducts::StockProducts(std::vector<StockedProduct> products) : _products(std::move(products)), _loaded(true)
{
    const int n = int(_products.size());
    _names.reserve(n);
    _barcodes.reserve(n);
    _ids.reserve(n);
    for (int i = 0; i < n; ++i) {
        const StockedProduct& p = _products[size_t(i)];
        const QString barcode = p.product().barcode.value_or(QString());
        _names.append(p.product().name.toLower());
        _barcodes.append(barcode.toLower());
        _ids.insert(p.product().id, i);
        // Of products sharing a barcode the first keeps it; a plain insert would let the last one
        // win.
        if (!_codes.contains(barcode))
            _codes.insert(barcode, i);
        if (p.tracked())
            _tracked.push_back(i);
    }
}

std::vector<int> StockProducts::visible(const QString& query) const
{
    // Prepared the same way as the stored names and barcodes, so contains() ignores case.
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return _tracked;
    std::vector<int> out;
    for (const int i : _tracked)
        if (_names.at(i).contains(q) || _barcodes.at(i).contains(q))
            out.push_back(i);
    return out;
}

const StockedProduct* StockProducts::byId(const QString& id) const
{
    const auto at = _ids.constFind(id);
    return at == _ids.cend() ? nullptr : &_products[size_t(*at)];
}

const StockedProduct* StockProducts::byBarcode(const QString& code) const
{
    const auto at = _codes.constFind(code);
    return at == _codes.cend() ? nullptr : &_products[size_t(*at)];
}

} // namespace varnoq
