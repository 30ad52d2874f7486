// The product detail's summary, footers and actions; the menu sales chart;
// the history lists.

#include "CatalogFixture.h"

#include "core/MoneyFormat.h"
#include "data/db/engine/Connection.h"
#include "features/catalog/MenuSalesChart.h"
#include "features/catalog/ProductDetailController.h"
#include "features/catalog/ProductHistoryController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace varnoq::testing {
namespace {

class ProductDetailTest : public CatalogStore
{
protected:
    // Builds the controller and feeds it from a live product query, as the product list would. The
    // query is held in a fixture member, so a second call replaces the query that fed the first
    // controller; finish with one detail before opening the next.
    std::unique_ptr<ProductDetailController> detail(const QString& id, bool fnb)
    {
        auto d = std::make_unique<ProductDetailController>(_dao, ReportingDao(_db), &host, strings, _clock, id);
        d->setFnb(fnb);
        products = _dao.watchProductsWithStock();
        auto* raw = d.get();
        // The list is copied into a shared constant vector, so the controller can keep it after
        // the callback returns.
        products->subscribe(raw, [raw](const std::vector<StockedProduct>& list) {
            raw->setProducts(std::make_shared<const std::vector<StockedProduct>>(list));
        });
        (void)QTest::qWaitFor([raw] { return raw->found(); }, 30000);
        // Reached when the product is found or after 30 seconds, so a product that never arrives
        // shows up as a failed expectation in the test.
        return d;
    }
    // A sale stored before the amount bound (or pulled from a faulty peer):
    // 5e18 units of "m1" at no price, written straight to the file.
    void insertUnitsPast64Bits(const QString& id, const QDateTime& utc)
    {
        // Formatted before the lambda is built and captured by value, since the lambda is handed
        // to the database and does not run here.
        const QString at = PosDao::isoUtc(utc);
        // One row of 5e18 still fits a signed 64-bit integer, whose maximum is about 9.22e18. Two
        // rows add up to 1e19 and do not, so callers insert two.
        awaitUi(_db.run([id, at](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO sales (id, created_at, total, method, paid, staff_name)"
                                     " VALUES (?, ?, 0, 'cash', 0, 'A')"),
                      {id, at});
            c.execute(QStringLiteral("INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity)"
                                     " VALUES (?, 0, 'm1', 'Es Teh', 0, 5000000000000000000)"),
                      {id});
        }));
    }
    std::unique_ptr<LiveQuery<std::vector<StockedProduct>>> products;
};

TEST_F(ProductDetailTest, StatePillByStockAndThreshold)
{
    addProduct("p1", "Gula", 5000, std::nullopt, true, true);
    addProduct("p2", "Jasa", 5000, std::nullopt, true, false);
    auto d = detail("p1", false);
    // No stock has been booked yet, so a tracked product starts at zero and reads as sold out.
    EXPECT_EQ(d->summary().value("pillLabel").toString(), QStringLiteral("Habis"));
    awaitUi(_dao.adjustStock("p1", 5, "opening", QString()));
    (void)QTest::qWaitFor([&] { return d->summary().value("stockText").toString() == "5"; }, 30000);
    EXPECT_EQ(d->summary().value("pillLabel").toString(), QStringLiteral("Menipis")); // threshold 5 while loading
    // The adjustment is a difference, not a new total: 5 + 1 gives 6, one above the threshold of
    // 5, and the pill disappears. At exactly 5 it still showed.
    awaitUi(_dao.adjustStock("p1", 1, "adjustment", QString()));
    (void)QTest::qWaitFor([&] { return d->summary().value("stockText").toString() == "6"; }, 30000);
    EXPECT_FALSE(d->summary().contains("pillLabel"));
    EXPECT_EQ(d->summary().value("primary").toMap().value("action").toString(), QStringLiteral("adjust"));

    auto untracked = detail("p2", false);
    EXPECT_FALSE(untracked->summary().contains("pillLabel"));
    // A product without stock tracking has nothing to adjust, so its main button edits it and
    // there is no second button.
    EXPECT_EQ(untracked->summary().value("primary").toMap().value("action").toString(), QStringLiteral("edit"));
    EXPECT_FALSE(untracked->summary().value("secondary").toBool());
    const QVariantList lines = untracked->summary().value("lines").toList();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().toMap().value("value").toString(), QStringLiteral("Stok tidak dihitung"));
}

TEST_F(ProductDetailTest, ArchivingAsksAndBothDirectionsNeedTheCatalogPermission)
{
    addProduct("p1", "Teh", 3000);
    auto d = detail("p1", false);
    QSignalSpy ask(d.get(), &ProductDetailController::confirmDeactivate);
    // Switching off only emits the question; the row stays active until deactivateConfirmed runs.
    // Switching on again writes directly.
    awaitUi(d->toggleActive(false));
    EXPECT_EQ(ask.count(), 1);
    EXPECT_EQ(scalar("SELECT active AS n FROM products"), 1);
    awaitUi(d->deactivateConfirmed());
    EXPECT_EQ(scalar("SELECT active AS n FROM products"), 0);
    awaitUi(d->toggleActive(true));
    EXPECT_EQ(scalar("SELECT active AS n FROM products"), 1);
    // Three calls led to two writes, and the permission was asked twice, once for each direction.
    // The sync count matches the writes too.
    EXPECT_EQ(host.asked, QList<CashierPermission>({CashierPermission::catalog, CashierPermission::catalog}));
    EXPECT_EQ(host.syncs, 2);
}

TEST_F(ProductDetailTest, OneSaleOfThreeInThirtyDaysIsAFullBarAndAVoidedSaleDoesNotCount)
{
    setProfile("fnb", 0, true);
    addProduct("m1", "Es Teh", 5000);
    awaitUi(_dao.checkout(0, {CartLine("m1", "Es Teh", 5000, 3)}, "cash", 15000, std::nullopt, "Pemilik"));
    // If the voided sale were counted, the subtitle would read 10 instead of 3.
    const QString voided = awaitUi(_dao.checkout(0, {CartLine("m1", "Es Teh", 5000, 7)}, "cash", 35000, std::nullopt, "Pemilik"));
    awaitUi(_dao.voidSale(voided, "salah"));
    auto d = detail("m1", true);
    d->setSalesRangeIndex(int(SalesRange::last30));
    (void)QTest::qWaitFor([&] { return !d->salesWaiting(); }, 30000);
    const QVariantList bars = d->salesBars();
    // One bar per day of the range, including days without sales.
    ASSERT_EQ(bars.size(), 30);
    int full = 0;
    for (const QVariant& bar : bars) {
        const QVariantMap b = bar.toMap();
        if (b.value("positive").toBool()) {
            ++full;
            // Bars are scaled to the tallest one, so a single day with 3 units reaches the full
            // 56.
            EXPECT_DOUBLE_EQ(b.value("height").toDouble(), 56.0);
            EXPECT_EQ(b.value("quantity").toString(), QStringLiteral("3"));
        } else {
            // Empty days keep a height of 2, so the column stays visible as a stub.
            EXPECT_DOUBLE_EQ(b.value("height").toDouble(), 2.0);
        }
    }
    EXPECT_EQ(full, 1);
    EXPECT_TRUE(d->salesSubtitle().startsWith(QStringLiteral("3 terjual · ")));
}

// Sales stored before the amount bound (or pulled from a faulty peer) can
// carry a product's units past 64 bits over the range: that figure alone
// reads "Tidak terbaca", the revenue beside it stays.
TEST_F(ProductDetailTest, SalesPast64BitsShowTheirUnitsAsUnreadable)
{
    setProfile("fnb", 0, true);
    addProduct("m1", "Es Teh", 0);
    // The two sales lie on different days, so each daily figure still fits and only the sum over
    // the range passes the limit.
    for (int day = 1; day <= 2; ++day)
        insertUnitsPast64Bits(QStringLiteral("old%1").arg(day), _clock->now().addDays(-day));
    auto d = detail("m1", true);
    d->setSalesRangeIndex(int(SalesRange::last30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->salesWaiting(); }, 30000));
    // The price is 0, so revenue adds up to 0 and can still be shown next to the unreadable units.
    EXPECT_EQ(d->salesSubtitle(), QStringLiteral("Tidak terbaca · ") + money(0));
}

// The same within one bar: that bar's units read "Tidak terbaca" and stand
// at full height; the chart and the rest of the detail stand.
TEST_F(ProductDetailTest, ABarPast64BitsShowsItsUnitsAsUnreadable)
{
    setProfile("fnb", 0, true);
    addProduct("m1", "Es Teh", 0);
    // Both sales fall on the same day, one minute apart, so here the bar's own sum overflows as
    // well as the total.
    for (int i = 1; i <= 2; ++i)
        insertUnitsPast64Bits(QStringLiteral("old%1").arg(i), _clock->now().addDays(-1).addSecs(60 * i));
    auto d = detail("m1", true);
    d->setSalesRangeIndex(int(SalesRange::last30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->salesWaiting(); }, 30000));
    EXPECT_EQ(d->salesSubtitle(), QStringLiteral("Tidak terbaca · ") + money(0));
    int unreadable = 0;
    for (const QVariant& bar : d->salesBars()) {
        if (bar.toMap().value("quantity").toString() == QStringLiteral("Tidak terbaca")) {
            ++unreadable;
            // There is no usable number to scale by, so the bar takes the maximum height and
            // cannot be mistaken for an empty day.
            EXPECT_DOUBLE_EQ(bar.toMap().value("height").toDouble(), MenuSalesChart::maxBar);
        }
    }
    // The other days must stay readable: one overflow may not spread to its neighbours.
    EXPECT_EQ(unreadable, 1);
}

TEST(MenuSalesChartTest, LabelsEveryNthColumn)
{
    std::vector<ProductSalesBucket> hours;
    // Sales exist at 9 o'clock alone. With a step of 4 the labelled columns are 0, 4, 8, 12, 16
    // and 20, so the busy hour gets no label: labels depend on position and not on sales.
    for (int h = 0; h < 24; ++h)
        hours.push_back({QDateTime(QDate(2024, 3, 7), QTime(h, 0)), h == 9 ? 2 : 0, h == 9 ? 10000 : 0});
    QStringList labels;
    for (const auto& bar : MenuSalesChart::bars(hours, true, 4, QStringLiteral("Tidak terbaca")))
        if (!bar.label.isEmpty())
            labels << bar.label;
    EXPECT_EQ(labels, QStringList({"00:00", "04:00", "08:00", "12:00", "16:00", "20:00"}));
    // With the hourly flag off, the label is day and month without leading zeros, and a step of 1
    // labels the sole column.
    const auto days = MenuSalesChart::bars({{QDateTime(QDate(2024, 3, 7), QTime(0, 0)), 1, 100}}, false, 1, QStringLiteral("Tidak terbaca"));
    EXPECT_EQ(days[0].label, QStringLiteral("7/3"));
}

// Adds nothing to CatalogStore; it gives these tests their own suite name.
class ProductHistoryTest : public CatalogStore
{
};

TEST_F(ProductHistoryTest, FiveEntriesShowNoViewAllAndSixDo)
{
    addProduct("p1", "Gula", 5000, std::nullopt, true, true);
    for (int i = 0; i < 5; ++i) {
        // Advancing a minute per entry gives the movements distinct times, so the newest-first
        // order checked below is unambiguous.
        _clock->advance(std::chrono::minutes(1));
        if (i == 2) { // a movement of 0, as a stock count that found no change would leave
            const QString at = PosDao::isoUtc(_clock->now());
            // Written straight to the table to produce a row with quantity 0 without going through
            // adjustStock.
            _db.run([at](Connection& c) {
                   c.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced)"
                                            " VALUES ('zero', 'p1', 0, 'opname', ?, 0)"),
                             {at});
               })
                .waitForFinished();
            continue;
        }
        // The quantities run -2, -1, then the zero row, then +1 and +2.
        awaitUi(_dao.adjustStock("p1", i - 2, i == 0 ? "odd_reason" : "adjustment", QString()));
    }
    ProductHistoryController section(_dao, strings, "p1", true, ProductHistoryController::sectionLimit);
    (void)QTest::qWaitFor([&] { return !section.loading(); }, 30000);
    EXPECT_EQ(section.entries().size(), 5);
    EXPECT_FALSE(section.hasMore());
    const QVariantMap oldest = section.entries().last().toMap();
    // An unknown reason is shown as its raw text with a general icon, so the entry is not lost.
    EXPECT_EQ(oldest.value("title").toString(), QStringLiteral("odd_reason"));
    EXPECT_EQ(oldest.value("icon").toString(), QStringLiteral("sliders-horizontal"));
    EXPECT_EQ(oldest.value("quantity").toString(), QStringLiteral("-2"));
    // The zero movement sits in the middle of the five, and zero is given a plus sign.
    EXPECT_EQ(section.entries()[2].toMap().value("quantity").toString(), QStringLiteral("+0"));

    _clock->advance(std::chrono::minutes(1));
    awaitUi(_dao.adjustStock("p1", 4, "damaged", QString()));
    (void)QTest::qWaitFor([&] { return section.total() == 6; }, 30000);
    // The sixth movement raises the total, but the section still lists five and offers the rest
    // through hasMore.
    EXPECT_EQ(section.entries().size(), 5);
    EXPECT_TRUE(section.hasMore());
}

TEST_F(ProductHistoryTest, UntrackedShowsPricesAndAFirstCostHasADash)
{
    addProduct("p1", "Jasa", 5000);
    ProductDraft draft;
    draft.id = "p1";
    draft.name = "Jasa";
    draft.price = 5000;
    draft.costPrice = 2000;
    draft.changedByName = "Ani";
    awaitUi(_dao.saveProduct(draft));
    ProductHistoryController pane(_dao, strings, "p1", false, -1);
    (void)QTest::qWaitFor([&] { return !pane.loading(); }, 30000);
    EXPECT_EQ(pane.title(), QStringLiteral("Riwayat harga"));
    ASSERT_EQ(pane.entries().size(), 1);
    const QVariantList lines = pane.entries()[0].toMap().value("lines").toList();
    // The price is saved unchanged at 5000, so the entry has a line for the cost and none for the
    // price.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].toMap().value("label").toString(), QStringLiteral("Harga modal"));
    // No cost was stored before, so the old side of the arrow is a dash and not 0.
    EXPECT_TRUE(lines[0].toMap().value("value").toString().startsWith(QStringLiteral("— → ")));
}

TEST_F(ProductHistoryTest, AFailedQuerySaysSoInsteadOfLookingEmpty)
{
    addProduct("p1", "Jasa", 5000);
    // Renaming the table makes the history query fail. It has to finish before the controller is
    // built, so that the first load already meets the error.
    _db.run([](Connection& c) { c.execute(QStringLiteral("ALTER TABLE price_changes RENAME TO price_changes_gone"), {}); })
        .waitForFinished();
    ProductHistoryController pane(_dao, strings, "p1", false, -1);
    (void)QTest::qWaitFor([&] { return !pane.loading(); }, 30000);
    // Loading must end on failure too, otherwise the wait above would run out and the pane would
    // stay busy.
    EXPECT_EQ(pane.errorText(), QStringLiteral("Terjadi kesalahan. Coba lagi."));
    EXPECT_TRUE(pane.entries().isEmpty());
}

} // namespace
} // namespace varnoq::testing
