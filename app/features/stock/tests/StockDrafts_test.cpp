/*
 * Checks the parts of the stock pages that work without a database: the two drafts, the day labels
 * of the history and the row model. The incoming draft adds up quantities, while the opname draft
 * keeps one absolute count with the stock it was compared to. The label tests switch the time zone
 * of the whole process and restore it afterwards. The model test counts signals to show that
 * updates are applied row by row.
 */
#include "features/stock/IncomingDraft.h"
#include "features/stock/OpnameDraft.h"
#include "features/stock/StockHistoryDays.h"
#include "features/stock/StockRowsModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace varnoq {
namespace {

// Gives the braced list a type, since EXPECT_EQ cannot deduce one from bare braces.
std::vector<IncomingDraft::Line> lines(std::initializer_list<IncomingDraft::Line> l)
{
    return l;
}

TEST(IncomingDraftTest, LinesKeepTheirOrderAndPricesLiveOnlyWithTheirLine)
{
    IncomingDraft draft;
    draft.setPrice(QStringLiteral("a"), IncomingPrice(5000, std::nullopt)); // no line yet: ignored
    EXPECT_FALSE(draft.priceOf(QStringLiteral("a")));

    draft.add(QStringLiteral("a"));
    draft.add(QStringLiteral("b"));
    draft.add(QStringLiteral("a"));
    // Adding a product again raises its quantity in place: a keeps the first position with 2, b
    // has 1, so 3 units over 2 products.
    EXPECT_EQ(draft.lines(), lines({{"a", 2}, {"b", 1}}));
    EXPECT_EQ(draft.units(), 3);
    EXPECT_EQ(draft.productCount(), 2);

    draft.setPrice(QStringLiteral("a"), IncomingPrice(5000, 3000));
    draft.setQuantity(QStringLiteral("a"), 0); // removes the line and its price
    EXPECT_EQ(draft.lines(), lines({{"b", 1}}));
    draft.add(QStringLiteral("a"));
    EXPECT_EQ(draft.lines(), lines({{"b", 1}, {"a", 1}}));
    EXPECT_FALSE(draft.priceOf(QStringLiteral("a"))) << "a product added again starts without a price";

    // Unlike setPrice, setQuantity creates the line when the product has none.
    draft.setQuantity(QStringLiteral("c"), 9999999);
    EXPECT_EQ(draft.quantityOf(QStringLiteral("c")), 9999999);
    EXPECT_EQ(draft.quantityOf(QStringLiteral("z")), 0);
    draft.clear();
    EXPECT_TRUE(draft.isEmpty());
}

TEST(OpnameDraftTest, CountsStartAtTheStockNeverBelowZeroAndRejoinLast)
{
    OpnameDraft draft;
    draft.startFromStock(QStringLiteral("minus"), -3);
    draft.startFromStock(QStringLiteral("five"), 5);
    draft.startFromStock(QStringLiteral("five"), 9); // already there: unchanged
    EXPECT_EQ(draft.countOf(QStringLiteral("minus")), 0);
    EXPECT_EQ(draft.line(QStringLiteral("minus"))->change(), 3);
    EXPECT_EQ(draft.countOf(QStringLiteral("five")), 5);

    // The last argument is the stock at the moment of counting. A negative count is ignored and
    // the earlier 5 stays.
    draft.setCount(QStringLiteral("five"), -1, 5);
    EXPECT_EQ(draft.countOf(QStringLiteral("five")), 5);
    // A count alone does not create a line; the product has to join through startFromStock first.
    draft.setCount(QStringLiteral("absent"), 4, 0);
    EXPECT_FALSE(draft.contains(QStringLiteral("absent")));

    draft.remove(QStringLiteral("minus"));
    // Removal forgets the old count, so the product joins again at its present stock of 2, behind
    // five.
    draft.startFromStock(QStringLiteral("minus"), 2);
    ASSERT_EQ(draft.lines().size(), 2u);
    EXPECT_EQ(draft.lines().back().productId, QStringLiteral("minus"));
    EXPECT_EQ(draft.lines().back().counted, 2);
}

TEST(OpnameDraftTest, TheChangeIsCountedAgainstTheStockWhenTheCountWasEntered)
{
    OpnameDraft draft;
    draft.startFromStock(QStringLiteral("p"), 5);
    // The change is the count minus the stock passed with it: 7 - 5 = 2. The draft is not told
    // about later sales.
    draft.setCount(QStringLiteral("p"), 7, 5);
    // Two sold after counting: the stock is now 3, the change stays +2.
    EXPECT_EQ(draft.line(QStringLiteral("p"))->change(), 2);
    // Counting again against the new stock books what the shelf shows.
    draft.setCount(QStringLiteral("p"), 5, 3);
    // Both values were replaced, so this is 5 - 3 and not 5 against the first stock of 5.
    EXPECT_EQ(draft.line(QStringLiteral("p"))->change(), 2);
}

// The day labels around midnight and on days of 23 hours.
class DayLabelTest : public ::testing::Test
{
protected:
    // Copies the old value before replacing it, because the pointer from getenv may not outlive a
    // change to the variable. tzset makes the C library read the new zone.
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        _previous = tz ? QByteArray(tz) : QByteArray();
        _had = tz != nullptr;
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void TearDown() override
    {
        // An unset variable and an empty one are different states, so the flag decides between
        // restoring and removing.
        if (_had)
            qputenv("TZ", _previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    std::shared_ptr<const AppLocalizations> strings = lookupAppLocalizations(QStringLiteral("id"));

private:
    QByteArray _previous;
    bool _had = false;
};

TEST_F(DayLabelTest, CalendarDaysDecideTodayAndYesterday)
{
    // Labels go by local calendar day, not elapsed time. In the third case the save at 23:50 on
    // the 14th is only 24 hours and 20 minutes before 00:10 on the 16th, yet it gets a date.
    struct Case {
        const char* now;    // UTC
        const char* stored; // UTC
        const char* label;
    };
    const Case cases[] = {
        // Saved at 23:50 and at 00:05 local, read at 00:10 (CET = UTC+1).
        {"2024-03-15T23:10:00Z", "2024-03-15T23:05:00Z", "Hari ini"},
        {"2024-03-15T23:10:00Z", "2024-03-15T22:50:00Z", "Kemarin"},
        {"2024-03-15T23:10:00Z", "2024-03-14T22:50:00Z", "14 Mar 2024"},
        // 31 March 2024 has 23 hours; at 00:30 on 1 April the moment 24 hours
        // earlier lies on 30 March, yet 31 March is yesterday.
        {"2024-03-31T22:30:00Z", "2024-03-31T10:00:00Z", "Kemarin"},
        {"2024-03-31T22:30:00Z", "2024-03-30T22:00:00Z", "30 Mar 2024"},
        // 27 October 2024 has 25 hours; at 23:30 that day the moment 24 hours
        // earlier still lies on the 27th, yet the 26th is yesterday.
        {"2024-10-27T22:30:00Z", "2024-10-26T12:00:00Z", "Kemarin"},
        {"2024-10-27T22:30:00Z", "2024-10-25T12:00:00Z", "25 Okt 2024"},
    };
    for (const Case& c : cases) {
        // The current time is passed in, so the result does not depend on when the test runs.
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(c.now), Qt::ISODate);
        EXPECT_EQ(stockHistoryDayLabel(*strings, QString::fromLatin1(c.stored), now), QString::fromUtf8(c.label))
            << c.now << " " << c.stored;
    }
}

TEST(StockRowsModelTest, ChangesRowsInPlaceAndInsertsOnlyWhatIsNew)
{
    StockRowsModel model({"key", "value"});
    const auto row = [](const char* key, int value) {
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)}, {QStringLiteral("value"), value}};
    };
    model.setRows({row("a", 1), row("b", 1)});
    // The spies start after the first fill, so they count only the later updates.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // Row a is equal and stays silent, b changes its value and c is new: one change and one
    // insert.
    model.setRows({row("a", 1), row("b", 2), row("c", 1)});
    EXPECT_EQ(inserts.size(), 1);
    EXPECT_EQ(changes.size(), 1);
    model.setRows({row("a", 1), row("c", 1)});
    EXPECT_EQ(removes.size(), 1);
    // A reset would make attached views lose their selection and scroll position.
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.row(1).value(QStringLiteral("key")).toString(), QStringLiteral("c"));
}

} // namespace
} // namespace varnoq
