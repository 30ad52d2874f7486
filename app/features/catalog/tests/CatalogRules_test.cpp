// The pure rules of the catalogue: stock state, margin, which products the
// lists show in which order, the counts and the subtitle.

#include "core/MoneyFormat.h"
#include "features/catalog/CatalogLists.h"
#include "features/catalog/CatalogRowsModel.h"
#include "features/catalog/CatalogSelection.h"
#include "features/catalog/CatalogueFilter.h"
#include "features/catalog/Margin.h"
#include "features/catalog/ProductInput.h"
#include "features/catalog/StockState.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <gtest/gtest.h>

#include <random>

namespace varnoq {
namespace {

const AppLocalizations& strings()
{
    // The static keeps its share of the table for the whole run, so the reference handed out stays
    // valid in every test.
    static const auto table = lookupAppLocalizations(QStringLiteral("id"));
    return *table;
}

// Builds a product that tracks stock and has no stocktake time. The defaults make it active,
// priced 1000, without category or barcode, so a test spells out just the values its rule depends
// on.
StockedProduct product(const QString& id, const QString& name, qint64 stock, qint64 price = 1000,
                       std::optional<QString> category = std::nullopt, bool active = true,
                       std::optional<QString> barcode = std::nullopt)
{
    ProductRow row;
    row.id = id;
    row.name = name;
    row.price = price;
    row.categoryId = category;
    row.active = active;
    row.barcode = barcode;
    return StockedProduct(row, stock, true, std::nullopt);
}

CategoryRow category(const QString& id, const QString& name, qint64 order, bool active = true)
{
    CategoryRow c;
    c.id = id;
    c.name = name;
    c.sortOrder = order;
    c.active = active;
    return c;
}

// Turns row numbers into product ids, so a failed comparison prints ids rather than positions. The
// rows must come from the same vector that is passed in, as they are used as indexes without a
// range check.
QStringList idsOf(const std::vector<StockedProduct>& products, const std::vector<int>& rows)
{
    QStringList ids;
    for (int i : rows)
        ids << products[size_t(i)].product().id;
    return ids;
}

TEST(StockStateTest, ClassifiesAgainstTheThreshold)
{
    struct Case { qint64 stock; qint64 threshold; StockState expected; };
    // The threshold itself counts as low: 5 of 5 is low and 6 of 5 is ok. Zero or less is out
    // before the threshold is looked at, which is why 0 with threshold 0 reads out rather than
    // low.
    const Case cases[] = {
        {5, 5, StockState::low}, {6, 5, StockState::ok},  {0, 5, StockState::out},
        {-2, 5, StockState::out}, {0, 0, StockState::out}, {1, 0, StockState::ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stockStateOf(c.stock, c.threshold), c.expected) << c.stock << " / " << c.threshold;
    EXPECT_EQ(stockStateLabel(strings(), StockState::out), QStringLiteral("Habis"));
    EXPECT_EQ(stockStateLabel(strings(), StockState::low), QStringLiteral("Menipis"));
    EXPECT_EQ(stockStateLabel(strings(), StockState::ok), QStringLiteral("Tersedia"));
}

TEST(MarginTest, PercentRoundsHalfAwayFromZeroAndIsZeroWithoutPrice)
{
    // The cost comes first and the price second. A price of 0 would divide by zero, so the result
    // is defined as 0 there.
    EXPECT_EQ(marginPercent(500, 0), 0);
    // The margin is a share of the price, not of the cost: (10000 − 7000) / 10000 gives 30.
    // Measured against the cost it would be about 43.
    EXPECT_EQ(marginPercent(7000, 10000), 30);
    EXPECT_EQ(marginPercent(0, 10000), 100);
    // Selling below cost gives a negative margin: (10000 − 12000) / 10000 is −20.
    EXPECT_EQ(marginPercent(12000, 10000), -20);
    EXPECT_EQ(marginPercent(1, 8), 88);      // 87.5 → 88
    EXPECT_EQ(marginPercent(9, 8), -13);     // −12.5 → −13
    EXPECT_EQ(marginLabel(strings(), 7000, 10000), QStringLiteral("Laba ") + money(3000) + QStringLiteral(" (30%)"));
    EXPECT_TRUE(marginLabel(strings(), 12000, 10000).contains(QStringLiteral("(-20%)")));
}

TEST(CatalogListsTest, LowFilterAtThresholdFiveTakesFiveZeroAndNegativeButNotSix)
{
    // The stocks sit on both sides of the threshold 5, with one zero and one negative. "e" has
    // stock 3 but is inactive, which shows whether the stock filters look at the active flag.
    const std::vector<StockedProduct> products{
        product("a", "A", 5), product("b", "B", 6), product("c", "C", 0), product("d", "D", -2),
        product("e", "E", 3, 1000, std::nullopt, false)};
    const auto rows = visibleCatalogItems(products, {}, std::nullopt, 5, QString(), CatalogStockSort::name,
                                          CatalogStockFilter::low);
    // "e" is in the result, so the low filter does not drop inactive products. "c" and "d" are in
    // it too: low covers everything at or under the threshold, including what is already out.
    EXPECT_EQ(idsOf(products, rows), QStringList({"a", "c", "d", "e"}));
    EXPECT_EQ(idsOf(products, visibleCatalogItems(products, {}, std::nullopt, 5, QString(), CatalogStockSort::name,
                                                  CatalogStockFilter::out)),
              QStringList({"c", "d"}));
    EXPECT_EQ(idsOf(products, visibleCatalogItems(products, {}, std::nullopt, 5, QString(), CatalogStockSort::name,
                                                  CatalogStockFilter::inactive)),
              QStringList({"e"}));

    // The counts overlap and do not add up to the total: the four low products a, c, d and e
    // include the two that are out, and "e" is counted again as inactive. The subtitle takes its
    // restock number from low, and leaves that part out when the number is 0.
    const CatalogCounts counts = CatalogCounts::of(products, 5);
    EXPECT_EQ(counts.all, 5);
    EXPECT_EQ(counts.low, 4);
    EXPECT_EQ(counts.out, 2);
    EXPECT_EQ(counts.inactive, 1);
    EXPECT_EQ(catalogSubtitle(strings(), counts), QStringLiteral("5 produk · 4 perlu restock"));
    EXPECT_EQ(catalogSubtitle(strings(), CatalogCounts{12, 0, 0, 0}), QStringLiteral("12 produk"));
}

TEST(CatalogListsTest, SortsByPriceOrStockWithTiesByLowerCaseName)
{
    const std::vector<StockedProduct> products{
        product("1", "beras", 9, 2000), product("2", "Apel", 1, 2000), product("3", "Cabai", 1, 5000),
        product("4", "abon", 4, 1000)};
    // Price runs from high to low: 5000, then the two at 2000, then 1000. "beras" stands before
    // "Apel" in the input, so their swapped places in the result come from the name tie-break.
    EXPECT_EQ(idsOf(products, visibleCatalogItems(products, {}, std::nullopt, 5, QString(), CatalogStockSort::price,
                                                  CatalogStockFilter::all)),
              QStringList({"3", "2", "1", "4"}));
    // Stock runs the other way, from low to high, so what needs attention comes first: 1, 1, 4, 9,
    // with "Apel" before "Cabai" on the tie.
    EXPECT_EQ(idsOf(products, visibleCatalogItems(products, {}, std::nullopt, 5, QString(), CatalogStockSort::stock,
                                                  CatalogStockFilter::all)),
              QStringList({"2", "3", "4", "1"}));
    // The same orders from the ones made with the products value.
    CatalogSelection selection;
    selection.setList(ProductList(products));
    EXPECT_EQ(idsOf(products, selection.retail(std::nullopt, 5, CatalogStockSort::price, CatalogStockFilter::all)),
              QStringList({"3", "2", "1", "4"}));
    // All four names contain an "a", so this query removes nothing; the expected order is the full
    // one, now reached with a query set.
    selection.setQuery(QStringLiteral("a"));
    EXPECT_EQ(idsOf(products, selection.retail(std::nullopt, 5, CatalogStockSort::stock, CatalogStockFilter::all)),
              QStringList({"2", "3", "4", "1"}));
    EXPECT_EQ(catalogSortLabel(strings(), CatalogStockSort::name), QStringLiteral("Nama A\u2013Z"));
}

TEST(CatalogListsTest, PagesFollowTheLiveCategoryAndTextMatchesNameOrBarcode)
{
    // One live and one archived category. The products cover the four ways to be placed: in the
    // live one, in the archived one, in none, and in an id that no category has.
    const std::vector<CategoryRow> categories{category("k1", "Minuman", 10), category("k2", "Lama", 20, false)};
    const std::vector<StockedProduct> products{
        product("1", "Teh Manis", 1, 1000, QString("k1")), product("2", "Roti", 1, 1000, QString("k2")),
        product("3", "Gula", 1, 1000, std::nullopt, true, QString("ABC-99")),
        product("4", "Kopi", 1, 1000, QString("gone"))};
    // A page id has three meanings: no value is the page of all products, an empty string is the
    // uncategorised page, and anything else is a category id.
    auto page = [&](CatalogPageId id, const QString& query = QString()) {
        return idsOf(products, visibleCatalogItems(products, categories, id, 5, query, CatalogStockSort::name,
                                                   CatalogStockFilter::all));
    };
    // The names Teh Manis, Roti, Gula, Kopi are not alphabetical, yet the rows keep the input
    // order. Sorting by name leaves the list as it is, so it relies on products that arrive
    // already sorted by name.
    EXPECT_EQ(page(std::nullopt), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(page(QString("k1")), QStringList({"1"}));
    EXPECT_EQ(page(QString("")), QStringList({"2", "3", "4"})); // archived and missing categories are uncategorised
    // The text search ignores case and accepts a part of the text: "TEH" finds "Teh Manis", and
    // "abc" below finds the barcode "ABC-99".
    EXPECT_EQ(page(std::nullopt, "TEH"), QStringList({"1"}));
    EXPECT_EQ(page(std::nullopt, "abc"), QStringList({"3"}));
}

TEST(CatalogListsTest, MenuOrdersByCategoryWithArchivedAndUncategorisedLast)
{
    const std::vector<CategoryRow> categories{category("k1", "Makanan", 20), category("k2", "Minuman", 10),
                                              category("k3", "Lama", 5, false)};
    const std::vector<StockedProduct> products{
        product("1", "Nasi", 1, 1000, QString("k1")), product("2", "es teh", 1, 1000, QString("k2")),
        product("3", "Bakso", 1, 1000, QString("k3")), product("4", "Air", 1, 1000, QString("k2")),
        product("5", "Apem", 1)};
    // Minuman has order 10 and comes before Makanan with 20. Within Minuman "Air" passes "es teh",
    // although it is listed later. The archived category has the lowest order of all, 5, but its
    // product "Bakso" still goes to the end with the uncategorised "Apem".
    EXPECT_EQ(idsOf(products, visibleMenuItems(products, categories, std::nullopt, QString())),
              QStringList({"4", "2", "1", "5", "3"}));
    CatalogSelection selection;
    selection.setList(ProductList(products));
    selection.setCategories(categories);
    EXPECT_EQ(idsOf(products, selection.menu(std::nullopt)), QStringList({"4", "2", "1", "5", "3"}));
    // The rows name the live category; an archived one reads "Lainnya".
    CatalogRowsModel rows(lookupAppLocalizations(QStringLiteral("id")));
    // The model shows three of the five products, at indexes 1, 2 and 4: "es teh", "Bakso" and
    // "Apem". The row numbers passed to status() below are places in that selection, not product
    // indexes.
    rows.reset({std::make_shared<const std::vector<StockedProduct>>(products),
                std::make_shared<const std::vector<CategoryRow>>(categories), {1, 2, 4}, 5, QString()});
    const auto status = [&](int row) { return rows.data(rows.index(row), CatalogRowsModel::StatusTextRole).toString(); };
    EXPECT_EQ(status(0), QStringLiteral("Minuman"));
    EXPECT_EQ(status(1), QStringLiteral("Lainnya"));
    EXPECT_EQ(status(2), QStringLiteral("Lainnya"));
}

// The screen's selection, made from the products value's index and orders,
// against the plain functions: every page, filter and sort, retail and menu,
// while a query is typed, deleted and pasted, and after a sale moved stock
// under the same index.
TEST(CatalogListsTest, SelectionFromTheProductsValueEqualsThePlainLists)
{
    // A fixed seed makes the generator give the same numbers in each run, so a failure can be
    // repeated.
    std::mt19937 rng(21);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // k1 and k4 share the order 20, so the menu also has to settle a tie between categories; k3 is
    // archived.
    const std::vector<CategoryRow> categories{category("k1", "Minuman", 20), category("k2", "Makanan", 10),
                                              category("k3", "Lama", 5, false), category("k4", "Snack", 20)};
    // Pairs such as "Kopi" and "kopi" differ in case alone, and with 64 combinations for 400
    // products many names are equal when case is ignored. That puts weight on the tie-breaks.
    const QStringList words{"Kopi", "kopi", "Teh", "TEH", "Gula", "Roti", "Es", "Susu"};
    const std::optional<QString> categoryOf[] = {std::nullopt, QString("k1"), QString("k2"), QString("k3"),
                                                 QString("k4"), QString("gone")};
    std::vector<StockedProduct> products;
    for (int i = 0; i < 400; ++i) {
        const QString name = words[pick(words.size())] + QStringLiteral(" ") + words[pick(words.size())]
                             + (pick(3) == 0 ? QString() : QStringLiteral(" %1").arg(pick(40)));
        std::optional<QString> barcode;
        if (pick(2) == 0)
            barcode = QStringLiteral("89%1AB").arg(pick(500));
        // Stock runs from −3 to 8, which gives products out, low and ok at the threshold 5. Six
        // prices, from 500 to 3000, make ties common.
        products.push_back(product(QStringLiteral("p%1").arg(i), name, pick(12) - 3, 500 * (1 + pick(6)),
                                   categoryOf[pick(6)], pick(7) != 0, barcode));
    }
    // Sorting by name keeps the order of the list, so the list has to be in name order first.
    // Equal names may land in either order, which does no harm because both sides of the
    // comparison read the same vector.
    std::sort(products.begin(), products.end(), [](const StockedProduct& a, const StockedProduct& b) {
        return a.product().name.compare(b.product().name, Qt::CaseInsensitive) < 0;
    });
    const CatalogPageId pages[] = {std::nullopt, QString("k1"), QString("k2"), QString("k4"), QString(""),
                                   QString("k3")};
    // Compares 6 pages by 4 filters by 3 sorts, 72 retail lists, and 6 menus for one query. A
    // failing ASSERT leaves this lambda but not the test, so later queries are still checked.
    const auto check = [&](const CatalogSelection& selection, const std::vector<StockedProduct>& list,
                           const QString& query) {
        for (const CatalogPageId& page : pages) {
            for (int f = 0; f < 4; ++f) {
                for (int s = 0; s < 3; ++s) {
                    // The selection was given the raw query while the plain function gets it
                    // trimmed, so equality also shows that the selection ignores outer spaces. The
                    // casts rely on the enum values running from 0; a new filter or sort needs a
                    // higher loop bound.
                    ASSERT_EQ(selection.retail(page, 5, CatalogStockSort(s), CatalogStockFilter(f)),
                              visibleCatalogItems(list, categories, page, 5, query.trimmed(), CatalogStockSort(s),
                                                  CatalogStockFilter(f)))
                        << query.toStdString() << " page " << page.value_or("(all)").toStdString() << " " << f
                        << s;
                }
            }
            ASSERT_EQ(selection.menu(page), visibleMenuItems(list, categories, page, query.trimmed()))
                << query.toStdString();
        }
    };
    CatalogSelection selection;
    ProductList list(products);
    selection.setList(list);
    selection.setCategories(categories);
    const QString typed = QStringLiteral("KOPI 1");
    // Seven queries, from empty to "KOPI 1", go to the same selection one after another. Anything
    // it carries over from the shorter query must still give what a fresh search gives.
    for (int n = 0; n <= typed.size(); ++n) {
        selection.setQuery(typed.left(n));
        check(selection, products, typed.left(n));
    }
    // None of these extends the query before it, so earlier matches cannot be narrowed further.
    // "89" and "ab" hit the generated barcodes, "zzz" hits nothing, and the empty string brings
    // the whole list back.
    for (const QString& query : {QStringLiteral("  teh "), QStringLiteral("89"), QStringLiteral("ab"),
                                 QStringLiteral("zzz"), QString()}) {
        selection.setQuery(query);
        check(selection, products, query);
    }
    // A sale moves stock: the new value shares the index, with new orders.
    std::vector<StockedProduct> sold = products;
    // Each draw takes 1 to 4 from a stock, and one product may be drawn more than once. Names,
    // barcodes, categories and places stay as they were, which is what allows the new list to
    // share the old index.
    for (int i = 0; i < 60; ++i) {
        StockedProduct& p = sold[size_t(pick(int(sold.size())))];
        p = StockedProduct(p.product(), p.stock() - 1 - pick(4), p.tracked(), p.lastOpnameAt());
    }
    // The query is set before the list, so replacing the list has to renew the matches of a query
    // that is already active.
    selection.setQuery(QStringLiteral("kop"));
    selection.setList(ProductList(std::make_shared<const std::vector<StockedProduct>>(sold), list.sharedIndex()));
    check(selection, sold, QStringLiteral("kop"));
    // The uncategorised count of the chip row.
    EXPECT_EQ(selection.uncategorised(), uncategorisedCount(products, categories));
}

TEST(CatalogListsTest, BarcodeMatchIsExactWithCase)
{
    // The two barcodes differ in case alone, and "ABC" belongs to an inactive product that must
    // still be found. The result is an index into the list, or −1 when nothing matches. Unlike the
    // text search, a part such as "AB" does not count.
    const std::vector<StockedProduct> products{
        product("1", "A", 1, 1000, std::nullopt, true, QString("abc")),
        product("2", "B", 1, 1000, std::nullopt, false, QString("ABC"))};
    EXPECT_EQ(productIndexByBarcode(products, "ABC"), 1);
    EXPECT_EQ(productIndexByBarcode(products, "abc"), 0);
    EXPECT_EQ(productIndexByBarcode(products, "AB"), -1);
    EXPECT_EQ(productIndexByBarcode(products, ""), -1);
}

TEST(ProductInputTest, ReadsPricesAndOpeningStock)
{
    struct Case { QString price; QString stock; bool priceOk; bool stockOk; };
    // A blank opening stock is allowed, but a price of 0 is not. Signs and fractions are refused
    // in the stock, as are numbers too long for 64 bits in either field. "Rp 2.500" passes: the
    // currency mark and the grouping dot are accepted.
    const Case cases[] = {
        {"15000", "", true, true},
        {"0", "12", false, true},
        {"teks", "-5", false, false},
        {"123456789012345678901234567890", "1,5", false, false},
        {"Rp 2.500", "99999999999999999999", true, false},
    };
    for (const Case& c : cases) {
        ProductInput in;
        in.name = "Kopi";
        in.priceText = c.price;
        in.stockText = c.stock;
        EXPECT_EQ(!in.priceError(strings()).has_value(), c.priceOk) << c.price.toStdString();
        EXPECT_EQ(!in.stockError(strings()).has_value(), c.stockOk) << c.stock.toStdString();
    }
    // Blank fields do not all read alike: the stock becomes 0, while the cost stays without a
    // value, so an unknown cost is not taken for a cost of nothing.
    ProductInput blank;
    EXPECT_EQ(blank.nameError(strings()), QStringLiteral("Nama produk wajib diisi."));
    EXPECT_EQ(blank.stock(), 0);
    EXPECT_EQ(blank.cost(), std::nullopt);
}

} // namespace
} // namespace varnoq
