/*
 * Works out which products each page of the checkout shows, and in what order, as lists of
 * positions into the product list. The steps build on each other: placeProducts gives categories
 * their slots, match finds the positions for the query, arrange sorts those into slots, and
 * rebuildPages tells the page models. Each setter reruns only the steps its input affects, in that
 * order. Positions have meaning only together with the index they came from, so a new index reruns
 * everything, while a changed cart goes straight to the pages.
 */
#include "CheckoutCatalogue.h"

#include "ProductPageModel.h"
#include "features/catalog/CatalogueFilter.h"
#include "features/catalog/CategoryPager.h"

#include <algorithm>
#include <utility>

namespace varnoq {

namespace {

// A static list, so products() can return a reference even when no list is held.
const std::vector<StockedProduct>& noProducts()
{
    static const std::vector<StockedProduct> empty;
    return empty;
}

const std::shared_ptr<const CheckoutCatalogue::Positions>& noPositions()
{
    static const auto empty = std::make_shared<const CheckoutCatalogue::Positions>();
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
    return _list ? _list->items() : noProducts();
}

// An error counts only when no value comes with it; then the list is dropped and the pages are
// rebuilt empty. A value clears an earlier error.
void CheckoutCatalogue::setProducts(const AsyncValue<ProductList>& value)
{
    if (value.error && !value.value) {
        _list.reset();
        _error = value.error;
    } else if (value.value) {
        // The same index object means the positions still hold, so the pages refresh their rows
        // without being rearranged, and productsChanged is not emitted.
        const bool sameIndex = _list && _list->sharedIndex() == value.value->sharedIndex();
        _error.reset();
        _list = *value.value;
        if (sameIndex) {
            // Only stock or shown fields moved (a sale): the pages stay.
            _pages.removeIf([](const QPointer<ProductPageModel>& page) { return page.isNull(); });
            for (const auto& page : std::as_const(_pages))
                page->rowsChanged();
            return;
        }
    } else {
        return; // still loading the first list
    }
    // Cleared before arrange, which would otherwise reuse a menu order made for the previous
    // index.
    _menuOrdered = false;
    placeProducts();
    match();
    arrange();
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
    // The sort orders of the categories feed the menu order, so it is made again. The matches do
    // not depend on categories, so match is left out.
    _menuOrdered = false;
    placeProducts();
    arrange();
    rebuildPages();
}

void CheckoutCatalogue::setQuery(const QString& query)
{
    // Trimmed and lowercased before comparing, so going from "kopi" to " Kopi " changes nothing.
    const QString folded = query.trimmed().toLower();
    if (folded == _query)
        return;
    _query = folded;
    match();
    arrange();
    rebuildPages();
}

void CheckoutCatalogue::setFnb(bool fnb)
{
    if (fnb == _fnb)
        return;
    _fnb = fnb;
    arrange();
    rebuildPages();
}

void CheckoutCatalogue::setCart(const std::vector<CartLine>& lines)
{
    QHash<QString, qint64> next;
    // Lines of one product are summed: quantities 2 and 1 give 3. Names and prices are left out,
    // so a change in those alone does not reach the pages.
    for (const CartLine& line : lines)
        next[line.productId()] += line.quantity();
    if (next == _cart)
        return;
    // _cart already holds the new quantities when the pages are called, and they get the old ones
    // as well to compare.
    const QHash<QString, qint64> before = std::exchange(_cart, std::move(next));
    for (const auto& page : std::as_const(_pages)) {
        if (page)
            page->cartChanged(before, _cart);
    }
}

void CheckoutCatalogue::placeProducts()
{
    // A page per active category, then the one of products without.
    _slotByLiveId.clear();
    const CatalogueFilter filter(_categories, std::nullopt, QString());
    for (const CategoryRow& row : _categories) {
        // Slots follow the order of the category list, and a repeated id keeps its first slot.
        // With three active categories they get 0 to 2, and the uncategorised page gets 3.
        if (row.active && !_slotByLiveId.contains(row.id))
            _slotByLiveId.insert(row.id, int(_slotByLiveId.size()));
    }
    _uncategorisedSlot = int(_slotByLiveId.size());
    // The empty id stands for the uncategorised page here and in shownOn.
    _slotByLiveId.insert(QString(), _uncategorisedSlot);

    _liveIdByKey.clear();
    _slotByKey.clear();
    _orderByKey.clear();
    _uncategorised = 0;
    if (!_list)
        return;
    const ProductSearchIndex& index = _list->index();
    const auto& ids = index.categoryIds();
    _uncategorised = index.withoutCategory();
    // The category is looked up once per category key of the index, not once per product; the
    // three vectors are then read by that key.
    for (size_t key = 0; key < ids.size(); ++key) {
        ProductRow probe;
        probe.categoryId = ids[key];
        const CategoryRow* category = filter.categoryOf(probe);
        _liveIdByKey.push_back(category ? category->id : QString());
        _slotByKey.push_back(category ? _slotByLiveId.value(category->id) : _uncategorisedSlot);
        _orderByKey.push_back(category ? category->sortOrder : CatalogueFilter::kUncategorisedOrder);
        // Products whose category id leads to no category join those that have none: 4 without a
        // category and 3 under such a key make 7.
        if (!category)
            _uncategorised += index.countByCategoryKey()[key];
    }
}

void CheckoutCatalogue::orderMenu()
{
    // Made on first use, once per products value and categories.
    if (_menuOrdered)
        return;
    _menuOrdered = true;
    _menuOrder.clear();
    if (!_list)
        return;
    _menuOrder = menuOrderOf(_list->index(), _orderByKey);
}

void CheckoutCatalogue::match()
{
    if (!_list) {
        _matches.clear();
        _matchedIndex.reset();
        return;
    }
    // Old matches can be reused only with the same index, since they are positions in it. Going
    // from "kop" to "kopi" narrows them; going back to "ko" searches the whole index again.
    const auto& index = _list->sharedIndex();
    if (_matchedIndex == index && _query == _matchedQuery)
        return;
    // Whatever holds the new query holds the previous one: only the
    // previous matches can match.
    if (_matchedIndex == index && _query.contains(_matchedQuery))
        _matches = index->narrowed(_matches, _query);
    else
        _matches = index->matching(_query);
    _matchedQuery = _query;
    _matchedIndex = index;
}

// Needs the slots from placeProducts and the matches from match. Inactive products are left out of
// every list, and each one placed goes both into the list of all and into exactly one slot.
void CheckoutCatalogue::arrange()
{
    const size_t slotCount = size_t(_uncategorisedSlot) + 1;
    std::vector<Positions> bySlot(slotCount);
    Positions all;
    if (_list) {
        const ProductSearchIndex& index = _list->index();
        const auto& list = _list->items();
        auto place = [&](int position) {
            if (!list[size_t(position)].product().active)
                return;
            all.push_back(position);
            // A negative key means the product has no category.
            const int key = index.categoryKeyAt(position);
            bySlot[size_t(key < 0 ? _uncategorisedSlot : _slotByKey[size_t(key)])].push_back(position);
        };
        all.reserve(_matches.size());
        if (_fnb) {
            orderMenu();
            if (_query.isEmpty()) {
                for (const int position : _menuOrder)
                    place(position);
            } else {
                // Marks the matches so that one walk over the menu order can pick them out.
                // Matches 2 and 5 with the menu order 5, 0, 2 are placed as 5, 2.
                std::vector<char> matched(list.size(), 0);
                for (const int position : _matches)
                    matched[size_t(position)] = 1;
                for (const int position : _menuOrder) {
                    if (matched[size_t(position)])
                        place(position);
                }
            }
        } else {
            for (const int position : _matches)
                place(position);
        }
    }
    // New lists are made each time instead of changing the old ones, so a holder of an earlier
    // pointer keeps an unchanged list.
    _shownAll = std::make_shared<const Positions>(std::move(all));
    _shownBySlot.clear();
    _shownBySlot.reserve(slotCount);
    for (Positions& positions : bySlot)
        _shownBySlot.push_back(std::make_shared<const Positions>(std::move(positions)));
}

// No page id means all products. The result is never null: an unknown id, or a slot that arrange
// has not filled yet, gives the shared empty list.
std::shared_ptr<const CheckoutCatalogue::Positions> CheckoutCatalogue::shownOn(
    const std::optional<QString>& pageId) const
{
    if (!pageId)
        return _shownAll ? _shownAll : noPositions();
    const auto it = _slotByLiveId.constFind(*pageId);
    if (it == _slotByLiveId.constEnd() || size_t(*it) >= _shownBySlot.size())
        return noPositions();
    return _shownBySlot[size_t(*it)];
}

void CheckoutCatalogue::rebuildPages()
{
    // The list holds weak pointers, so pages deleted by their owners are swept out here before the
    // rest are called.
    _pages.removeIf([](const QPointer<ProductPageModel>& page) { return page.isNull(); });
    for (const auto& page : std::as_const(_pages))
        page->rebuild();
}

// The page belongs to the given owner, or to the catalogue when there is none. It is registered
// first, so later changes reach it, and filled before it is returned.
QObject* CheckoutCatalogue::pageModel(const QVariant& pageId, QObject* owner)
{
    auto* model = new ProductPageModel(*this, CategoryPager::fromValue(pageId), owner ? owner : this);
    _pages.append(model);
    model->rebuild();
    return model;
}

// Empty for a product without a category and for one whose category was not found, which
// categoryNameAt shows under the label for other products. The reference lasts only until
// placeProducts runs again.
const QString& CheckoutCatalogue::liveIdAt(int position) const
{
    static const QString none;
    const int key = _list ? _list->index().categoryKeyAt(position) : -1;
    return key < 0 ? none : _liveIdByKey[size_t(key)];
}

QString CheckoutCatalogue::categoryNameAt(int position) const
{
    const QString& id = liveIdAt(position);
    return id.isEmpty() ? _strings->categoryBarOther() : _categoryNames.value(id);
}

std::optional<int> CheckoutCatalogue::positionOf(const QString& productId) const
{
    return _list ? _list->index().positionOf(productId) : std::nullopt;
}

const StockedProduct* CheckoutCatalogue::product(const QString& productId) const
{
    return _list ? _list->byId(productId) : nullptr;
}

const StockedProduct* CheckoutCatalogue::productForCode(const QString& code) const
{
    if (!_list)
        return nullptr;
    const auto position = _list->index().activeByBarcode(code);
    // Points into the held list, so it should not be kept across setProducts.
    return position ? &products()[size_t(*position)] : nullptr;
}

} // namespace varnoq
