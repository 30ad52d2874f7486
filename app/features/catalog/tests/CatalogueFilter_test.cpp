/*
 * Checks the catalogue's page and text filter on rows built in memory, then holds the search index
 * to the same answers. The filter tests state their expected results by hand. The large index test
 * instead asks the filter's own textMatches about each product, so the two must agree on case,
 * spacing and unusual characters. Index results are positions in the product list it was built
 * from, which is why the last test pins down when a changed list may go on using an existing
 * index.
 */
#include "features/catalog/CatalogueFilter.h"
#include "data/db/ProductSearchIndex.h"

#include <gtest/gtest.h>

#include <random>

namespace varnoq {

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

// Only the row varies between tests. The stock arguments are fixed, so a difference between two
// products built here comes from the id, name, barcode, category or active flag.
StockedProduct product(const QString& id, const QString& name, std::optional<QString> barcode = std::nullopt,
                       std::optional<QString> categoryId = std::nullopt, bool active = true)
{
    ProductRow row;
    row.id = id;
    row.name = name;
    row.barcode = std::move(barcode);
    row.categoryId = std::move(categoryId);
    row.active = active;
    return StockedProduct(row, 0, false, std::nullopt);
}

// The archived category has the lowest order, 5, so treating it as live would put its products
// first. The id "gone" used below is left out on purpose, to stand for a category that doesn't
// exist.
const std::vector<CategoryRow> kCategories{category("drinks", 10), category("snacks", 20),
                                           category("old", 5, false)};

} // namespace

TEST(CatalogueFilterTest, PagesHoldTheirProductsAndSearchMatchesNameOrBarcodeInAnyCase)
{
    const StockedProduct tea = product("p1", "Teh Botol", "8991002", "drinks");
    const StockedProduct chips = product("p2", "Keripik Pedas", "ABC-77", "snacks");
    const StockedProduct archived = product("p3", "Roti Lama", std::nullopt, "old");
    const StockedProduct missing = product("p4", "Gula", "5550", "gone");
    const StockedProduct loose = product("p5", "Es Batu");

    struct Case {
        std::optional<QString> page;
        QString query;
        std::vector<bool> expected; // tea, chips, archived, missing, loose
    };
    // A page without a value means all products, and the empty page gathers those whose category
    // is archived, missing or unset. Page and text must both match: "a" also occurs in Keripik
    // Pedas, but its live category keeps it off the empty page. "1002" is found inside 8991002, so
    // barcodes match on any part.
    const std::vector<Case> cases{
        {std::nullopt, "", {true, true, true, true, true}},
        {std::nullopt, "   ", {true, true, true, true, true}},
        {QString("drinks"), "", {true, false, false, false, false}},
        {QString(""), "", {false, false, true, true, true}},
        {std::nullopt, "  TEH  ", {true, false, false, false, false}},
        {std::nullopt, "abc", {false, true, false, false, false}},
        {std::nullopt, "1002", {true, false, false, false, false}},
        {QString("snacks"), "teh", {false, false, false, false, false}},
        {QString(""), "a", {false, false, true, true, true}},
    };
    // The order here must stay that of the expected flags, which are compared by position.
    const std::vector<StockedProduct> all{tea, chips, archived, missing, loose};
    for (const Case& c : cases) {
        const CatalogueFilter filter(kCategories, c.page, c.query);
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(filter.includes(all[i]), c.expected[i])
                << "page " << c.page.value_or("<all>").toStdString() << " query '" << c.query.toStdString()
                << "' product " << i;
        }
    }
}

TEST(CatalogueFilterTest, ArchivedOrMissingCategoriesSortAfterEveryCategory)
{
    const CatalogueFilter filter(kCategories, std::nullopt, "");
    EXPECT_EQ(filter.orderOf(product("a", "A", std::nullopt, "snacks").product()), 20);
    // 2^30 stands in for the order of a category that isn't live, even though "old" has its own
    // order of 5. Real orders have to stay below it for such products to come last.
    EXPECT_EQ(filter.orderOf(product("b", "B", std::nullopt, "old").product()), qint64(1) << 30);
    EXPECT_EQ(filter.orderOf(product("c", "C", std::nullopt, "gone").product()), qint64(1) << 30);
    EXPECT_EQ(filter.liveIdOf(product("d", "D", std::nullopt, "old").product()), QString());
    EXPECT_EQ(filter.liveIdOf(product("e", "E", std::nullopt, "drinks").product()), QString("drinks"));
    EXPECT_EQ(filter.categoryOf(product("f", "F").product()), nullptr);
}

// Of the four, only the product in "drinks" has a live category, which leaves 3, and the inactive
// D is among them. With no categories given, "drinks" is unknown too and the count is 4.
TEST(CatalogueFilterTest, UncategorisedCountsProductsWithoutAnActiveCategoryInactiveOnesIncluded)
{
    const std::vector<StockedProduct> products{
        product("1", "A", std::nullopt, "drinks"), product("2", "B", std::nullopt, "old"),
        product("3", "C"), product("4", "D", std::nullopt, "gone", /*active*/ false)};
    EXPECT_EQ(uncategorisedCount(products, kCategories), 3);
    EXPECT_EQ(uncategorisedCount(products, {}), 4);
}

TEST(ProductSearchIndexTest, FindsExactlyWhatTheFilterFindsAndNarrowsExtendedQueries)
{
    // The fixed seed repeats the same number sequence on each run. Which of the two words in a
    // name is drawn first is up to the compiler, but the expected lists come from the finished
    // products, so either order works.
    std::mt19937 random(7);
    const QStringList words{"Kopi", "Susu", "Teh", "Gula", "Aren", "Roti", "ÉCLAIR", "Mie", "Ayam", "Bakar", "kopi"};
    std::vector<StockedProduct> products;
    for (int i = 0; i < 800; ++i) {
        QString name = words[random() % words.size()] + " " + words[random() % words.size()];
        std::optional<QString> barcode;
        // Products at multiples of three get no barcode. The others fall between 8990000 and
        // 8994999, so "899" hits each of them and "8991" only those from 8991000 to 8991999.
        if (i % 3)
            barcode = QString::number(8990000 + random() % 5000);
        products.push_back(product(QString::number(i), name, barcode, std::nullopt, i % 11 != 0));
    }
    const ProductSearchIndex index(products);
    // Order matters: a query that extends the one before it, such as "kopi" then "kopi s", also
    // exercises narrowing. "i a" reaches across the space between two words, and "éc" has to find
    // the capital É. The null character is added as a QChar because a plain literal would end
    // there.
    const QStringList queries{"", "k", "ko", "kop", "kopi", "kopi s", "kopi su", "899", "8991", "éc", "écl",
                              "zzz", "i a", "ayam bakar", "\xF0\x9F\x98\x80", QString(QChar(0x0301)),
                              QString("a") + QChar(0) + "b"};
    std::vector<int> previous;
    QString previousQuery;
    for (const QString& query : queries) {
        std::vector<int> expected;
        for (int i = 0; i < int(products.size()); ++i) {
            if (CatalogueFilter::textMatches(products[size_t(i)].product(), query))
                expected.push_back(i);
        }
        EXPECT_EQ(index.matching(query), expected) << query.toStdString();
        // Narrowing may look only at earlier hits because a text containing "kopi s" also contains
        // "kopi". An empty previous query is skipped.
        if (!previousQuery.isEmpty() && query.startsWith(previousQuery))
            EXPECT_EQ(index.narrowed(previous, query), expected) << query.toStdString();
        // Keeps the filter's list, not the index's, so a wrong answer from matching can't spill
        // into the next narrowing check.
        previous = expected;
        previousQuery = query;
    }
}

TEST(ProductSearchIndexTest, SharedBarcodeNamesTheLastActiveProduct)
{
    const std::vector<StockedProduct> products{product("a", "Pertama", "111"), product("b", "Kedua", "111"),
                                               product("c", "Nonaktif", "111", std::nullopt, false)};
    const ProductSearchIndex index(products);
    // The result is a position: 1 is "b", the later of the two active products. "c" comes after it
    // with the same code but is inactive. The lookup is exact, so unlike the filter's text search
    // it doesn't trim the space in " 111".
    EXPECT_EQ(index.activeByBarcode("111"), 1);
    EXPECT_EQ(index.activeByBarcode(" 111"), std::nullopt);
    EXPECT_EQ(index.activeByBarcode("222"), std::nullopt);
}

TEST(ProductSearchIndexTest, AStockOnlyChangeKeepsTheIndex)
{
    std::vector<StockedProduct> products{product("a", "Kopi", "1", "drinks"), product("b", "Teh")};
    const ProductSearchIndex index(products);
    std::vector<StockedProduct> restocked;
    for (const auto& p : products)
        restocked.emplace_back(p.product(), 42, true, std::nullopt);
    EXPECT_TRUE(index.sameKeys(restocked));
    // Each entry differs from the original "b" in a single field. The edited list starts from the
    // restocked one, so the new stock is present as well and must not hide the change.
    const std::vector<std::pair<const char*, StockedProduct>> changes{
        {"name", product("b", "Teh Manis")},
        {"barcode", product("b", "Teh", "2")},
        {"category", product("b", "Teh", std::nullopt, "drinks")},
        {"archived", product("b", "Teh", std::nullopt, std::nullopt, false)},
        {"id", product("c", "Teh")},
    };
    for (const auto& [label, changed] : changes) {
        std::vector<StockedProduct> edited = restocked;
        edited[1] = changed;
        EXPECT_FALSE(index.sameKeys(edited)) << label;
    }
    // A shorter list has to be refused too, even though the product that remains is unchanged.
    restocked.pop_back();
    EXPECT_FALSE(index.sameKeys(restocked));
}

} // namespace varnoq
