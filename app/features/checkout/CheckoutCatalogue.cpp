#include "CheckoutCatalogue.h"

#include "ProductPageModel.h"
#include "features/catalog/CatalogueFilter.h"
#include "features/catalog/CategoryPager.h"

#include <utility>

namespace varnoq {

namespace {

const std::vector<StockedProduct>& noProducts()
{
    static const std::vector<StockedProduct> empty;
    return empty;
}

} // namespace

CheckoutCatalogue::CheckoutCatalogue(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QObject(parent), _strings(std::move(strings))
{
}

CheckoutCatalogue::~CheckoutCatalogue() = default;

const std::vector<StockedProduct>& CheckoutCatalogue::products() const
{
    return _products ? *_products : noProducts();
}

void CheckoutCatalogue::setProducts(const AsyncValue<std::vector<StockedProduct>>& value)
{
    if (value.error && !value.value) {
        _products.reset();
        _error = value.error;
    } else if (value.value) {
        _error.reset();
        auto next = std::make_shared<const std::vector<StockedProduct>>(*value.value);
        // A sale only moves stock: the index of the same names and codes stays.
        if (!_index || !_index->sameText(*next)) {
            _index = std::make_shared<const ProductSearchIndex>(*next);
            _matchedQuery = QStringLiteral("\x01"); // matched anew
        }
        _products = std::move(next);
    } else {
        return; // still loading the first list
    }
    _positionOf.clear();
    const auto& list = products();
    _positionOf.reserve(qsizetype(list.size()));
    _activeCount = 0;
    for (int i = 0; i < int(list.size()); ++i) {
        _positionOf.insert(list[size_t(i)].product().id, i);
        if (list[size_t(i)].product().active)
            ++_activeCount;
    }
    placeProducts();
    match();
    rebuildPages();
    emit productsChanged();
}

void CheckoutCatalogue::setCategories(const std::vector<CategoryRow>& categories)
{
    if (categories == _categories)
        return;
    _categories = categories;
    _categoryNames.clear();
    for (const CategoryRow& row : _categories)
        _categoryNames.insert(row.id, row.name);
    placeProducts();
    rebuildPages();
}

void CheckoutCatalogue::setQuery(const QString& query)
{
    const QString folded = query.trimmed().toLower();
    if (folded == _query)
        return;
    _query = folded;
    match();
    rebuildPages();
}

void CheckoutCatalogue::setFnb(bool fnb)
{
    if (fnb == _fnb)
        return;
    _fnb = fnb;
    rebuildPages();
}

void CheckoutCatalogue::setCart(const std::vector<CartLine>& lines)
{
    QHash<QString, qint64> next;
    for (const CartLine& line : lines)
        next[line.productId()] += line.quantity();
    if (next == _cart)
        return;
    const QHash<QString, qint64> before = std::exchange(_cart, std::move(next));
    for (const auto& page : std::as_const(_pages)) {
        if (page)
            page->cartChanged(before, _cart);
    }
}

void CheckoutCatalogue::placeProducts()
{
    const auto& list = products();
    const CatalogueFilter filter(_categories, std::nullopt, QString());
    _liveIds.assign(list.size(), QString());
    _orders.assign(list.size(), CatalogueFilter::kUncategorisedOrder);
    for (size_t i = 0; i < list.size(); ++i) {
        const ProductRow& row = list[i].product();
        if (const CategoryRow* category = filter.categoryOf(row)) {
            _liveIds[i] = category->id;
            _orders[i] = category->sortOrder;
        }
    }
    _uncategorised = varnoq::uncategorisedCount(list, _categories);
}

void CheckoutCatalogue::match()
{
    if (!_index) {
        _matches.clear();
        return;
    }
    if (_query == _matchedQuery)
        return;
    if (!_matchedQuery.isEmpty() && _matchedQuery != QStringLiteral("\x01") && _query.startsWith(_matchedQuery))
        _matches = _index->narrowed(_matches, _query);
    else
        _matches = _index->matching(_query);
    _matchedQuery = _query;
}

void CheckoutCatalogue::rebuildPages()
{
    _pages.removeIf([](const QPointer<ProductPageModel>& page) { return page.isNull(); });
    for (const auto& page : std::as_const(_pages))
        page->rebuild();
}

QObject* CheckoutCatalogue::pageModel(const QVariant& pageId, QObject* owner)
{
    auto* model = new ProductPageModel(*this, CategoryPager::fromValue(pageId), owner ? owner : this);
    _pages.append(model);
    model->rebuild();
    return model;
}

QString CheckoutCatalogue::categoryNameAt(int position) const
{
    const QString& id = _liveIds[size_t(position)];
    return id.isEmpty() ? _strings->categoryBarOther() : _categoryNames.value(id);
}

const StockedProduct* CheckoutCatalogue::product(const QString& productId) const
{
    const auto it = _positionOf.constFind(productId);
    return it == _positionOf.constEnd() ? nullptr : &products()[size_t(*it)];
}

const StockedProduct* CheckoutCatalogue::productForCode(const QString& code) const
{
    if (!_index)
        return nullptr;
    const auto position = _index->activeByBarcode(code);
    return position ? &products()[size_t(*position)] : nullptr;
}

} // namespace varnoq
