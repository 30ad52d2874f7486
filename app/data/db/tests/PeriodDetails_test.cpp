#include "data/db/tests/SalesFixture.h"

#include "core/tests/TimeZoneScope.h"
#include "data/db/CartLine.h"
#include "data/db/ReportingDao.h"
#include "data/db/engine/tests/HeldWorker.h"

#include <QTest>

#include <limits>
#include <mutex>
#include <random>

using namespace varnoq;
using namespace varnoq::testing;

namespace {

// ReportingDao::periodDetails against the per-figure reports it stands in
// for, on a store that holds what makes those statements differ: voids by
// key and by sale id (twice, too), lines without cost, products renamed,
// deleted or in archived, missing or no categories, custom lines sharing
// names, sales without lines, several staff with and without ids, odd
// discounts whose shares are not whole, ties among the best sellers, texts
// whose UTF-16 order is not SQLite's, and sales on the window's edges.
class PeriodDetailsTest : public SalesFixture
{
protected:
    PeriodDetailsTest() : _reports(_db) {}

    struct Figures
    {
        std::optional<PeriodDetails> details;
        QString failure;
    };

    // The per-figure reports, in the summary's order, or the first failure.
    Figures perFigure(int limit, const QString& from, const QString& to)
    {
        Figures f;
        try {
            PeriodDetails d;
            d.itemsSold = await(_reports.itemsSold(from, to));
            d.profit = await(_reports.salesProfit(from, to));
            d.topProducts = await(_reports.topProducts(limit, from, to));
            d.categories = await(_reports.revenueByCategory(from, to));
            d.leakage = await(_reports.leakage(from, to));
            d.staff = await(_reports.salesByStaff(from, to));
            f.details = d;
        } catch (const std::exception& e) {
            f.failure = QString::fromUtf8(e.what());
        }
        return f;
    }

    Figures combined(int limit, const QString& from, const QString& to)
    {
        Figures f;
        try {
            f.details = await(_reports.periodDetails(limit, from, to));
        } catch (const std::exception& e) {
            f.failure = QString::fromUtf8(e.what());
        }
        return f;
    }

    void expectSameFigures(int limit, const QString& from, const QString& to)
    {
        SCOPED_TRACE(QStringLiteral("limit %1, [%2, %3)").arg(limit).arg(from, to).toStdString());
        const Figures expected = perFigure(limit, from, to);
        const Figures actual = combined(limit, from, to);
        ASSERT_EQ(actual.details.has_value(), expected.details.has_value())
            << expected.failure.toStdString() << " / " << actual.failure.toStdString();
        if (!expected.details)
            return;
        const PeriodDetails& e = *expected.details;
        const PeriodDetails& a = *actual.details;
        EXPECT_EQ(a.itemsSold, e.itemsSold);
        EXPECT_EQ(a.profit, e.profit);
        EXPECT_EQ(describe(a.topProducts), describe(e.topProducts));
        EXPECT_EQ(describe(a.categories), describe(e.categories));
        EXPECT_EQ(a.leakage, e.leakage);
        EXPECT_EQ(describe(a.staff), describe(e.staff));
        EXPECT_EQ(a, e);
    }

    // The figures of rangeSales as its statement gives them.
    RangeSales statementSales(const QDateTime& from, std::chrono::microseconds bucket, const QDateTime& to)
    {
        const QString bounds = ReportingDao::_bucketBounds(from, to, bucket);
        const auto count = qsizetype(ReportingDao::_bucketStarts(from, to, bucket).size());
        return await(_db.run([bounds, count](Connection& c) { return ReportingDao::_rangeSalesOf(c, bounds, count); }));
    }

    // rangeSales and periodReport against rangeSales' statement and the
    // per-figure reports of the
    // same window: equal sales, equal details, and failing alike.
    void expectSameReport(const QDateTime& from, std::chrono::microseconds bucket, const QDateTime& to)
    {
        SCOPED_TRACE(QStringLiteral("[%1, %2) by %3 s")
                         .arg(PosDao::isoUtc(from), PosDao::isoUtc(to))
                         .arg(std::chrono::duration_cast<std::chrono::seconds>(bucket).count())
                         .toStdString());
        std::optional<RangeSales> expectedSales;
        QString salesFailure;
        try {
            expectedSales = statementSales(from, bucket, to);
        } catch (const std::exception& e) {
            salesFailure = QString::fromUtf8(e.what());
        }
        std::optional<RangeSales> sales;
        try {
            sales = await(_reports.rangeSales(from, bucket, to));
        } catch (const std::exception&) {
        }
        ASSERT_EQ(sales.has_value(), expectedSales.has_value()) << salesFailure.toStdString();
        if (sales) {
            EXPECT_EQ(*sales, *expectedSales);
        }
        std::optional<PeriodReport> report;
        QString reportFailure;
        try {
            report = await(_reports.periodReport(from, bucket, to, 21));
        } catch (const std::exception& e) {
            reportFailure = QString::fromUtf8(e.what());
        }
        ASSERT_EQ(report.has_value(), expectedSales.has_value())
            << salesFailure.toStdString() << " / " << reportFailure.toStdString();
        if (!report)
            return;
        EXPECT_EQ(report->sales, *expectedSales);
        const Figures expected = perFigure(21, PosDao::isoUtc(from), PosDao::isoUtc(to));
        ASSERT_EQ(report->details.has_value(), expected.details.has_value()) << expected.failure.toStdString();
        if (expected.details) {
            EXPECT_EQ(*report->details, *expected.details);
        }
    }

    static QString fig(const std::optional<qint64>& value)
    {
        return value ? QString::number(*value) : QStringLiteral("?");
    }
    static std::string describe(const std::vector<TopProduct>& rows)
    {
        std::string out;
        for (const auto& r : rows) {
            out += QStringLiteral("%1 q%2 r%3 p%4\n")
                       .arg(r.name)
                       .arg(fig(r.quantity))
                       .arg(fig(r.revenue))
                       .arg(r.profit ? QString::number(*r.profit) : QStringLiteral("-"))
                       .toStdString();
        }
        return out;
    }
    static std::string describe(const std::vector<CategoryRevenue>& rows)
    {
        std::string out;
        for (const auto& r : rows)
            out += QStringLiteral("%1 q%2 r%3\n").arg(r.categoryName.value_or(QStringLiteral("<none>"))).arg(fig(r.quantity)).arg(fig(r.revenue)).toStdString();
        return out;
    }
    static std::string describe(const std::vector<StaffSales>& rows)
    {
        std::string out;
        for (const auto& r : rows)
            out += QStringLiteral("%1 n%2 t%3\n").arg(r.name).arg(r.count).arg(fig(r.total)).toStdString();
        return out;
    }

    // A varied store over 14-16 March 2024 (Jakarta).
    void fillVariedStore()
    {
        addCategory(QStringLiteral("c-minum"), QStringLiteral("Minuman"));
        addCategory(QStringLiteral("c-makan"), QStringLiteral("Makanan"));
        addCategory(QStringLiteral("c-camilan"), QStringLiteral("Camilan"));
        addCategory(QStringLiteral("c-dup"), QStringLiteral("Minuman")); // a second category of the same name
        addCategory(QStringLiteral("c-lama"), QStringLiteral("Lama"), false);
        addCategory(QStringLiteral("c-arsip"), QStringLiteral("Arsip"), false);
        const QStringList categories{QStringLiteral("c-minum"), QStringLiteral("c-makan"), QStringLiteral("c-camilan"),
                                     QStringLiteral("c-dup"),   QStringLiteral("c-lama"),  QStringLiteral("c-arsip"),
                                     QStringLiteral("c-hilang"), QString()};
        const QStringList names{QStringLiteral("Kopi"), QStringLiteral("Teh"), QStringLiteral("Roti"),
                                QStringLiteral("Nasi"), QStringLiteral("Éclair"), QStringLiteral("Ｚ susu"),
                                QStringLiteral("😀 jus"), QStringLiteral("kopi")};
        std::mt19937 random(7);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };

        struct Item
        {
            QString id;
            QString name;
            qint64 price;
            std::optional<qint64> cost;
        };
        std::vector<Item> items;
        for (int p = 0; p < 30; ++p) {
            const QString id = QStringLiteral("p-%1").arg(p);
            const QString name = QStringLiteral("%1 %2").arg(names[p % names.size()]).arg(p);
            const qint64 price = 500 * (1 + pick(40)) + (p % 3 == 0 ? 1 : 0) * pick(499);
            const std::optional<qint64> cost = p % 4 == 3 ? std::nullopt : std::optional<qint64>(price * 55 / 100 + pick(7));
            addProduct(id, name, price, true, cost);
            if (!categories[p % categories.size()].isEmpty())
                setCategory(id, categories[p % categories.size()]);
            // Lines keep the name at the time of sale; some products were renamed since.
            items.push_back({id, p % 5 == 0 ? name + QStringLiteral(" (lama)") : name, price, cost});
        }
        // Sold products that no longer exist, and custom lines.
        items.push_back({QStringLiteral("p-dihapus-1"), QStringLiteral("Kue lapis"), 3500, 2000});
        items.push_back({QStringLiteral("p-dihapus-2"), QStringLiteral("Kue lapis"), 3500, std::nullopt});
        items.push_back({QStringLiteral("custom:1"), QStringLiteral("Es batu"), 500, std::nullopt});
        items.push_back({QStringLiteral("custom:2"), QStringLiteral("Es batu"), 700, 100});
        items.push_back({QStringLiteral("custom:3"), QStringLiteral("Kopi 0"), 2500, 1000}); // a product's name

        const struct
        {
            std::optional<QString> id;
            QString name;
        } staff[] = {{QStringLiteral("st-ani"), QStringLiteral("Ani")},   {QStringLiteral("st-ani"), QStringLiteral("Ani S")},
                     {QStringLiteral("st-budi"), QStringLiteral("Budi")}, {QStringLiteral("st-citra"), QStringLiteral("Citra")},
                     {std::nullopt, QStringLiteral("Pemilik")},           {std::nullopt, QStringLiteral("Dewi")}};

        int n = 0;
        for (int day = 14; day <= 16; ++day) {
            for (int i = 0; i < 160; ++i, ++n) {
                std::vector<FixtureLine> lines;
                const int count = pick(9) == 0 ? 0 : 1 + pick(5);
                qint64 subtotal = 0;
                for (int l = 0; l < count; ++l) {
                    const Item& item = items[size_t(pick(int(items.size())))];
                    const qint64 quantity = 1 + pick(4);
                    lines.push_back({item.id, item.name, item.price, quantity, item.cost});
                    subtotal += item.price * quantity;
                }
                const int kind = pick(6);
                const qint64 discount = kind == 0 ? subtotal / 7 : kind == 1 ? 1000 : kind == 2 ? 333 : 0;
                const auto& who = staff[pick(6)];
                const QString id = QStringLiteral("s-%1-%2").arg(pick(1000), 3, 10, QLatin1Char('0')).arg(n);
                addSale({.id = id,
                         .createdAt = localUtc(2024, 3, day, pick(24), pick(60), pick(60)),
                         .discount = discount,
                         .method = pick(3) == 0 ? QStringLiteral("non_cash") : QStringLiteral("cash"),
                         .taxMinor = 110 * (n % 4),
                         .staffId = who.id,
                         .staffName = who.name,
                         .orderType = n % 3 == 0 ? QStringLiteral("takeaway") : QStringLiteral("dine_in")},
                        lines);
                const int voided = pick(25);
                if (voided == 0)
                    addVoid(id, localUtc(2024, 3, 16, 23, 0));
                else if (voided == 1)
                    addVoid(id, localUtc(2024, 3, 16, 23, 0), true, QStringLiteral("remote-%1").arg(n));
                else if (voided == 2) {
                    addVoid(id, localUtc(2024, 3, 16, 23, 0));
                    addVoid(id, localUtc(2024, 3, 16, 23, 5), true, QStringLiteral("remote-%1").arg(n));
                }
            }
        }

        // On the edges of 15 March: at its first instant (in), its last
        // millisecond (in) and the next midnight (out).
        addSale({.id = QStringLiteral("edge-start"), .createdAt = localUtc(2024, 3, 15, 0, 0), .discount = 100},
                {{QStringLiteral("p-1"), QStringLiteral("Teh 1"), 4000, 3, 2000}});
        addSale({.id = QStringLiteral("edge-last"), .createdAt = PosDao::isoUtc(day(16).addMSecs(-1))},
                {{QStringLiteral("p-2"), QStringLiteral("Roti 2"), 6000, 2}});
        addSale({.id = QStringLiteral("edge-end"), .createdAt = localUtc(2024, 3, 16, 0, 0)},
                {{QStringLiteral("p-3"), QStringLiteral("Nasi 3"), 9000, 50, 1}});
        // Ties: equal units and revenue, names whose UTF-16 order differs from SQLite's.
        for (const QString& name : {QStringLiteral("😀 seri"), QStringLiteral("Ｚ seri"), QStringLiteral("A seri")}) {
            addSale({.id = QStringLiteral("tie-") + name, .createdAt = localUtc(2024, 3, 15, 12, 0)},
                    {{QStringLiteral("custom:") + name, name, 990, 200}});
        }
    }

    static QDateTime day(int d) { return QDateTime(QDate(2024, 3, d), QTime(0, 0), Qt::LocalTime); }

    test_support::TimeZoneScope _zone{"Asia/Jakarta"};
    ReportingDao _reports;
};

TEST_F(PeriodDetailsTest, GivesTheFiguresOfThePerFigureReports)
{
    fillVariedStore();
    const struct
    {
        QDateTime from, to;
    } windows[] = {{day(15), day(16)}, {day(14), day(17)}, {day(15).addSecs(9 * 3600), day(15).addSecs(10 * 3600)},
                   {day(1), day(2)}};
    for (const auto& w : windows) {
        for (const int limit : {21, 5, 1, 0, -1})
            expectSameFigures(limit, PosDao::isoUtc(w.from), PosDao::isoUtc(w.to));
    }
    // More than 21 best sellers and the ties among them, so the limit cuts.
    const PeriodDetails all = await(_reports.periodDetails(-1, PosDao::isoUtc(day(14)), PosDao::isoUtc(day(17))));
    EXPECT_GT(all.topProducts.size(), 21u);
    EXPECT_GT(all.staff.size(), 4u);
}

TEST_F(PeriodDetailsTest, OrdersTiedBestSellersByTheirNamesAsSqliteDoes)
{
    fillVariedStore();
    const auto top = await(_reports.periodDetails(3, PosDao::isoUtc(day(15)), PosDao::isoUtc(day(16))));
    ASSERT_EQ(top.topProducts.size(), 3u);
    EXPECT_EQ(top.topProducts[0].name, QStringLiteral("A seri"));
    EXPECT_EQ(top.topProducts[1].name, QStringLiteral("Ｚ seri")); // U+FF3A before U+1F600
    EXPECT_EQ(top.topProducts[2].name, QStringLiteral("😀 seri"));
}

// Shares of 4 × 5 ÷ 6, 1 × 6 ÷ 9 and 5 × 7 ÷ 10 leave 1.67 + 5.33 + 3.5 =
// 10.5, which doubles reach in one order of addition and miss by a hair in
// the other. SQLite adds the profit per sale in sale id order (10.5, so 11)
// and a product's lines in creation order (10.499…, so 10).
TEST_F(PeriodDetailsTest, SumsInSqlitesOrderOfAddition)
{
    const struct
    {
        const char* id;
        int minute;
        qint64 costed, other, discount;
    } sales[] = {{"r-a", 3, 5, 1, 4}, {"r-b", 2, 6, 3, 1}, {"r-c", 1, 7, 3, 5}};
    for (const auto& s : sales) {
        addSale({.id = QString::fromLatin1(s.id), .createdAt = localUtc(2024, 3, 15, 12, s.minute), .discount = s.discount},
                {{QStringLiteral("custom:uji"), QStringLiteral("Uji"), s.costed, 1, 1},
                 {QStringLiteral("custom:lain"), QStringLiteral("Lain"), s.other, 1}});
    }
    const QString from = PosDao::isoUtc(day(15));
    const QString to = PosDao::isoUtc(day(16));
    expectSameFigures(21, from, to);
    const PeriodDetails d = await(_reports.periodDetails(21, from, to));
    EXPECT_EQ(d.profit.revenue, 11);
    ASSERT_FALSE(d.topProducts.empty());
    EXPECT_EQ(d.topProducts[0].name, QStringLiteral("Uji"));
    EXPECT_EQ(d.topProducts[0].revenue, 10);
}

TEST_F(PeriodDetailsTest, ANumberStoredAsARealGivesTheStatementsFigures)
{
    fillVariedStore();
    await(_db.run([](Connection& c) {
        c.execute(QStringLiteral("UPDATE sale_items SET quantity = 1.5 WHERE sale_id = 'edge-start'"));
    }));
    expectSameFigures(21, PosDao::isoUtc(day(15)), PosDao::isoUtc(day(16)));
}

// Amounts beyond the integer range: a product of quantity and price goes on
// in doubles as in SQLite; a figure whose sum leaves 64 bits (where the
// statements fail, or cut a double to the largest integer) is unreadable
// alone, and every other figure is the statements'.
TEST_F(PeriodDetailsTest, AmountsBeyondTheIntegerRangeAreUnreadableAlone)
{
    constexpr qint64 huge = std::numeric_limits<qint64>::max() / 2;
    addProduct(QStringLiteral("emas"), QStringLiteral("Emas"), huge, true, huge - 5);
    // Quantity × price overflows: SQLite goes on in doubles.
    addSale({.id = QStringLiteral("a"), .createdAt = localUtc(2024, 3, 15, 9, 0), .discount = 3},
            {{QStringLiteral("emas"), QStringLiteral("Emas"), huge, 1, huge - 5}, {QStringLiteral("custom:x"), QStringLiteral("X"), 10, 1}});
    await(_db.run([](Connection& c) {
        c.execute(QStringLiteral("UPDATE sale_items SET quantity = 3 WHERE sale_id = 'a' AND product_id = 'emas'"));
    }));
    {
        const QString from = PosDao::isoUtc(day(15));
        const QString to = PosDao::isoUtc(day(16));
        const Figures statements = perFigure(21, from, to);
        ASSERT_TRUE(statements.details.has_value()) << statements.failure.toStdString();
        // The revenues of about 1.4e19 that the statements cut to the
        // largest integer.
        PeriodDetails expected = *statements.details;
        EXPECT_EQ(expected.profit.revenue, std::numeric_limits<qint64>::max());
        expected.profit.revenue = std::nullopt;
        ASSERT_EQ(expected.topProducts.size(), 2u);
        expected.topProducts[0].revenue = std::nullopt;
        ASSERT_EQ(expected.categories.size(), 1u);
        expected.categories[0].revenue = std::nullopt;
        const Figures actual = combined(21, from, to);
        ASSERT_TRUE(actual.details.has_value()) << actual.failure.toStdString();
        EXPECT_EQ(actual.details->profit.profit, 12);
        EXPECT_EQ(describe(actual.details->topProducts), describe(expected.topProducts));
        EXPECT_EQ(*actual.details, expected);
    }
    // Totals and revenues whose sums overflow, where the statements fail.
    addSale({.id = QStringLiteral("b"), .createdAt = localUtc(2024, 3, 16, 9, 0)},
            {{QStringLiteral("custom:y"), QStringLiteral("Y"), huge, 1}});
    addSale({.id = QStringLiteral("c"), .createdAt = localUtc(2024, 3, 16, 10, 0)},
            {{QStringLiteral("custom:y"), QStringLiteral("Y"), huge, 1}, {QStringLiteral("custom:y"), QStringLiteral("Y"), huge, 1}});
    const Figures actual = combined(21, PosDao::isoUtc(day(16)), PosDao::isoUtc(day(17)));
    ASSERT_TRUE(actual.details.has_value()) << actual.failure.toStdString();
    const PeriodDetails& d = *actual.details;
    EXPECT_EQ(d.itemsSold, 3);
    EXPECT_EQ(d.profit, (SalesProfit{0, 0, 0, 3}));
    EXPECT_EQ(d.topProducts, (std::vector<TopProduct>{{QStringLiteral("Y"), 3, std::nullopt, std::nullopt}}));
    EXPECT_EQ(d.categories, (std::vector<CategoryRevenue>{{std::nullopt, 3, std::nullopt}}));
    EXPECT_EQ(d.leakage, (SalesLeakage{0, 0, 0, 0}));
    EXPECT_EQ(d.staff, (std::vector<StaffSales>{{QStringLiteral("Pemilik"), 2, std::nullopt}}));
}

// The window's sales and details in one job equal rangeSales and the
// per-figure reports: hour and day buckets, a window cut inside an hour,
// the window's edges, and an empty window.
TEST_F(PeriodDetailsTest, TheReportGivesTheSalesAndDetailsOfTheStatements)
{
    using std::chrono::hours;
    using std::chrono::minutes;
    fillVariedStore();
    expectSameReport(day(15), hours(1), day(16));
    expectSameReport(day(14), hours(24), day(17));
    expectSameReport(day(15).addSecs(9 * 3600 + 1800), hours(1), day(15).addSecs(13 * 3600));
    expectSameReport(day(15), minutes(90), day(16));
    expectSameReport(day(1), hours(24), day(31));
    expectSameReport(day(1), hours(1), day(2));
}

// A day of 23 hours: the buckets are the statement's, hour by hour and by
// calendar day.
TEST_F(PeriodDetailsTest, TheReportBucketsAShortDayAsTheStatementDoes)
{
    using std::chrono::hours;
    test_support::TimeZoneScope berlin("Europe/Berlin");
    for (int hour = 0; hour < 24; ++hour) {
        addSale({.id = QStringLiteral("berlin-%1").arg(hour), .createdAt = localUtc(2024, 3, 31, hour, 30),
                 .orderType = hour % 2 ? QStringLiteral("takeaway") : QStringLiteral("dine_in")},
                {{QStringLiteral("custom:a"), QStringLiteral("A"), 1000 + hour, 1}});
        addSale({.id = QStringLiteral("berlin-before-%1").arg(hour), .createdAt = localUtc(2024, 3, 30, hour, 10)},
                {{QStringLiteral("custom:a"), QStringLiteral("A"), 500, 2}});
    }
    const QDateTime day30(QDate(2024, 3, 30), QTime(0, 0), Qt::LocalTime);
    const QDateTime day31(QDate(2024, 3, 31), QTime(0, 0), Qt::LocalTime);
    const QDateTime day1(QDate(2024, 4, 1), QTime(0, 0), Qt::LocalTime);
    expectSameReport(day31, hours(1), day1);
    expectSameReport(day30, hours(24), day1);
    EXPECT_EQ(await(_reports.periodReport(day30, hours(24), day1, 21)).sales.bucketCounts, (std::vector<qint64>{24, 24}));
}

// Amounts that are not integers leave the sums to the statement; sales
// without their lines table still give the sales, without details; totals
// whose sum overflows are unreadable alone.
TEST_F(PeriodDetailsTest, TheReportFailsOrFallsBackAsTheStatementsDo)
{
    using std::chrono::hours;
    fillVariedStore();
    await(_db.run([](Connection& c) {
        c.execute(QStringLiteral("UPDATE sales SET total = total + 0.5, tax_minor = 2.25 WHERE id = 'edge-last'"));
    }));
    expectSameReport(day(15), hours(1), day(16));
    expectSameReport(day(14), hours(24), day(17));

    // Totals whose sum overflows: those figures alone are unreadable, in the
    // statement as in the report.
    constexpr qint64 huge = std::numeric_limits<qint64>::max() / 2;
    for (const char* id : {"big-1", "big-2", "big-3"}) {
        addSale({.id = QString::fromLatin1(id), .createdAt = localUtc(2024, 3, 20, 9, 0)},
                {{QStringLiteral("custom:y"), QStringLiteral("Y"), huge, 1}});
    }
    const PeriodReport big = await(_reports.periodReport(day(20), hours(24), day(21), 21));
    EXPECT_EQ(big.sales, statementSales(day(20), hours(24), day(21)));
    EXPECT_EQ(big.sales.count, 3);
    EXPECT_EQ(big.sales.total, std::nullopt);
    EXPECT_EQ(big.sales.cash, std::nullopt);
    EXPECT_EQ(big.sales.tax, 0);
    ASSERT_TRUE(big.details.has_value());
    EXPECT_EQ(big.details->itemsSold, 3);
    EXPECT_EQ(big.details->staff, (std::vector<StaffSales>{{QStringLiteral("Pemilik"), 3, std::nullopt}}));

    await(_db.run([](Connection& c) { c.execute(QStringLiteral("ALTER TABLE sale_items RENAME TO sale_items_away")); }));
    const PeriodReport report = await(_reports.periodReport(day(15), hours(1), day(16), 21));
    EXPECT_EQ(report.sales, statementSales(day(15), hours(1), day(16)));
    EXPECT_GT(report.sales.count, 0);
    EXPECT_FALSE(report.details.has_value());
}

// The report and the window's sales read in parts of a few rows, with a job
// run between the first two, against the same read in one part and the
// statements: a table of stores (many sales at one instant across the
// parts' edges, amounts that are not integers, the lines table gone).
TEST_F(PeriodDetailsTest, AReportReadInPartsGivesTheFiguresOfOneRead)
{
    using std::chrono::hours;
    constexpr int kWhole = std::numeric_limits<int>::max();
    const auto expectSameInParts = [this](const QDateTime& from, std::chrono::microseconds bucket, const QDateTime& to,
                                          bool detailsExpected) {
        SCOPED_TRACE(QStringLiteral("[%1, %2)").arg(PosDao::isoUtc(from), PosDao::isoUtc(to)).toStdString());
        const PeriodReport whole = await(_reports.periodReport(from, bucket, to, 21, kWhole));
        EXPECT_EQ(whole.details.has_value(), detailsExpected);
        const RangeSales wholeSales = await(_reports.rangeSales(from, bucket, to, kWhole));
        EXPECT_EQ(whole.sales, wholeSales);
        for (const int part : {1, 2, 3, 7, 64}) {
            SCOPED_TRACE(part);
            HeldWorker held(*_db.connection());
            auto report = _reports.periodReport(from, bucket, to, 21, part);
            auto sales = _reports.rangeSales(from, bucket, to, part);
            auto between = _db.run([](Connection&) {});
            held.release();
            EXPECT_EQ(await(report), whole);
            EXPECT_EQ(await(sales), wholeSales);
            await(between);
        }
    };

    fillVariedStore();
    // Sales of one instant, more than a part holds, voided or not.
    for (int i = 0; i < 12; ++i) {
        addSale({.id = QStringLiteral("same-%1").arg((i * 7) % 12, 2, 10, QLatin1Char('0')),
                 .createdAt = localUtc(2024, 3, 20, 9, 0),
                 .discount = i % 3 == 0 ? 250 : 0,
                 .staffName = i % 2 ? QStringLiteral("Ani") : QStringLiteral("Budi")},
                {{QStringLiteral("p-%1").arg(i), QStringLiteral("Kopi %1").arg(i), 1000 + i, 1 + i % 3, 600}});
        if (i % 5 == 0)
            addVoid(QStringLiteral("same-%1").arg((i * 7) % 12, 2, 10, QLatin1Char('0')), localUtc(2024, 3, 20, 10, 0));
    }
    expectSameReport(day(15), hours(1), day(16));
    expectSameInParts(day(15), hours(1), day(16), true);
    expectSameInParts(day(14), hours(24), day(21), true);
    expectSameInParts(day(20), hours(1), day(21), true);
    expectSameInParts(day(1), hours(1), day(2), true);

    // Amounts stored as reals: the statements' figures.
    await(_db.run([](Connection& c) {
        c.execute(QStringLiteral("UPDATE sales SET total = total + 0.5 WHERE id = 'edge-last'"));
        c.execute(QStringLiteral("UPDATE sale_items SET quantity = 1.5 WHERE sale_id = 'edge-start'"));
    }));
    expectSameReport(day(15), hours(1), day(16));
    expectSameInParts(day(15), hours(1), day(16), true);

    // Without the lines table: the sales without details.
    await(_db.run([](Connection& c) { c.execute(QStringLiteral("ALTER TABLE sale_items RENAME TO sale_items_away")); }));
    expectSameInParts(day(14), hours(24), day(21), false);
}

// A checkout sent after a report starts runs before the report ends, and
// the report, read again after it, holds the new sale.
TEST_F(PeriodDetailsTest, ACheckoutSentDuringAReportRunsBeforeItsEnd)
{
    using std::chrono::hours;
    fillVariedStore();
    // The clock's now (10:00 in Jakarta, 15 March) lies in the window.
    const PeriodReport before = await(_reports.periodReport(day(15), hours(1), day(16), 21));

    auto order = std::make_shared<std::vector<QString>>();
    auto mutex = std::make_shared<std::mutex>();
    const auto note = [order, mutex](const char* what) {
        std::lock_guard lock(*mutex);
        order->push_back(QString::fromLatin1(what));
    };
    HeldWorker held(*_db.connection());
    auto report = _reports.periodReport(day(15), hours(1), day(16), 21, 5);
    auto sale = _dao.checkout(0, {CartLine(QStringLiteral("custom:kopi"), QStringLiteral("Kopi"), 5000, 2)},
                              QStringLiteral("cash"), 10000, std::nullopt, QStringLiteral("Ani"));
    auto reported = report.then(QtFuture::Launch::Sync, [note](const PeriodReport&) { note("report"); });
    auto sold = sale.then(QtFuture::Launch::Sync, [note](const QString&) { note("checkout"); });
    held.release();
    // Both end on this thread, through its event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.isFinished() && sold.isFinished(); }, 60000));
    EXPECT_EQ(*order, (std::vector<QString>{QStringLiteral("checkout"), QStringLiteral("report")}));

    const PeriodReport after = report.result();
    EXPECT_EQ(after.sales.count, before.sales.count + 1);
    EXPECT_EQ(after.sales.total, *before.sales.total + 10000);
    ASSERT_TRUE(after.details.has_value());
    EXPECT_EQ(after.details->itemsSold, *before.details->itemsSold + 2);
    EXPECT_EQ(after, await(_reports.periodReport(day(15), hours(1), day(16), 21)));
}

} // namespace
