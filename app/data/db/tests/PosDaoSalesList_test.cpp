/*
 * Checks how PosDao turns a SalesFilter into SQL and what its live queries then return: sale
 * lists, counts, totals per day and the revision. Some tests compare the condition and parameters
 * built by _salesWhere directly; others run a filter against the sales that the test class stores
 * in its constructor and compare the ids. Live results arrive asynchronously, so a test opens a
 * watch, waits with waitForValue until a condition holds and then reads value(). Where a test
 * writes while a watch is open, the same watch must report the change without being opened again.
 */
#include "data/db/tests/SalesFixture.h"

#include "core/tests/TimeZoneScope.h"

using namespace varnoq;
using namespace varnoq::testing;

namespace {

// Sales of 14 and 15 March 2024 in Jakarta (UTC+7), newest last:
//   a  14th 23:59  cash      12000  Ani   Kopi 2, Roti 3        (item count 5)
//   b  15th 00:00  non-cash   8000  Budi  Teh Manis 1
//   c  15th 12:30  cash       4500  Ani   Es Jeruk 1            voided
//   d  15th 12:31  cash       7000  Budi  Nasi 50% 1
class PosDaoSalesListTest : public SalesFixture
{
protected:
    // _zone is a member and so is set up before this body runs: localUtc already converts from
    // Jakarta time here. If the zone were set in the body after the first addSale, the stored
    // times would depend on the machine.
    PosDaoSalesListTest()
    {
        // The total comes from the lines: 2 x 3000 + 3 x 2000 = 12000. In UTC this sale is at
        // 16:59 on the 14th.
        addSale({.id = QStringLiteral("aaaa-1"), .createdAt = localUtc(2024, 3, 14, 23, 59), .staffName = QStringLiteral("Ani")},
                {{QStringLiteral("kopi"), QStringLiteral("Kopi"), 3000, 2}, {QStringLiteral("roti"), QStringLiteral("Roti"), 2000, 3}});
        // Local midnight of the 15th is 17:00 UTC on the 14th, so this sale and the one before
        // share a UTC date but not a local day. Grouping or bounding by UTC date would show up in
        // the tests at once.
        addSale({.id = QStringLiteral("bbbb-2"), .createdAt = localUtc(2024, 3, 15, 0, 0), .method = QStringLiteral("non_cash"),
                 .staffName = QStringLiteral("Budi")},
                {{QStringLiteral("teh"), QStringLiteral("Teh Manis"), 8000, 1}});
        addSale({.id = QStringLiteral("cccc-3"), .createdAt = localUtc(2024, 3, 15, 12, 30), .staffName = QStringLiteral("Ani")},
                {{QStringLiteral("jeruk"), QStringLiteral("Es Jeruk"), 4500, 1}});
        addVoid(QStringLiteral("cccc-3"), localUtc(2024, 3, 15, 12, 40));
        addSale({.id = QStringLiteral("dddd-4"), .createdAt = localUtc(2024, 3, 15, 12, 31), .staffName = QStringLiteral("Budi")},
                {{QStringLiteral("nasi"), QStringLiteral("Nasi 50%"), 7000, 1}});
    }

    // Runs the filter through watchSales and returns the ids in list order. Any first value ends
    // the wait, so this suits data that is already stored, not a change still under way.
    // EXPECT_TRUE is used because the ASSERT macros work only in functions that return void.
    QStringList idsOf(const SalesFilter& filter, std::optional<int> limit = std::nullopt)
    {
        auto live = _dao.watchSales(limit, filter);
        EXPECT_TRUE(waitForValue(*live, [](const auto&) { return true; }));
        QStringList ids;
        for (const auto& view : *live->value())
            ids << view.sale().id;
        return ids;
    }

    static SalesFilter search(const QString& query) { return SalesFilter{.query = query}; }

    // Changes the local time zone for as long as the test object lives, which covers the
    // constructor body and the test itself.
    test_support::TimeZoneScope _zone{"Asia/Jakarta"};
};

TEST_F(PosDaoSalesListTest, TheDefaultFilterHasNoConditionAndListsEverySaleNewestFirst)
{
    // A default filter must give no WHERE at all, not an empty one, because the condition is
    // appended to the query as it stands. The voided sale cccc-3 is listed too: visibility starts
    // out as all.
    const SalesWhere where = PosDao::_salesWhere(SalesFilter{});
    EXPECT_EQ(where.condition, QString());
    EXPECT_TRUE(where.params.empty());
    EXPECT_EQ(idsOf({}), (QStringList{"dddd-4", "cccc-3", "bbbb-2", "aaaa-1"}));
    EXPECT_FALSE(SalesFilter{}.isFiltered());
}

TEST_F(PosDaoSalesListTest, SaleViewsCarryVoidAndItemCount)
{
    auto live = _dao.watchSales(std::nullopt);
    // The indexes below need four rows, hence ASSERT. The list is newest first, so views[1] is
    // cccc-3 and views[3] is aaaa-1.
    ASSERT_TRUE(waitForValue(*live, [](const auto& v) { return v.size() == 4; }));
    const auto& views = *live->value();
    EXPECT_TRUE(views[1].voided());
    EXPECT_EQ(views[1].voidReason(), QStringLiteral("Salah input"));
    EXPECT_EQ(views[1].voidAt(), localUtc(2024, 3, 15, 12, 40));
    EXPECT_FALSE(views[3].voided());
    EXPECT_EQ(views[3].itemCount(), 5); // quantities 2 and 3
    EXPECT_EQ(views[3].sale().total, 12000);
}

TEST_F(PosDaoSalesListTest, DerivedAlternativesApplyOnlyWithASearchText)
{
    // A query of spaces counts as no search, so the method, amount and minute values are dropped
    // although they are set. Were they kept, they would narrow a list for which nobody typed
    // anything. Visibility and the from/to bounds apply regardless.
    SalesFilter filter{.query = QStringLiteral("   "),
                       .visibility = SaleVisibility::live,
                       .methods = {QStringLiteral("cash")},
                       .totalQuery = QStringLiteral("12"),
                       .minuteFrom = 750,
                       .minuteTo = 751,
                       .from = QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::LocalTime),
                       .to = QDateTime(QDate(2024, 3, 16), QTime(0, 0), Qt::LocalTime)};
    const SalesWhere where = PosDao::_salesWhere(filter);
    EXPECT_EQ(where.condition,
              QStringLiteral(" WHERE s.created_at >= ? AND s.created_at < ? AND v.id IS NULL AND o.id IS NULL"));
    // The bounds are local midnights written as UTC text in the form of created_at, so comparing
    // text compares times. The lower bound is inclusive and keeps bbbb-2, which lies exactly on
    // it; the upper one is exclusive.
    EXPECT_EQ(where.params, (SqlParams{QStringLiteral("2024-03-14T17:00:00.000Z"), QStringLiteral("2024-03-15T17:00:00.000Z")}));
    EXPECT_EQ(idsOf(filter), (QStringList{"dddd-4", "bbbb-2"}));
    // Neither visibility nor the from/to bounds make a filter count as filtered.
    EXPECT_FALSE(filter.isFiltered());
}

TEST_F(PosDaoSalesListTest, TheSearchGroupBindsEveryValueInOrder)
{
    // The minutes are counted from local midnight: 12 x 60 + 30 = 750. minuteTo is exclusive, so
    // 750 to 751 is the single minute 12:30.
    const SalesFilter filter{.query = QStringLiteral(" 12:30 "),
                             .methods = {QStringLiteral("cash"), QStringLiteral("non_cash")},
                             .totalQuery = QStringLiteral("1230"),
                             .minuteFrom = 750,
                             .minuteTo = 751};
    const SalesWhere where = PosDao::_salesWhere(filter);
    // The alternatives are joined with OR inside one outer pair of parentheses, so that a further
    // AND condition applies to the whole group. The text is compared exactly, spaces included;
    // each doubled backslash is one backslash in the SQL.
    EXPECT_EQ(where.condition,
              QStringLiteral(" WHERE ((varnoq_fold(s.id) LIKE ? ESCAPE '\\' OR varnoq_fold(s.staff_name) LIKE ? ESCAPE '\\'"
                             " OR EXISTS (SELECT 1 FROM sale_items i WHERE i.sale_id = s.id"
                             " AND varnoq_fold(i.name) LIKE ? ESCAPE '\\'))"
                             " OR CAST(s.total AS TEXT) LIKE ? OR s.method IN (?, ?)"
                             " OR (CAST(strftime('%H', s.created_at, 'localtime') AS INTEGER) * 60"
                             " + CAST(strftime('%M', s.created_at, 'localtime') AS INTEGER)) BETWEEN ? AND ?)"));
    const QString pattern = QStringLiteral("%12:30%");
    // Placeholders are filled by position, so this order must follow the condition: the trimmed
    // pattern for id, staff and line name, then amount, methods and minutes. BETWEEN includes both
    // ends, so the exclusive 751 is bound as 750.
    EXPECT_EQ(where.params, (SqlParams{pattern, pattern, pattern, QStringLiteral("%1230%"), QStringLiteral("cash"),
                                       QStringLiteral("non_cash"), 750, 750}));
    EXPECT_TRUE(filter.isFiltered());
}

TEST_F(PosDaoSalesListTest, ATimeOfDayFindsTheSalesOfThatLocalMinute)
{
    // cccc-3 is at minute 750 and matches; dddd-4 at 751 is already outside.
    const SalesFilter filter{.query = QStringLiteral("12:30"), .minuteFrom = 750, .minuteTo = 751};
    EXPECT_EQ(idsOf(filter), (QStringList{"cccc-3"}));
    // The hour 12 spans minutes 720 to 779 and takes in both sales. aaaa-1 with its total of 12000
    // stays out, because amounts are searched by totalQuery and not by the text.
    const SalesFilter hour{.query = QStringLiteral("12"), .minuteFrom = 720, .minuteTo = 780};
    EXPECT_EQ(idsOf(hour), (QStringList{"dddd-4", "cccc-3"}));
}

TEST_F(PosDaoSalesListTest, MethodsAndAmountDigitsAreAlternativesOfTheText)
{
    const struct
    {
        SalesFilter filter;
        QStringList ids;
    } cases[] = {
        // "tunai" is in no id, name or line: only the method matches.
        {{.query = QStringLiteral("Tunai"), .methods = {QStringLiteral("cash")}}, {"dddd-4", "cccc-3", "aaaa-1"}},
        {{.query = QStringLiteral("non-"), .methods = {QStringLiteral("non_cash")}}, {"bbbb-2"}},
        // "12.000" as typed, with the digits the history took from it.
        {{.query = QStringLiteral("12.000"), .totalQuery = QStringLiteral("12000")}, {"aaaa-1"}},
        {{.query = QStringLiteral("Rp 7.000"), .totalQuery = QStringLiteral("7000")}, {"dddd-4"}},
        // Text alone: id, staff name, line name, case folded.
        {{.query = QStringLiteral("BUDI")}, {"dddd-4", "bbbb-2"}},
        {{.query = QStringLiteral("manis")}, {"bbbb-2"}},
        {{.query = QStringLiteral("CCCC")}, {"cccc-3"}},
    };
    // The trace names the query, so a failure tells which case it belongs to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.query.toStdString());
        EXPECT_EQ(idsOf(c.filter), c.ids);
    }
}

TEST_F(PosDaoSalesListTest, SearchTextIsTakenLiterally)
{
    // The pattern looks for the text anywhere, so it gets a "%" at both ends. "%", "_" and the
    // backslash inside the text are escaped with a backslash: ab% becomes %ab\%%, where only the
    // outer two are wildcards.
    EXPECT_EQ(PosDao::_likePattern(QStringLiteral("ab%")), QStringLiteral("%ab\\%%"));
    EXPECT_EQ(PosDao::_likePattern(QStringLiteral("a_b\\")), QStringLiteral("%a\\_b\\\\%"));
    EXPECT_EQ(idsOf(search(QStringLiteral("50%"))), (QStringList{"dddd-4"}));
    // As a wildcard pattern "i%" would find the staff names Ani and Budi, and "k_pi" below would
    // find Kopi.
    EXPECT_TRUE(idsOf(search(QStringLiteral("i%"))).isEmpty());    // "%" is not a wildcard
    EXPECT_TRUE(idsOf(search(QStringLiteral("k_pi"))).isEmpty());  // nor is "_"
    // The text is bound as a parameter, so its quote cannot end the SQL string. The count after it
    // shows that the table still holds its four sales.
    EXPECT_TRUE(idsOf(search(QStringLiteral("'; DROP TABLE sales; --"))).isEmpty());
    EXPECT_EQ(idsOf({}).size(), 4);
}

TEST_F(PosDaoSalesListTest, LettersOutsideAsciiAreFoldedLikeAsciiOnes)
{
    // SQLite's own LIKE ignores case for ASCII letters only, so É and é match just because
    // varnoq_fold is applied to the column and the pattern is folded as well.
    addSale({.id = QStringLiteral("eeee-5"), .createdAt = localUtc(2024, 3, 15, 13, 0)},
            {{QStringLiteral("cafe"), QStringLiteral("CAFÉ"), 1000, 1}});
    EXPECT_EQ(idsOf(search(QStringLiteral("café"))), (QStringList{"eeee-5"}));
    EXPECT_EQ(idsOf(search(QStringLiteral("CAFÉ"))), (QStringList{"eeee-5"}));
    EXPECT_EQ(idsOf(search(QStringLiteral("caf"))), (QStringList{"eeee-5"}));
    // Folded, not stripped of accents.
    EXPECT_TRUE(idsOf(search(QStringLiteral("cafe"))).isEmpty());
}

TEST_F(PosDaoSalesListTest, VisibilityKeepsAllLiveOrVoidedSales)
{
    EXPECT_EQ(idsOf({.visibility = SaleVisibility::voided}), (QStringList{"cccc-3"}));
    EXPECT_EQ(idsOf({.visibility = SaleVisibility::live}), (QStringList{"dddd-4", "bbbb-2", "aaaa-1"}));
    EXPECT_EQ(toString(SaleVisibility::voided), QStringLiteral("SaleVisibility.voided"));
}

TEST_F(PosDaoSalesListTest, ALimitKeepsTheNewestAndTheCountHasNone)
{
    EXPECT_EQ(idsOf({}, 2), (QStringList{"dddd-4", "cccc-3"}));
    // The count takes a filter but no limit, so it tells how many sales there are beyond the two
    // listed.
    auto count = _dao.watchSalesCount({});
    ASSERT_TRUE(waitForValue(*count, [](qint64 n) { return n == 4; }));

    // A new sale through checkout shows at the top of the live list and in the count.
    auto list = _dao.watchSales(2);
    ASSERT_TRUE(waitForValue(*list, [](const auto& v) { return v.size() == 2; }));
    // Checkout stamps the sale with the clock's time. 14:00 is later than dddd-4 at 12:31, so the
    // new sale must come first.
    _clock->set(QDateTime(QDate(2024, 3, 15), QTime(14, 0), Qt::LocalTime).toUTC());
    const QString id = await(_dao.checkout(0, {CartLine(QStringLiteral("custom:1"), QStringLiteral("Air"), 3000, 1)},
                                           QStringLiteral("cash"), 3000, std::nullopt, QStringLiteral("Ani")));
    // The size stays 2: the new sale pushes cccc-3 out of the limited list, while the count rises
    // from 4 to 5.
    EXPECT_TRUE(waitForValue(*list, [&](const auto& v) { return v.size() == 2 && v[0].sale().id == id; }));
    EXPECT_TRUE(waitForValue(*count, [](qint64 n) { return n == 5; }));
}

TEST_F(PosDaoSalesListTest, DayTotalsFollowLocalDaysAndTheFilter)
{
    const QDateTime start(QDate(2024, 3, 9), QTime(0, 0), Qt::LocalTime);
    auto totals = _dao.watchRecentDayTotals({.day = QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::LocalTime),
                                             .to = QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::LocalTime)},
                                            start);
    ASSERT_TRUE(waitForValue(*totals, [](const auto&) { return true; }));
    // The figures are live sales, their total and voided sales. On the 15th, 8000 + 7000 = 15000;
    // the voided 4500 is in the third figure only. Days without sales have no entry, so 9 to 13
    // March are missing.
    const QMap<QString, DayTotals> expected{{QStringLiteral("2024-03-14"), {1, 12000, 0}},
                                            {QStringLiteral("2024-03-15"), {2, 15000, 1}}};
    EXPECT_EQ(*totals->value(), expected); // the filter's bound and day are replaced by start

    // The search text still applies to the totals. Both of Budi's sales are live, so the void of
    // Ani's sale is not counted here.
    auto fromLater = _dao.watchRecentDayTotals({.query = QStringLiteral("budi")},
                                               QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::LocalTime));
    ASSERT_TRUE(waitForValue(*fromLater, [](const auto&) { return true; }));
    EXPECT_EQ(*fromLater->value(), (QMap<QString, DayTotals>{{QStringLiteral("2024-03-15"), {2, 15000, 0}}}));

    // Voiding dddd-4 moves it from the live figures to the voids in the open watch: 15000 - 7000 =
    // 8000, with one sale and one void.
    addVoid(QStringLiteral("dddd-4"), localUtc(2024, 3, 15, 13, 0));
    EXPECT_TRUE(waitForValue(*fromLater, [](const auto& v) {
        return v.value(QStringLiteral("2024-03-15")) == DayTotals{1, 8000, 1};
    }));
}

// A void pulled from another till keeps the id that till gave it, and two
// tills may void the same sale: every query finds a void by its sale, and
// lists and counts each sale once.
TEST_F(PosDaoSalesListTest, AVoidIsFoundByItsSaleWhateverItsId)
{
    addSale({.id = QStringLiteral("eeee-5"), .createdAt = localUtc(2024, 3, 15, 13, 0)},
            {{QStringLiteral("kopi"), QStringLiteral("Kopi"), 10000, 1}});
    addVoid(QStringLiteral("eeee-5"), localUtc(2024, 3, 15, 13, 5), true, QStringLiteral("3c1d-remote"),
            QStringLiteral("Dari kasir lain"));
    // cccc-3 was voided here at 12:40 and again, under another key, later.
    addVoid(QStringLiteral("cccc-3"), localUtc(2024, 3, 15, 12, 50), true, QStringLiteral("9f00-remote"),
            QStringLiteral("Kedua"));

    // cccc-3 now has two voids. A plain join would list it twice among the voided and overall
    // sales.
    EXPECT_EQ(idsOf({.visibility = SaleVisibility::live}), (QStringList{"dddd-4", "bbbb-2", "aaaa-1"}));
    EXPECT_EQ(idsOf({.visibility = SaleVisibility::voided}), (QStringList{"eeee-5", "cccc-3"}));
    EXPECT_EQ(idsOf({}), (QStringList{"eeee-5", "dddd-4", "cccc-3", "bbbb-2", "aaaa-1"}));

    auto list = _dao.watchSales(std::nullopt);
    ASSERT_TRUE(waitForValue(*list, [](const auto& v) { return v.size() == 5; }));
    EXPECT_TRUE((*list->value())[0].voided());
    EXPECT_EQ((*list->value())[0].voidReason(), QStringLiteral("Dari kasir lain"));
    EXPECT_EQ((*list->value())[2].voidReason(), QStringLiteral("Salah input")); // its own key first
    EXPECT_EQ(await(_dao.saleView(QStringLiteral("cccc-3")))->voidReason(), QStringLiteral("Salah input"));

    // Five sales split into three live and two voided ones. Counting joined rows instead of sales
    // would give 6 and 3 for all and voided.
    for (const auto& [visibility, expected] : {std::pair{SaleVisibility::all, 5}, std::pair{SaleVisibility::live, 3},
                                               std::pair{SaleVisibility::voided, 2}}) {
        auto count = _dao.watchSalesCount({.visibility = visibility});
        EXPECT_TRUE(waitForValue(*count, [&](qint64 n) { return n == expected; })) << toString(visibility).toStdString();
    }
    auto totals = _dao.watchRecentDayTotals({}, QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::LocalTime));
    ASSERT_TRUE(waitForValue(*totals, [](const auto&) { return true; }));
    // The voids of the 15th are cccc-3 and eeee-5, each counted once; the live total leaves out
    // the 10000 of eeee-5.
    EXPECT_EQ(*totals->value(), (QMap<QString, DayTotals>{{QStringLiteral("2024-03-15"), {2, 15000, 2}}}));
}

TEST_F(PosDaoSalesListTest, TheRevisionChangesWithEveryNewSaleOrVoid)
{
    auto revision = _dao.watchSalesRevision();
    ASSERT_TRUE(waitForValue(*revision, [](const auto&) { return true; }));
    // The revision holds the number of sales, the newest creation time and the number of voids.
    // The void below leaves the first two unchanged, so without the third figure it would go
    // unnoticed.
    EXPECT_EQ(*revision->value(), (SalesRevision{4, localUtc(2024, 3, 15, 12, 31), 1}));
    addVoid(QStringLiteral("aaaa-1"), localUtc(2024, 3, 15, 13, 0));
    EXPECT_TRUE(waitForValue(*revision, [](const auto& r) { return r.sales == 4 && r.voids == 2; }));
}

// Starts from the plain store fixture, so that no sale is stored before the test.
class PosDaoSalesListEmptyTest : public StoreFixture
{
};

TEST_F(PosDaoSalesListEmptyTest, TheRevisionOfAStoreWithoutSales)
{
    auto revision = _dao.watchSalesRevision();
    ASSERT_TRUE(waitForValue(*revision, [](const auto&) { return true; }));
    // With no newest sale the time is an empty text, and a value still arrives, so a waiting
    // reader is not left without one.
    EXPECT_EQ(*revision->value(), (SalesRevision{0, QString(), 0}));
}

TEST(SalesFilterTest, IsFilteredByTextOrDayOnly)
{
    // Text or a day makes a filter count as filtered. Visibility and methods alone do not, in line
    // with methods having no effect without a search text.
    EXPECT_TRUE((SalesFilter{.query = QStringLiteral(" x ")}).isFiltered());
    EXPECT_TRUE((SalesFilter{.day = QDateTime(QDate(2024, 3, 15), QTime(0, 0))}).isFiltered());
    EXPECT_FALSE((SalesFilter{.visibility = SaleVisibility::live, .methods = {QStringLiteral("cash")}}).isFiltered());
}

} // namespace
