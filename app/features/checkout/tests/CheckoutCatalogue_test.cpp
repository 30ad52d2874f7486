// The checkout's product pages against the plain filter they stand in for:
// every page, in retail and in food-and-beverage order, while a query is
// typed, deleted and pasted; and what the cart and a stock-only products
// value leave alone.
#include "features/catalog/CatalogueFilter.h"
#include "features/catalog/CategoryPager.h"
#include "features/checkout/CheckoutCatalogue.h"
#include "features/checkout/ProductPageModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace varnoq;

namespace {

CategoryRow category(const QString& id, qint64 order, bool active = true)
{
    CategoryRow row;
    row.id = id;
    row.name = id.toUpper();
    row.sortOrder = order;
    row.active = active;
    return row;
}

StockedProduct product(const QString& id, const QString& name, std::optional<QString> barcode,
                       std::optional<QString> categoryId, bool active, qint64 stock = 5)
{
    ProductRow row;
    row.id = id;
    row.name = name;
    row.barcode = std::move(barcode);
    row.categoryId = std::move(categoryId);
    row.active = active;
    row.price = 1000;
    row.tracked = true;
    return StockedProduct(row, stock, true, std::nullopt);
}

// "minum" and "cemilan" share an order; "lama" is archived; products may name
// "hilang", which does not exist.
const std::vector<CategoryRow> kCategories{category("makan", 10), category("minum", 20), category("cemilan", 20),
                                           category("lama", 5, false)};

std::vector<StockedProduct> randomProducts(int count)
{
    std::mt19937 random(11);
    const QStringList words{"Kopi", "kopi", "Susu", "Teh", "Gula", "Aren", "ÉCLAIR", "éclair", "Mie", "Ayam",
                            "Bakar", "İstanbul", "\xF0\x9F\x98\x80", "Roti"};
    const std::vector<std::optional<QString>> categoryIds{std::nullopt, "makan", "minum", "cemilan", "lama",
                                                          "hilang"};
    std::vector<StockedProduct> products;
    for (int i = 0; i < count; ++i) {
        const QString name = words[random() % words.size()] + " " + words[random() % words.size()];
        std::optional<QString> barcode;
        if (i % 4)
            barcode = QStringLiteral("89%1Ab").arg(random() % 900);
        products.push_back(product(QStringLiteral("p%1").arg(i), name, barcode,
                                   categoryIds[random() % categoryIds.size()], random() % 9 != 0));
    }
    // As the store gives them: by name without case.
    std::stable_sort(products.begin(), products.end(), [](const StockedProduct& a, const StockedProduct& b) {
        return QString::compare(a.product().name, b.product().name, Qt::CaseInsensitive) < 0;
    });
    return products;
}

// What a page shows by the plain filter: every active product it includes,
// in list order, or in menu order (category order, then lower-case name).
std::vector<int> plainPage(const std::vector<StockedProduct>& products, const std::vector<CategoryRow>& categories,
                           const std::optional<QString>& pageId, const QString& query, bool fnb)
{
    const CatalogueFilter filter(categories, pageId, query);
    std::vector<int> shown;
    for (int i = 0; i < int(products.size()); ++i) {
        if (products[size_t(i)].product().active && filter.includes(products[size_t(i)]))
            shown.push_back(i);
    }
    if (fnb) {
        std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
            const ProductRow& x = products[size_t(a)].product();
            const ProductRow& y = products[size_t(b)].product();
            return std::pair(filter.orderOf(x), x.name.toLower()) < std::pair(filter.orderOf(y), y.name.toLower());
        });
    }
    return shown;
}

std::shared_ptr<const AppLocalizations> strings()
{
    return lookupAppLocalizations(QStringLiteral("id"));
}

} // namespace

TEST(CheckoutCatalogueTest, EveryPageShowsWhatThePlainFilterShowsWhileTyping)
{
    const std::vector<StockedProduct> products = randomProducts(1000);
    const std::vector<std::optional<QString>> pageIds{std::nullopt, "makan", "minum", "cemilan", "", "lama",
                                                      "hilang"};
    // Typed one character at a time, deleted, typed in the middle, pasted.
    const QStringList steps{"k", "ko", "kop", "kopi", "kopi ", "kopi s", "kopi su", "kopi s", "kopi", "ko",
                            "",   "KOPI", "Ékl",  "écl",  "écla",  "8",      "89",     "891",   "891a",
                            "a",  "aren", "aren gula", "ren", "  roti  ", "\xF0\x9F\x98",
                            "\xF0\x9F\x98\x80", "i̇", "zzz", "zzzz", ""};
    for (const bool fnb : {false, true}) {
        CheckoutCatalogue catalogue(strings());
        catalogue.setFnb(fnb);
        catalogue.setCategories(kCategories);
        catalogue.setProducts(AsyncValue<ProductList>::data(ProductList(products)));
        std::vector<ProductPageModel*> pages;
        for (const auto& id : pageIds)
            pages.push_back(qobject_cast<ProductPageModel*>(catalogue.pageModel(CategoryPager::toValue(id), nullptr)));
        EXPECT_EQ(catalogue.uncategorisedCount(), uncategorisedCount(products, kCategories));
        for (const QString& query : steps) {
            catalogue.setQuery(query);
            for (size_t p = 0; p < pageIds.size(); ++p) {
                EXPECT_EQ(pages[p]->shown(), plainPage(products, kCategories, pageIds[p], query, fnb))
                    << (fnb ? "menu" : "retail") << " page '" << pageIds[p].value_or("(all)").toStdString()
                    << "' query '" << query.toStdString() << "'";
            }
        }
        // The cart tells the rows of its products, on a long page and a
        // short one.
        for (ProductPageModel* page : {pages[0], pages[1]}) {
            ASSERT_GT(page->rowCount(), 2);
            const int last = page->rowCount() - 1;
            const QString first = page->data(page->index(0), ProductPageModel::ProductIdRole).toString();
            const QString other = page->data(page->index(last), ProductPageModel::ProductIdRole).toString();
            QSignalSpy changes(page, &QAbstractItemModel::dataChanged);
            catalogue.setCart({CartLine(first, QString(), 1000, 1), CartLine(other, QString(), 1000, 2)});
            std::set<int> rows;
            for (const auto& change : changes)
                rows.insert(change.at(0).toModelIndex().row());
            EXPECT_EQ(rows, std::set<int>({0, last}));
            EXPECT_EQ(page->data(page->index(last), ProductPageModel::InCartRole).toLongLong(), 2);
            catalogue.setCart({});
        }
        // A category archived and another brought back, under a query.
        catalogue.setQuery(QStringLiteral("ko"));
        std::vector<CategoryRow> changed = kCategories;
        changed[1].active = false;
        changed[3].active = true;
        catalogue.setCategories(changed);
        EXPECT_EQ(catalogue.uncategorisedCount(), uncategorisedCount(products, changed));
        for (size_t p = 0; p < pageIds.size(); ++p) {
            EXPECT_EQ(pages[p]->shown(), plainPage(products, changed, pageIds[p], QStringLiteral("ko"), fnb))
                << (fnb ? "menu" : "retail") << " page '" << pageIds[p].value_or("(all)").toStdString()
                << "' after the categories changed";
        }
    }
}

TEST(CheckoutCatalogueTest, TheCartAndAStockOnlyValueLeaveThePagesInPlace)
{
    const std::vector<StockedProduct> products{
        product("a", "Aqua", "111", "minum", true, 3), product("b", "Bakso", std::nullopt, "makan", true, 2),
        product("c", "Cendol", std::nullopt, "minum", true, 1)};
    CheckoutCatalogue catalogue(strings());
    catalogue.setCategories(kCategories);
    const ProductList list(products);
    catalogue.setProducts(AsyncValue<ProductList>::data(list));
    auto* all = qobject_cast<ProductPageModel*>(catalogue.pageModel(QVariant(), nullptr));
    ASSERT_EQ(all->rowCount(), 3);
    QSignalSpy resets(all, &QAbstractItemModel::modelReset);
    QSignalSpy changes(all, &QAbstractItemModel::dataChanged);
    const std::vector<int>* shownBefore = &all->shown();

    // Two of the cart's lines move: only their rows are told.
    catalogue.setCart({CartLine(QStringLiteral("c"), QStringLiteral("Cendol"), 1000, 1)});
    catalogue.setCart({CartLine(QStringLiteral("a"), QStringLiteral("Aqua"), 1000, 2)});
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(&all->shown(), shownBefore);
    std::vector<int> rows;
    for (const auto& change : changes)
        rows.push_back(change.at(0).toModelIndex().row());
    EXPECT_EQ(rows, std::vector<int>({2, 2, 0}));
    EXPECT_EQ(all->data(all->index(0), ProductPageModel::InCartRole).toLongLong(), 2);

    // A sale: the same index with new stock figures; the rows are read
    // again, none is filtered or reset.
    changes.clear();
    std::vector<StockedProduct> sold = products;
    sold[0] = StockedProduct(sold[0].product(), 1, true, std::nullopt);
    catalogue.setProducts(AsyncValue<ProductList>::data(
        ProductList(std::make_shared<const std::vector<StockedProduct>>(sold), list.sharedIndex())));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changes.at(0).at(1).toModelIndex().row(), 2);
    EXPECT_EQ(all->data(all->index(0), ProductPageModel::StockTextRole).toString(),
              strings()->checkoutStockLeft(1 - 2));

    // A query that leaves the page as it was tells nothing; one that changes
    // it tells the rows gone from the end and the rest changed, never a
    // reset, so a view refills the rows it has drawn.
    QSignalSpy replaced(all, &ProductPageModel::rowsReplaced);
    QSignalSpy removed(all, &QAbstractItemModel::rowsRemoved);
    changes.clear();
    catalogue.setQuery(QStringLiteral("  "));
    EXPECT_EQ(replaced.count(), 0);
    catalogue.setQuery(QStringLiteral("a"));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(replaced.count(), 1);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 2);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 2);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(all->shown(), std::vector<int>({0, 1}));
    EXPECT_EQ(all->data(all->index(1), ProductPageModel::NameRole).toString(), "Bakso");

    // The menu's empty texts differ: a change of business mode is told
    // even when the page's state stays.
    catalogue.setQuery(QStringLiteral("zzz"));
    ASSERT_EQ(all->state(), QStringLiteral("noMatch"));
    const QString retailTitle = all->emptyTitle();
    QSignalSpy states(all, &ProductPageModel::stateChanged);
    catalogue.setFnb(true);
    EXPECT_EQ(states.count(), 1);
    EXPECT_NE(all->emptyTitle(), retailTitle);
}
