/*
 * Pins the receipt text down to the exact character, from whole receipts to the helpers that lay
 * out a single line. The fixture supplies a fixed shop, two items and a sale in Indonesian and
 * Jakarta time; tests vary a few fields, build the text and compare it split into lines. Many
 * checks use line positions, so adding or removing a line in the receipt head shifts the indexes
 * in several tests. The layout helpers are private and are reached through a probe class.
 */
#include "core/receipt/ReceiptText.h"

#include "core/tests/TimeZoneScope.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace varnoq {

// ReceiptText names this class as a friend, so it must keep this name and stay directly in
// namespace varnoq; inside the anonymous namespace below it would be a different class without
// access.
class ReceiptTextProbe {
public:
    static QString printable(const QString& text) { return ReceiptText::_printable(text); }
    static QStringList wrap(const QString& text, int width) { return ReceiptText::_wrap(text, width); }
    static QStringList leftRight(const QString& left, const QString& right, int width)
    {
        return ReceiptText::_leftRight(left, right, width);
    }
    static QString center(const QString& text, int width) { return ReceiptText::_center(text, width); }
};

namespace {

    using Lines = std::vector<std::string>;

    class ReceiptTextTest : public testing::Test {
    protected:
        // The sale is stored as 07:07 UTC and Jakarta is seven hours ahead, so the receipts show
        // 14:07 whatever zone the test machine uses.
        test_support::TimeZoneScope _zone { "Asia/Jakarta" };
        std::shared_ptr<const AppLocalizations> _strings = lookupAppLocalizations(QStringLiteral("id"));

        StoreProfileRow profile() const
        {
            // The accented name makes every full receipt also exercise the reduction to ASCII: it
            // must come out as "KAFE NANDU", in capitals.
            StoreProfileRow p;
            p.id = 1;
            p.name = QStringLiteral("Kaf\u00E9 \u00D1andu");
            p.address = QStringLiteral("Jl. Melati No. 5, Bandung");
            p.phone = QStringLiteral("0812-3456-7890");
            p.footer = QStringLiteral("Terima kasih sudah mampir!");
            p.currency = QStringLiteral("IDR");
            return p;
        }

        static SaleItemRow item(const QString& name, qint64 price, qint64 quantity)
        {
            // `price` is for one unit; the receipt multiplies it by `quantity`. Fields not set
            // here keep the row's defaults.
            SaleItemRow row;
            row.name = name;
            row.price = price;
            row.quantity = quantity;
            return row;
        }

        QList<SaleItemRow> items() const
        {
            // 2 x 5,000 + 1 x 25,000 gives the subtotal of 35,000 that the sale amounts below are
            // based on.
            return { item(QStringLiteral("Es Teh Manis"), 5000, 2),
                item(QStringLiteral("Nasi Goreng Spesial Kaf\u00E9"), 25000, 1) };
        }

        // A dine-in cash sale at table 4 with queue number A-007: 35,000 of
        // goods, 2,000 discount, 11 % tax added on top.
        SaleRow taxAddedSale() const
        {
            // The amounts must agree with items(): 35,000 - 2,000 = 33,000, 11 % of that is 3,630,
            // and together they make 36,630. Paying 50,000 leaves 13,370 in change. The rate is in
            // hundredths of a percent, so 1100 prints as 11%. Of the id, the receipt shows the
            // first eight characters in capitals.
            SaleRow sale;
            sale.id = QStringLiteral("3f2a9c1e-7b4d-4e2a-9f00-1c2d3e4f5a6b");
            sale.createdAt = QStringLiteral("2024-02-05T07:07:00.000Z");
            sale.total = 36630;
            sale.discount = 2000;
            sale.method = QStringLiteral("cash");
            sale.paid = 50000;
            sale.queueNo = 7;
            sale.queueCode = QStringLiteral("A");
            sale.orderType = QStringLiteral("dine_in");
            sale.tableLabel = QStringLiteral("4");
            sale.taxRateBp = 1100;
            sale.taxInclusive = false;
            sale.taxMinor = 3630;
            sale.staffName = QStringLiteral("Sari");
            return sale;
        }

        // The same sale with the tax included in the prices.
        SaleRow taxIncludedSale() const
        {
            // The total stays at 35,000 - 2,000 = 33,000, and the tax is the part contained in it:
            // 33,000 x 11 / 111 = 3,270 after rounding.
            return taxAddedSale().withTotal(33000).withTaxInclusive(true).withTaxMinor(3270);
        }

        // Builds a receipt and returns it line by line. Leaving out `lines` or `shop` selects the
        // fixture's own; an empty list is different and means a sale without items.
        Lines receipt(int columns, const SaleRow& sale, bool voided = false,
            std::optional<QList<SaleItemRow>> lines = std::nullopt,
            std::optional<StoreProfileRow> shop = std::nullopt) const
        {
            const QString text = buildReceiptText(
                columns, lines.value_or(items()), *_strings, shop.value_or(profile()), sale, voided);
            Lines out;
            // Empty parts are kept by split(), so blank lines appear as "" in the result and a
            // stray line break at the end would show up as an extra entry.
            for (const QString& line : text.split(u'\n'))
                out.push_back(line.toStdString());
            return out;
        }
    };

} // namespace

TEST_F(ReceiptTextTest, CashSaleWithTaxAdded)
{
    // The order type and table together take 36 characters, so at 32 columns they wrap before
    // "Meja" and the separator dot stays at the end of the first line. Centred lines have padding
    // on the left only: "A-007" gets (32 - 5) / 2 = 13 spaces.
    EXPECT_EQ(receipt(32, taxAddedSale()),
        (Lines {
            "             A-007",
            "",
            "           KAFE NANDU",
            "   Jl. Melati No. 5, Bandung",
            "         0812-3456-7890",
            "--------------------------------",
            "05 Feb 2024 14:07",
            "No. 3F2A9C1E",
            "Kasir: Sari",
            "Tipe pesanan: Makan di sini .",
            "Meja 4",
            "--------------------------------",
            "Es Teh Manis",
            "2 x Rp5.000             Rp10.000",
            "Nasi Goreng Spesial Kafe",
            "1 x Rp25.000            Rp25.000",
            "--------------------------------",
            "Subtotal                Rp35.000",
            "Diskon                  -Rp2.000",
            "PPN 11%                  Rp3.630",
            "Total                   Rp36.630",
            "Tunai                   Rp50.000",
            "Kembalian               Rp13.370",
            "--------------------------------",
            "   Terima kasih sudah mampir!",
        }));
    // At 48 columns the order type and table fit on one line, so this receipt is one line shorter
    // than the narrow one.
    EXPECT_EQ(receipt(48, taxAddedSale()),
        (Lines {
            "                     A-007",
            "",
            "                   KAFE NANDU",
            "           Jl. Melati No. 5, Bandung",
            "                 0812-3456-7890",
            "------------------------------------------------",
            "05 Feb 2024 14:07",
            "No. 3F2A9C1E",
            "Kasir: Sari",
            "Tipe pesanan: Makan di sini . Meja 4",
            "------------------------------------------------",
            "Es Teh Manis",
            "2 x Rp5.000                             Rp10.000",
            "Nasi Goreng Spesial Kafe",
            "1 x Rp25.000                            Rp25.000",
            "------------------------------------------------",
            "Subtotal                                Rp35.000",
            "Diskon                                  -Rp2.000",
            "PPN 11%                                  Rp3.630",
            "Total                                   Rp36.630",
            "Tunai                                   Rp50.000",
            "Kembalian                               Rp13.370",
            "------------------------------------------------",
            "           Terima kasih sudah mampir!",
        }));
}

TEST_F(ReceiptTextTest, CashSaleWithTaxIncludedShowsTheTaxBelowTheTotal)
{
    // Included tax is not a step towards the total, so its line moves below the total and is
    // marked "termasuk". Change is counted from the lower total: 50,000 - 33,000 = 17,000.
    EXPECT_EQ(receipt(32, taxIncludedSale()),
        (Lines {
            "             A-007",
            "",
            "           KAFE NANDU",
            "   Jl. Melati No. 5, Bandung",
            "         0812-3456-7890",
            "--------------------------------",
            "05 Feb 2024 14:07",
            "No. 3F2A9C1E",
            "Kasir: Sari",
            "Tipe pesanan: Makan di sini .",
            "Meja 4",
            "--------------------------------",
            "Es Teh Manis",
            "2 x Rp5.000             Rp10.000",
            "Nasi Goreng Spesial Kafe",
            "1 x Rp25.000            Rp25.000",
            "--------------------------------",
            "Subtotal                Rp35.000",
            "Diskon                  -Rp2.000",
            "Total                   Rp33.000",
            "PPN 11% (termasuk)       Rp3.270",
            "Tunai                   Rp50.000",
            "Kembalian               Rp17.000",
            "--------------------------------",
            "   Terima kasih sudah mampir!",
        }));
    EXPECT_EQ(receipt(48, taxIncludedSale()),
        (Lines {
            "                     A-007",
            "",
            "                   KAFE NANDU",
            "           Jl. Melati No. 5, Bandung",
            "                 0812-3456-7890",
            "------------------------------------------------",
            "05 Feb 2024 14:07",
            "No. 3F2A9C1E",
            "Kasir: Sari",
            "Tipe pesanan: Makan di sini . Meja 4",
            "------------------------------------------------",
            "Es Teh Manis",
            "2 x Rp5.000                             Rp10.000",
            "Nasi Goreng Spesial Kafe",
            "1 x Rp25.000                            Rp25.000",
            "------------------------------------------------",
            "Subtotal                                Rp35.000",
            "Diskon                                  -Rp2.000",
            "Total                                   Rp33.000",
            "PPN 11% (termasuk)                       Rp3.270",
            "Tunai                                   Rp50.000",
            "Kembalian                               Rp17.000",
            "------------------------------------------------",
            "           Terima kasih sudah mampir!",
        }));
}

TEST_F(ReceiptTextTest, OnlyFortyEightColumnsWidenTheReceipt)
{
    // A width of 40 or 80 is not used as given and not rounded to the nearest layout; it falls
    // back to 32 columns.
    for (int columns : { 0, 32, 40, 80 }) {
        const Lines lines = receipt(columns, taxAddedSale());
        EXPECT_EQ(lines, receipt(32, taxAddedSale())) << columns;
    }
}

TEST_F(ReceiptTextTest, NonCashTakeawayWithoutQueueStartsWithTheShop)
{
    // Discount and tax of zero must leave out their lines, and the id shorter than eight
    // characters must print whole. The total is left at 36,630 to show that it is printed as
    // stored, not worked out again from the items.
    SaleRow sale = taxAddedSale()
                       .withQueueNo(std::nullopt)
                       .withQueueCode(std::nullopt)
                       .withOrderType(QStringLiteral("takeaway"))
                       .withTableLabel(std::nullopt)
                       .withMethod(QStringLiteral("non_cash"))
                       .withPaid(40000)
                       .withDiscount(0)
                       .withTaxMinor(0)
                       .withId(QStringLiteral("abc123"));
    const Lines lines = receipt(32, sale);
    EXPECT_EQ(lines.at(0), "           KAFE NANDU");
    EXPECT_EQ(lines.at(5), "No. ABC123");
    EXPECT_EQ(lines.at(6), "Kasir: Sari");
    EXPECT_EQ(lines.at(7), std::string(32, '-')); // no order type without queue or table
    // The 3,370 paid above the total gives no "Kembalian" line here, because change belongs to
    // cash sales.
    const Lines tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail,
        (Lines {
            "Subtotal                Rp35.000",
            "Total                   Rp36.630",
            "Non-tunai               Rp40.000",
            "--------------------------------",
            "   Terima kasih sudah mampir!",
        }));

    // A takeaway with a queue number says so.
    const Lines queued = receipt(32, sale.withQueueNo(5));
    // The label and the blank line after it push the rest down by two, and the order type then
    // follows the cashier at index 9. Without a queue code the number is printed unpadded.
    EXPECT_EQ(queued.at(0), "               5");
    EXPECT_EQ(queued.at(1), "");
    EXPECT_EQ(queued.at(9), "Tipe pesanan: Bungkus");
}

TEST_F(ReceiptTextTest, ExactCashHasNoChangeLine)
{
    const Lines lines = receipt(32, taxAddedSale().withPaid(36630));
    // Counted from the end: footer, rule, then the payment. A change line of zero would take this
    // place.
    EXPECT_EQ(lines.at(lines.size() - 3), "Tunai                   Rp36.630");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("Kembalian"), std::string::npos);
}

TEST_F(ReceiptTextTest, VoidNoteAndFooterBlocks)
{
    // The two footer lines are centred separately, and an address of spaces must not leave a blank
    // line in the head.
    StoreProfileRow shop = profile().withFooter(QStringLiteral("Sampai\njumpa lagi")).withAddress(QStringLiteral("   "));
    const SaleRow sale = taxAddedSale().withNote(QStringLiteral("Tanpa es,\tgula sedikit"));
    const Lines lines = receipt(32, sale, true, std::nullopt, shop);
    // Fixes the order of the closing blocks: the note behind its own rule, a blank line, the void
    // mark, and the footer behind another rule.
    const Lines tail(lines.end() - 9, lines.end());
    // A line break starts a new line; a tab reads as a space.
    EXPECT_EQ(tail,
        (Lines {
            "Kembalian               Rp13.370",
            "--------------------------------",
            "Catatan pesanan",
            "Tanpa es, gula sedikit",
            "",
            "       *** DIBATALKAN ***",
            "--------------------------------",
            "             Sampai",
            "           jumpa lagi",
        }));
    EXPECT_EQ(lines.at(3), "         0812-3456-7890"); // the blank address adds nothing

    // A note and a footer made only of spaces count as absent: no note heading appears, and the
    // receipt ends with the rule after the payment.
    const Lines plain = receipt(32, sale.withNote(QStringLiteral("  ")), false, std::nullopt,
        profile().withFooter(QStringLiteral(" ")));
    EXPECT_EQ(plain.back(), std::string(32, '-'));
    EXPECT_EQ(plain.at(plain.size() - 2), "Kembalian               Rp13.370");
}

TEST_F(ReceiptTextTest, LineBreaksInShopTextsAndNoteStartNewLines)
{
    // "\r\n" must count as one break, while "\r\r" is two and leaves an empty line between the
    // footer lines.
    StoreProfileRow shop = profile()
                               .withAddress(QStringLiteral("Jl. Melati 5\r\nBandung"))
                               .withFooter(QStringLiteral("Baris satu\nBaris dua\r\rBaris tiga"));
    // The tab after the break becomes a leading space, which wrapping then removes.
    const SaleRow sale = taxAddedSale().withNote(QStringLiteral("Pedas\n\tTanpa bawang"));
    const Lines lines = receipt(32, sale, false, std::nullopt, shop);
    EXPECT_EQ(lines.at(3), "          Jl. Melati 5");
    EXPECT_EQ(lines.at(4), "            Bandung");
    const Lines tail(lines.end() - 8, lines.end());
    EXPECT_EQ(tail,
        (Lines {
            "Catatan pesanan",
            "Pedas",
            "Tanpa bawang",
            "--------------------------------",
            "           Baris satu",
            "           Baris dua",
            "",
            "           Baris tiga",
        }));
}

TEST_F(ReceiptTextTest, AnAmountThatDoesNotFitBesideItsTextGoesOnTheNextLine)
{
    // 1000 x 1,250,000 is 1,250,000,000. The left text takes 18 characters and the amount 15, so
    // with one space between them they need 34 of the 32 columns.
    const SaleRow sale = taxAddedSale().withDiscount(0).withTotal(1250000000).withPaid(1250000000).withTaxMinor(0);
    const Lines lines = receipt(32, sale, false, QList<SaleItemRow> { item(QStringLiteral("Emas"), 1250000, 1000) });
    // The item is looked up by name, so this test does not depend on the number of lines in the
    // head.
    const auto at = std::find(lines.begin(), lines.end(), "Emas");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "1000 x Rp1.250.000");
    EXPECT_EQ(*(at + 2), "                 Rp1.250.000.000");
    for (const std::string& line : lines) {
        // An amount cut at the edge would still read as a valid but wrong price, so no line may
        // hold such a remainder.
        EXPECT_EQ(line.find("Rp1.250.0 "), std::string::npos) << line;
        EXPECT_LE(line.size(), 32u) << line;
    }
}

TEST_F(ReceiptTextTest, ALineTotalBeyond64BitsBuildsNoReceipt)
{
    // This is 2^62, half of the first value that no longer fits. Doubled within one line, or added
    // up over two lines that each fit, it reaches 2^63; the third list passes the lower limit with
    // -3 x 2^62.
    const qint64 big = std::numeric_limits<qint64>::max() / 2 + 1;
    for (const QList<SaleItemRow>& lines : { QList<SaleItemRow> { item(QStringLiteral("A"), big, 2) },
             QList<SaleItemRow> { item(QStringLiteral("A"), big, 1), item(QStringLiteral("B"), big, 1) },
             QList<SaleItemRow> { item(QStringLiteral("A"), -big, 3) } }) {
        EXPECT_THROW(buildReceiptText(32, lines, *_strings, profile(), taxAddedSale(), false), std::overflow_error);
    }
    // Here the items are harmless and the change overflows: the largest value minus -10 lies ten
    // beyond the range.
    const SaleRow owing = taxAddedSale().withPaid(std::numeric_limits<qint64>::max()).withTotal(-10);
    EXPECT_THROW(buildReceiptText(32, items(), *_strings, profile(), owing, false), std::overflow_error);
}

TEST_F(ReceiptTextTest, NoLinesGiveASubtotalOfZero)
{
    // The empty list has to be passed explicitly, since nullopt would bring in the two standard
    // items.
    const Lines lines = receipt(32, taxAddedSale(), false, QList<SaleItemRow>());
    EXPECT_EQ(lines.at(10), "Meja 4");
    EXPECT_EQ(lines.at(11), std::string(32, '-'));
    // The rules before and after the items are both printed even with nothing between them.
    EXPECT_EQ(lines.at(12), std::string(32, '-'));
    EXPECT_EQ(lines.at(13), "Subtotal                     Rp0");
}

TEST_F(ReceiptTextTest, LongTextsAreCutToTheWidth)
{
    const QString longName(70, u'W');
    // The total takes 25 characters as "Rp123.456.789.012.345.678", which still fits beside
    // "Total" with 31 of 32 columns used.
    const SaleRow sale = taxAddedSale().withQueueCode(QString(40, u'Q')).withTotal(123456789012345678);
    const Lines lines = receipt(32, sale, false, QList<SaleItemRow> { item(longName + QStringLiteral(" Jumbo"), 1, 1) });
    EXPECT_EQ(lines.at(0), std::string(32, 'Q')); // queue label cut
    // The first item is at index 12 as in the standard receipt, which shows that the long queue
    // label was cut to one line and not wrapped. The name is 70 letters, so it fills two lines,
    // and the last six share the third with "Jumbo".
    EXPECT_EQ(lines.at(12), std::string(32, 'W'));
    EXPECT_EQ(lines.at(13), std::string(32, 'W'));
    EXPECT_EQ(lines.at(14), "WWWWWW Jumbo");
    for (const std::string& line : lines)
        EXPECT_LE(QString::fromStdString(line).size(), 32) << line;
}

TEST(SaleQueueLabel, PadsTheNumberBehindACode)
{
    SaleRow sale;
    EXPECT_EQ(saleQueueLabel(sale), std::nullopt);
    EXPECT_EQ(saleQueueLabel(sale.withQueueNo(7)), QStringLiteral("7"));
    // A code that is set but holds a null QString counts as no code, so neither dash nor padding
    // appears.
    EXPECT_EQ(saleQueueLabel(sale.withQueueNo(7).withQueueCode(QString())), QStringLiteral("7"));
    EXPECT_EQ(saleQueueLabel(sale.withQueueNo(7).withQueueCode(QStringLiteral("A"))), QStringLiteral("A-007"));
    // Three digits are a minimum: a longer number is kept whole.
    EXPECT_EQ(saleQueueLabel(sale.withQueueNo(1234).withQueueCode(QStringLiteral("A"))), QStringLiteral("A-1234"));
    EXPECT_EQ(saleQueueLabel(sale.withQueueNo(42).withQueueCode(QStringLiteral("3F"))), QStringLiteral("3F-042"));
}

TEST(ReceiptTextLayout, PrintableKeepsAsciiAndPlainsTheTable)
{
    // One character can become several, such as the ellipsis or the ligatures, so text must be
    // reduced before its width is measured. The last row shows that tabs and line breaks are
    // dropped without leaving a space, which is why they have to be handled before this step. The
    // tilde, 126, is the highest character kept.
    const struct {
        QString in;
        const char* out;
    } cases[] = {
        { QStringLiteral("Kaf\u00E9 \u00D1andu"), "Kafe Nandu" },
        { QStringLiteral("\u2013\u2014\u201C\u201D\u2018\u2019\u2026\u00D7\u00B7"), "--\"\"''...x." },
        { QStringLiteral("\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6\u00E7\u00E8\u00EB\u00EC\u00EF\u00F1"), "aaaaaaaeceeiin" },
        { QStringLiteral("\u00F2\u00F6\u00F8\u00F9\u00FC\u00FD\u00FF\u00DF"), "ooouuyyss" },
        { QStringLiteral("\u00C0\u00C5\u00C6\u00C7\u00C8\u00CB\u00CC\u00CF\u00D1\u00D2\u00D6\u00D8\u00D9\u00DC\u00DD"),
            "AAAECEEIINOOOUUY" },
        { QStringLiteral("a\tb\nc\rd\u0178e\u00F0f\U0001F600g\u00A0h~"), "abcdefgh~" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReceiptTextProbe::printable(c.in).toStdString(), c.out);
}

TEST(ReceiptTextLayout, WrapsWordsAndCutsLongOnes)
{
    const QString word70(70, u'x');
    // Empty and blank texts still give one empty line. "aaaa bbbb" fills a width of 9 exactly and
    // stays together. The rest of a cut word shares its line with the next word, but a long word
    // starts on a new line and does not fill up the space left after "ab".
    const struct {
        QString text;
        int width;
        QStringList lines;
    } cases[] = {
        { QString(), 32, { QString() } },
        { QStringLiteral("   "), 32, { QString() } },
        { QStringLiteral("  satu   dua  "), 32, { QStringLiteral("satu dua") } },
        { QStringLiteral("aaaa bbbb cccc"), 9, { QStringLiteral("aaaa bbbb"), QStringLiteral("cccc") } },
        { word70 + QStringLiteral(" ab"), 32,
            { QString(32, u'x'), QString(32, u'x'), QString(6, u'x') + QStringLiteral(" ab") } },
        { QStringLiteral("ab ") + QString(10, u'y'), 4,
            { QStringLiteral("ab"), QStringLiteral("yyyy"), QStringLiteral("yyyy"), QStringLiteral("yy") } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReceiptTextProbe::wrap(c.text, c.width), c.lines) << c.text.toStdString();
}

TEST(ReceiptTextLayout, LeftRightAndCenter)
{
    // Every row uses a width of 10. "Subtot" and "Rp5" need 6 + 1 + 3 = 10 and just fit, while
    // "Subtotal" needs 12. An amount of ten digits fills its own line without any padding.
    const struct {
        const char* left;
        const char* right;
        QStringList lines;
    } rows[] = {
        { "Total", "Rp5", { "Total  Rp5" } },
        { "Subtot", "Rp5", { "Subtot Rp5" } },
        // No room for both: nothing is cut, the amount goes flush right below.
        { "Subtotal", "Rp5", { "Subtotal", "       Rp5" } },
        { "A", "123456789", { "A", " 123456789" } },
        { "A", "12345678", { "A 12345678" } },
        { "A", "1234567890", { "A", "1234567890" } },
        { "2 x Rp1.000", "Rp2.000", { "2 x", "Rp1.000", "   Rp2.000" } }, // a left text wider than the line wraps
    };
    for (const auto& r : rows)
        EXPECT_EQ(ReceiptTextProbe::leftRight(r.left, r.right, 10), r.lines) << r.left << " / " << r.right;
    EXPECT_EQ(ReceiptTextProbe::center("abc", 10), QStringLiteral("   abc"));
    // The padding is rounded down: (9 - 4) / 2 gives 2 spaces on the left, and nothing is added on
    // the right.
    EXPECT_EQ(ReceiptTextProbe::center("abcd", 9), QStringLiteral("  abcd"));
    EXPECT_EQ(ReceiptTextProbe::center("abcdefghij", 10), QStringLiteral("abcdefghij"));
}

} // namespace varnoq
