/*
 * Checks how whole numbers of minor units become currency text and back, for one currency without
 * decimals and one with two. Some tests call a MoneyFormat object directly, while free functions
 * such as money and parseMoneyLoose follow a shared active format. Those calls expect rupiah, so a
 * test that switches the active format has to put rupiah back. Percentage rates, suggested cash
 * amounts and filters for typed text are covered as well.
 */
#include "core/MoneyFormat.h"

#include <gtest/gtest.h>

#include <limits>

using namespace varnoq;

namespace {

// Both formats use the Indonesian locale, so "." groups digits and "," marks decimals in each.
// They differ only in currency, which isolates the effect of the number of decimals.
const MoneyFormat rupiah(QStringLiteral("IDR"), QStringLiteral("id_ID"));
const MoneyFormat dollars(QStringLiteral("USD"), QStringLiteral("id_ID"));

// Makes a two-decimal format active for one test and restores rupiah after.
class ActiveFormatScope {
public:
    explicit ActiveFormatScope(const MoneyFormat& format) { MoneyFormat::setActive(format); }
    // A destructor also runs when an ASSERT leaves the test early, so the switched format cannot
    // leak into later tests.
    ~ActiveFormatScope() { MoneyFormat::setActive(rupiah); }
};

TEST(MoneyFormatTest, MinorUnitsOfCurrencyCodes)
{
    EXPECT_EQ(minorUnitsOf(u"idr"), 0);
    EXPECT_EQ(minorUnitsOf(u"IDR"), 0);
    EXPECT_EQ(minorUnitsOf(u"JPY"), 0);
    EXPECT_EQ(minorUnitsOf(u"XPF"), 0);
    EXPECT_EQ(minorUnitsOf(u"USD"), 2);
    EXPECT_EQ(minorUnitsOf(u""), 2);
}

TEST(MoneyFormatTest, RupiahTexts)
{
    // The smallest qint64 has no positive counterpart in the type, so its digits cannot be
    // obtained by simply negating the amount.
    const struct {
        qint64 amount;
        const char16_t* text;
    } cases[] = {
        {0, u"Rp0"},
        {23500, u"Rp23.500"},
        {-5000, u"-Rp5.000"},
        {999, u"Rp999"},
        {1000, u"Rp1.000"},
        {1234567, u"Rp1.234.567"},
        {std::numeric_limits<qint64>::min(), u"-Rp9.223.372.036.854.775.808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(money(c.amount), QString::fromUtf16(c.text)) << c.amount;
    EXPECT_EQ(rupiah.symbol(), u"Rp");
    EXPECT_EQ(rupiah.label(), u"IDR \u00b7 Rp");
    EXPECT_EQ(rupiah.scale(), 1);
}

TEST(MoneyFormatTest, TwoDecimalTexts)
{
    EXPECT_EQ(dollars.scale(), 100);
    // The symbol is taken from the format itself, so these lines fix only the digits, the
    // separators and the minus sign in front of the symbol.
    EXPECT_EQ(dollars.format(123456), dollars.symbol() + QStringLiteral("1.234,56"));
    EXPECT_EQ(dollars.format(-5), QStringLiteral("-") + dollars.symbol() + QStringLiteral("0,05"));
    // Text for editing has no symbol and no grouping, and uses "." for decimals where format()
    // uses ",": 1250 gives 12.50.
    EXPECT_EQ(dollars.editText(1250), u"12.50");
    EXPECT_EQ(dollars.editText(-5), u"-0.05");
    EXPECT_EQ(rupiah.editText(23500), u"23500");
    EXPECT_EQ(rupiah.editText(-23500), u"-23500");
}

TEST(MoneyFormatTest, ParseRupiah)
{
    EXPECT_EQ(parseMoney(u"Rp 1.234.567"), 1234567);
    // parseMoney drops the sign, whereas parseMoneyLoose keeps it and reads "-5.000" as -5000.
    EXPECT_EQ(parseMoney(u"-500"), 500);
    EXPECT_EQ(parseMoney(u"0"), 0);
    EXPECT_EQ(parseMoney(u"9223372036854775807"), std::numeric_limits<qint64>::max());
    // One above the largest qint64 must give no value instead of wrapping to a negative amount.
    EXPECT_EQ(parseMoney(u"9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseMoney(u"abc"), std::nullopt);
    EXPECT_EQ(parseMoney(u""), std::nullopt);
    // Only ASCII digits count.
    EXPECT_EQ(parseMoney(u"\u0661\u0662"), std::nullopt);
}

TEST(MoneyFormatTest, FormatAndParseRoundTrip)
{
    // The largest amount has 19 digits, more than a double can hold exactly, so a detour through
    // floating point in either direction would fail here.
    for (qint64 amount : {qint64(0), qint64(1), qint64(999), qint64(23500), qint64(1234567),
             std::numeric_limits<qint64>::max()}) {
        EXPECT_EQ(rupiah.parse(rupiah.format(amount)), amount);
        // Only rupiah's edit text is read back. For dollars it has a "." before the decimals, the
        // same sign that groups digits in the formatted texts.
        EXPECT_EQ(rupiah.parse(rupiah.editText(amount)), amount);
        EXPECT_EQ(rupiah.parseLoose(rupiah.format(amount)), amount);
        EXPECT_EQ(rupiah.parseLoose(rupiah.format(-amount)), -amount);
        EXPECT_EQ(dollars.parse(dollars.format(amount)), amount);
        EXPECT_EQ(dollars.parseLoose(dollars.format(amount)), amount);
    }
}

TEST(MoneyFormatTest, ParseTwoDecimals)
{
    EXPECT_EQ(dollars.parse(u"12,50"), 1250);
    EXPECT_EQ(dollars.parse(u"1.234,5"), 123450);
    EXPECT_EQ(dollars.parse(u"12"), 1200);
    EXPECT_EQ(dollars.parse(u",5"), 50);
    // Rounded half away from zero, exactly.
    EXPECT_EQ(dollars.parse(u"0,005"), 1);
    // 12,345 is 1234.5 minor units and rounds to 1235. The next case is 1234.4999 and must stay at
    // 1234, so rounding digit by digit from the right would give a wrong result.
    EXPECT_EQ(dollars.parse(u"12,345"), 1235);
    EXPECT_EQ(dollars.parse(u"12,344999"), 1234);
    EXPECT_EQ(dollars.parse(u"1,2,3"), std::nullopt);
    EXPECT_EQ(dollars.parse(u","), std::nullopt);
    EXPECT_EQ(dollars.parse(u"abc"), std::nullopt);
    EXPECT_EQ(dollars.parse(u"99999999999999999999"), std::nullopt);
}

TEST(MoneyFormatTest, ParseLooseRupiah)
{
    // Without decimals every separator is skipped and the remaining digits are joined: "12,5"
    // becomes 125 and "1,000.00" becomes 100000. A minus sign counts even in front of the symbol.
    const struct {
        const char16_t* text;
        std::optional<qint64> amount;
    } cases[] = {
        {u"Rp 12.500", 12500},
        {u"-5.000", -5000},
        {u"  -Rp 5.000  ", -5000},
        {u"12,5", 125},
        {u"1,000.00", 100000},
        {u"abc", std::nullopt},
        {u"Rp", std::nullopt},
        {u"   ", std::nullopt},
        {u"", std::nullopt},
        {u"99.999.999.999.999.999.999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseMoneyLoose(QString::fromUtf16(c.text)), c.amount) << QString::fromUtf16(c.text).toStdString();
}

TEST(MoneyFormatTest, ParseLooseTwoDecimals)
{
    // parseMoneyLoose takes no format argument, so dollars must be active before the loop runs.
    ActiveFormatScope scope(dollars);
    // Either sign can mark the decimals here. In "1,234.56" the two digits after the dot are
    // cents, while in "1.234" the three digits after it are a group, giving 1234 whole units or
    // 123400. Unlike parse, which reads ",5" as 50, the loose form wants a digit before the
    // decimal mark.
    const struct {
        const char16_t* text;
        std::optional<qint64> amount;
    } cases[] = {
        {u"1.234,5", 123450},
        {u"1,234.56", 123456},
        {u"1.234", 123400},
        {u"12", 1200},
        {u"-3,05", -305},
        {u",50", std::nullopt},
        {u"abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseMoneyLoose(QString::fromUtf16(c.text)), c.amount) << QString::fromUtf16(c.text).toStdString();
}

TEST(MoneyFormatTest, RateTextAndParse)
{
    // Rates are in basis points, so 100 is one percent. The text leaves out trailing zeros, as in
    // 1150 becoming "11,5", and groups large values.
    const struct {
        qint64 bp;
        const char16_t* text;
    } texts[] = {{1100, u"11"}, {1150, u"11,5"}, {1125, u"11,25"}, {0, u"0"}, {5, u"0,05"}, {-50, u"-0,5"},
        {1000000, u"10.000"}};
    for (const auto& c : texts) {
        EXPECT_EQ(rupiah.rateText(c.bp), QString::fromUtf16(c.text)) << c.bp;
        // parseRate ignores the minus sign, so -50 is written as "-0,5" but comes back as 50.
        EXPECT_EQ(rupiah.parseRate(rupiah.rateText(c.bp)), c.bp < 0 ? -c.bp : c.bp) << c.bp;
    }
    EXPECT_EQ(rupiah.parseRate(u"11"), 1100);
    EXPECT_EQ(rupiah.parseRate(u"11,5"), 1150);
    EXPECT_EQ(rupiah.parseRate(u"11.5"), 11500); // "." groups digits in Indonesian
    // 11,125 percent is 1112.5 basis points, and the half rounds up to 1113.
    EXPECT_EQ(rupiah.parseRate(u"11,125"), 1113);
    EXPECT_EQ(rupiah.parseRate(u"11 %"), 1100);
    EXPECT_EQ(rupiah.parseRate(u""), std::nullopt);
    EXPECT_EQ(rupiah.parseRate(u"1,1,1"), std::nullopt);
}

TEST(MoneyFormatTest, CashSuggestions)
{
    using List = QList<qint64>;
    // The exact amount comes first, then the amount rounded up to multiples of 1000, 10000, 50000
    // and 100000: 23500 gives 24000, 30000, 50000 and 100000. Equal results appear once, so 50000
    // leaves just itself and 100000.
    EXPECT_EQ(rupiah.cashSuggestions(23500), (List{23500, 24000, 30000, 50000, 100000}));
    EXPECT_EQ(rupiah.cashSuggestions(50000), (List{50000, 100000}));
    EXPECT_EQ(rupiah.cashSuggestions(100000), (List{100000}));
    EXPECT_EQ(rupiah.cashSuggestions(150000), (List{150000, 200000}));
    EXPECT_EQ(rupiah.cashSuggestions(1), (List{1, 1000, 10000, 50000, 100000}));
    EXPECT_EQ(rupiah.cashSuggestions(0), List{});
    EXPECT_EQ(rupiah.cashSuggestions(-100), List{});
    // With two decimals the steps are 100, 1000, 5000 and 10000 minor units, so 12.50 is rounded
    // up to 13, 20, 50 and 100 whole units.
    EXPECT_EQ(dollars.cashSuggestions(1250), (List{1250, 1300, 2000, 5000, 10000}));
    // Near the top of the range only the amounts that fit are offered.
    const qint64 top = std::numeric_limits<qint64>::max();
    EXPECT_EQ(rupiah.cashSuggestions(top), List{top});
}

TEST(MoneyFormatTest, AmountFormattersDropWhatAnAmountCannotHold)
{
    const auto rupiahFilters = rupiah.amountFormatters();
    // front() on an empty list is undefined, so the size is asserted first.
    ASSERT_EQ(rupiahFilters.size(), 1u);
    EXPECT_EQ(rupiahFilters.front()(u"Rp 12.5a0"), u"1250");
    const auto dollarFilters = dollars.amountFormatters();
    ASSERT_EQ(dollarFilters.size(), 1u);
    // The filter works character by character and keeps digits, dots and commas. It does not check
    // that the result is a well-formed number, which is left to parsing.
    EXPECT_EQ(dollarFilters.front()(u"$1.2,5x"), u"1.2,5");
}

TEST(MoneyFormatTest, IndonesianFormattingLocale)
{
    EXPECT_EQ(intlLocaleOf(), u"id_ID");
    // "in" is the former language code for Indonesian and must lead to the same locale. Indonesian
    // results use an underscore, while the English one below has a hyphen.
    EXPECT_EQ(intlLocaleOf(QLocale(QStringLiteral("in"))), u"id_ID");
    EXPECT_EQ(intlLocaleOf(QLocale(QLocale::English, QLocale::UnitedStates)), u"en-US");
    EXPECT_EQ(MoneyFormat::active().currencyCode(), u"IDR");
}

} // namespace
