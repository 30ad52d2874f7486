/*
 * Checks how the text cells of a catalogue file become classified import rows, from single helpers
 * up to a whole preview. Column titles are reduced to keys and mapped to fields, number cells are
 * parsed to an amount or to nothing, and classifyImportRow weighs the cells against an
 * ImportContext of known products. Duplicates depend on earlier rows, so Classifier carries the
 * barcodes and names seen from call to call, and the order of calls within a test matters. The
 * last tests run buildImportPreview over whole tables and build the lookup tables with
 * ImportContext::of.
 */
#include "data/db/schema/ProductRow.h"
#include "data/import/CsvReader.h"
#include "data/import/ImportParsing.h"

#include "ImportTestPrinters.h"

#include <gtest/gtest.h>

using namespace varnoq;
using namespace Qt::StringLiterals;

namespace {

// A small catalogue with hand-written lookup tables. The keys must already have the form
// classification looks up: a trimmed barcode, and the result of nameKey for names, so "Teh Manis"
// is stored as "tehmanis". A symbol without ASCII letters or digits stands for itself.
ImportContext catalogue(bool foodAndBeverage = false)
{
    ImportContext context;
    context.categoryRequired = foodAndBeverage;
    context.productIdByBarcode = {{u"8991234567890"_s, u"p-kopi"_s}};
    context.productIdByNameKey = {{u"tehmanis"_s, u"p-teh"_s}, {u"☕"_s, u"p-symbols"_s}};
    return context;
}

// The cells of one row in the types classifyImportRow takes. Cost, barcode and stock can be absent
// altogether, written {} in the tests, as well as present but blank.
struct RowInput {
    QString name;
    QString price;
    std::optional<QString> cost;
    std::optional<QString> barcode;
    QString category;
    std::optional<QString> stock;
};

// Plays the part of one file being read: each call is the next row. Use a new instance wherever
// rows must not influence each other, because a repeated name or barcode is reported as a
// duplicate.
class Classifier {
public:
    explicit Classifier(ImportContext context)
        : _context(std::move(context))
    {
    }

    CatalogueImportRow operator()(const RowInput& in, bool tracked = true)
    {
        // The index counts from zero and advances on every call, also for rows that end up with an
        // issue.
        return classifyImportRow(_index++, in.name, in.price, in.cost, in.barcode, in.category, in.stock, tracked,
                                 _context, _barcodes, _names);
    }

private:
    ImportContext _context;
    // Both sets are only handed over here; classifyImportRow itself adds the barcodes and names it
    // meets, which is how a later call recognises a repeat.
    QSet<QString> _barcodes;
    QSet<QString> _names;
    int _index = 0;
};

} // namespace

TEST(ColumnKey, KeepsOnlyLowerCaseAsciiLettersAndDigits)
{
    EXPECT_EQ(columnKey(u"Harga Jual (Rp)"), u"hargajualrp"_s);
    EXPECT_EQ(columnKey(u"Nama Produk"), u"namaproduk"_s);
    EXPECT_EQ(columnKey(u"Harga_Jual-1"), u"hargajual1"_s);
    // The é is dropped, not turned into an e, so the key is "caflatte". A title with nothing but
    // such characters gives an empty key.
    EXPECT_EQ(columnKey(u"Café Latte"), u"caflatte"_s);
    EXPECT_EQ(columnKey(u"—"), QString());
    // Outside ASCII the full lower-casing applies: the Kelvin sign is a k.
    EXPECT_EQ(columnKey(u"\u212A\u00C9OPI 2"), u"kopi2"_s);
    EXPECT_EQ(columnKey(u"KOPI 2"), u"kopi2"_s);
}

TEST(LooksLikeHeader, NeedsOneKnownTitle)
{
    EXPECT_FALSE(looksLikeHeader({u"Kopi"_s, u"5000"_s}));
    EXPECT_TRUE(looksLikeHeader({u"Item"_s, u"Price"_s}));
    // A single known title in the last column is enough, whatever the other cells hold, and
    // capitals and blanks do not hinder the match.
    EXPECT_TRUE(looksLikeHeader({u"x"_s, u"y"_s, u"STOK AKHIR"_s}));
    EXPECT_FALSE(looksLikeHeader({}));
}

TEST(GuessMapping, AssignsFieldsInOrderToTheFirstFreeColumn)
{
    const ImportMapping full = guessMapping({u"Nama"_s, u"Harga Jual"_s, u"Harga Beli"_s, u"Kode"_s, u"Stok"_s});
    EXPECT_EQ(full.columns(), (std::map<ImportField, int>{{ImportField::name, 0},
                                                          {ImportField::price, 1},
                                                          {ImportField::cost, 2},
                                                          {ImportField::barcode, 3},
                                                          {ImportField::stock, 4}}));
    EXPECT_FALSE(full[ImportField::category].has_value());

    // "Produk" and "Nama" both fit the name field. The first one takes it and the second stays
    // unassigned, so price is found at column 2 and no field is mapped to column 1.
    const ImportMapping repeated = guessMapping({u"Produk"_s, u"Nama"_s, u"Harga"_s});
    EXPECT_EQ(repeated.columns(), (std::map<ImportField, int>{{ImportField::name, 0}, {ImportField::price, 2}}));

    // Unknown titles give an empty mapping; there is no fallback to column positions.
    EXPECT_TRUE(guessMapping({u"A"_s, u"B"_s}).columns().empty());
}

TEST(ImportMapping, WithColumnCopiesAndLeavesOtherFieldsAlone)
{
    const ImportMapping base = guessMapping({u"Nama"_s, u"Harga"_s});
    EXPECT_TRUE(base.hasNameAndPrice());

    // Two fields may point at the same column: barcode joins name on column 0 without pushing it
    // out. The base mapping must stay unchanged, since withColumn returns a copy.
    const ImportMapping shared = base.withColumn(ImportField::barcode, 0);
    EXPECT_EQ(shared[ImportField::barcode], 0);
    EXPECT_EQ(shared[ImportField::name], 0);
    EXPECT_FALSE(base[ImportField::barcode].has_value());

    // Passing nullopt removes a field from the copy, and without a price column hasNameAndPrice
    // turns false.
    const ImportMapping noPrice = shared.withColumn(ImportField::price, std::nullopt);
    EXPECT_FALSE(noPrice.hasNameAndPrice());
    EXPECT_FALSE(noPrice[ImportField::price].has_value());
    EXPECT_TRUE(shared.hasNameAndPrice());
}

TEST(ParseImportCount, ReadsWholeCounts)
{
    struct Case {
        std::optional<QString> text;
        std::optional<qint64> count;
    };
    // A separator counts as thousands only when the groups fit: "1.250" is 1250, while "1,5" and
    // "1.2345" have the wrong number of digits after it and "1234.567" too many before it. A unit
    // after the number is ignored, so "12 pcs" is 12, but "12.5kg" fails on its fraction. The
    // largest qint64 is refused as well, because the amount bound lies far below it.
    const QList<Case> cases{
        {u"12"_s, 12},
        {u"12 pcs"_s, 12},
        {u"1.250"_s, 1250},
        {u"1,250,000"_s, 1250000},
        {u"+3"_s, 3},
        {u" 007 "_s, 7},
        {u"0"_s, 0},
        {u"1,5"_s, std::nullopt},
        {u"-3"_s, std::nullopt},
        {u"12.5kg"_s, std::nullopt},
        {u"1234.567"_s, std::nullopt},
        {u"1.2345"_s, std::nullopt},
        {u".250"_s, std::nullopt},
        {u"1.250."_s, std::nullopt},
        {u"lusin"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {std::nullopt, std::nullopt},
        // The amount bound: twelve digits at most.
        {u"999999999999"_s, 999999999999LL},
        {u"999.999.999.999"_s, 999999999999LL},
        {u"1000000000000"_s, std::nullopt},
        {u"9223372036854775807"_s, std::nullopt},
        {u"9.223.372.036.854.775.807"_s, std::nullopt},
        {u"9223372036854775808"_s, std::nullopt},
        // Scientific notation, as a spreadsheet writes a large count.
        {u"1e9"_s, std::nullopt},
        {u"1E+05"_s, std::nullopt},
        {u"99999999999999999999999"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseImportCount(c.text), c.count) << c.text.value_or(u"<none>"_s).toStdString();
}

TEST(ParseImportPrice, ReadsSpreadsheetPriceCells)
{
    struct Case {
        QString text;
        std::optional<qint64> amount;
    };
    // The last separator decides how a price is read. In "15.000,00" the two zeros after the comma
    // are an empty fraction and the point marks thousands, giving 15000; in "1.250" three digits
    // follow, giving 1250. A fraction needs whole digits before it, so ",00" is unreadable. A
    // negative price still parses here, to -5000 for " -Rp 5.000 "; turning it down is left to
    // classifyImportRow.
    const QList<Case> cases{
        {u"15000"_s, 15000},
        {u"Rp 12.500"_s, 12500},
        {u"Rp12,500"_s, 12500},
        {u" -Rp 5.000 "_s, -5000},
        {u"Rp 5.000,-"_s, 5000},
        // Whole rupiah written with a decimal fraction of zero.
        {u"15000.00"_s, 15000},
        {u"15000.0"_s, 15000},
        {u"15.000,00"_s, 15000},
        {u"15,000.00"_s, 15000},
        {u"Rp 15.000,00"_s, 15000},
        {u"1.000.000,00 IDR"_s, 1000000},
        // A fraction that is not zero cannot be a rupiah amount: unreadable.
        {u"1.500,50"_s, std::nullopt},
        {u"1500,5"_s, std::nullopt},
        {u"12,5"_s, std::nullopt},
        {u"0.99"_s, std::nullopt},
        // Three digits after a separator are thousands.
        {u"1.250"_s, 1250},
        {u"1,000"_s, 1000},
        {u",00"_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"Rp"_s, std::nullopt},
        {u""_s, std::nullopt},
        // Scientific notation is unreadable, not the digits around the letter
        // (once Rp19 and Rp105).
        {u"1e9"_s, std::nullopt},
        {u"1E+05"_s, std::nullopt},
        {u"1,5E+05"_s, std::nullopt},
        {u"Rp 2e-3"_s, std::nullopt},
        // The amount bound.
        {u"Rp 999.999.999.999"_s, 999999999999LL},
        {u"999.999.999.999,00"_s, 999999999999LL},
        {u"1.000.000.000.000"_s, std::nullopt},
        {u"-1.000.000.000.000"_s, std::nullopt},
        {u"9000000000000000000"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseImportPrice(c.text), c.amount) << c.text.toStdString();
}

// A NUL or another control character inside a number cell makes it
// unreadable: "3\0" "00" once read as 300.
TEST(ImportCells, ANumberCellHoldingAControlCharacterIsUnreadable)
{
    // Made from a QChar so that the digits placed after it cannot be taken as part of an octal
    // escape.
    const QString nul(QChar(0));
    for (const QString& text : {u"3"_s + nul + u"00"_s, nul + u"3000"_s, u"3000"_s + nul, u"3\u000100"_s,
                                u"1.2\u007F50"_s, u"12\u008500"_s, u"3\t000"_s}) {
        EXPECT_EQ(parseImportPrice(text), std::nullopt) << text.toStdString();
        EXPECT_EQ(parseImportCount(text), std::nullopt) << text.toStdString();
    }
    // Blanks around the number are still trimmed.
    EXPECT_EQ(parseImportPrice(u"\t3000\r\n"_s), 3000);
    EXPECT_EQ(parseImportCount(u"\t12\n"_s), 12);

    Classifier classify(catalogue());
    const CatalogueImportRow price = classify({u"Kopi"_s, u"3"_s + nul + u"00"_s, {}, {}, u""_s, {}});
    EXPECT_EQ(price.price, std::nullopt);
    EXPECT_EQ(price.issue, ImportIssueKind::badPrice);
    // Both cost and stock are unreadable here, yet the issue is badStock: a cost like this is
    // merely left empty, while a stock cell that cannot be read flags the row.
    const CatalogueImportRow stock = classify({u"Teh"_s, u"3000"_s, u"1"_s + nul + u"0"_s, {}, u""_s, u"1"_s + nul + u"2"_s});
    EXPECT_EQ(stock.cost, std::nullopt);
    EXPECT_EQ(stock.stock, std::nullopt);
    EXPECT_EQ(stock.issue, ImportIssueKind::badStock);
}

TEST(ImportCells, TextCellsDropControlCharacters)
{
    const QString nul(QChar(0));
    Classifier classify(catalogue());
    // Controls are dropped, but a line break turns into a blank: "Kopi", NUL, line break, "Susu",
    // BEL becomes "Kopi Susu". The barcode closes up around its NUL to 899111, which is what makes
    // it comparable with a clean copy of the same code.
    const CatalogueImportRow row = classify(
        {u"Kopi"_s + nul + u"\nSusu\u0007"_s, u"5000"_s, {}, u"899"_s + nul + u"111\u001B"_s, u"Mi\u0000numan\t"_s, {}});
    EXPECT_EQ(row.name, u"Kopi Susu"_s);
    EXPECT_EQ(row.barcode, u"899111"_s);
    EXPECT_EQ(row.category, u"Minuman"_s);
    EXPECT_FALSE(row.issue.has_value());

    // A cell of nothing but control characters is empty.
    const CatalogueImportRow blank = classify({nul + nul, u"5000"_s, {}, nul, u""_s, {}});
    EXPECT_EQ(blank.issue, ImportIssueKind::missingName);
    // A barcode of only control characters must end up absent, not empty; otherwise such rows
    // could be matched with each other by barcode.
    EXPECT_FALSE(blank.barcode.has_value());
}

TEST(ClassifyImportRow, ReadsTheCells)
{
    Classifier classify(catalogue());
    // Each text cell is trimmed and each number cell parsed on its own: "Rp 15.000" becomes 15000
    // and "9.000" becomes 9000.
    const CatalogueImportRow row =
        classify({u" Kopi Susu "_s, u"Rp 15.000"_s, u"9.000"_s, u" 899000111 "_s, u" Minuman "_s, u"24"_s});
    EXPECT_EQ(row.index, 0);
    EXPECT_EQ(row.name, u"Kopi Susu"_s);
    EXPECT_EQ(row.price, 15000);
    EXPECT_EQ(row.cost, 9000);
    EXPECT_EQ(row.barcode, u"899000111"_s);
    EXPECT_EQ(row.category, u"Minuman"_s);
    EXPECT_EQ(row.stock, 24);
    EXPECT_TRUE(row.tracked);
    EXPECT_FALSE(row.issue.has_value());
    EXPECT_TRUE(row.importable());

    // Blank optional cells become absent values without raising an issue. The index is 1 because
    // the same classifier has already taken a row, and tracked is passed through as given.
    const CatalogueImportRow sparse = classify({u"Gula"_s, u"3000"_s, u"  "_s, u"  "_s, u""_s, u" "_s}, false);
    EXPECT_EQ(sparse.index, 1);
    EXPECT_FALSE(sparse.cost.has_value());
    EXPECT_FALSE(sparse.barcode.has_value());
    EXPECT_FALSE(sparse.category.has_value());
    EXPECT_FALSE(sparse.stock.has_value());
    EXPECT_FALSE(sparse.tracked);
    EXPECT_FALSE(sparse.issue.has_value());
}

TEST(ClassifyImportRow, FirstIssueWins)
{
    struct Case {
        RowInput in;
        std::optional<ImportIssueKind> issue;
    };
    // Checks run in the order name, price, stock: the first case fails all three and reports only
    // missingName. A price must be above zero, so "0" is as bad as "abc". Cost is treated in two
    // ways: words and fractions such as "mahal" or "1.500,50" are ignored, but scientific notation
    // or a figure beyond the bound blocks the row with badPrice.
    const QList<Case> cases{
        {{u""_s, u"abc"_s, {}, {}, u""_s, u"x"_s}, ImportIssueKind::missingName},
        {{u"A"_s, u"0"_s, {}, {}, u""_s, u"x"_s}, ImportIssueKind::badPrice},
        {{u"A"_s, u"-500"_s, {}, {}, u""_s, {}}, ImportIssueKind::badPrice},
        {{u"A"_s, u""_s, {}, {}, u""_s, {}}, ImportIssueKind::badPrice},
        {{u"A"_s, u"1.500,50"_s, {}, {}, u""_s, {}}, ImportIssueKind::badPrice},
        {{u"A"_s, u"100"_s, {}, {}, u""_s, u"1,5"_s}, ImportIssueKind::badStock},
        {{u"A"_s, u"100"_s, {}, {}, u""_s, u"banyak"_s}, ImportIssueKind::badStock},
        {{u"A"_s, u"100"_s, u"mahal"_s, {}, u""_s, u""_s}, std::nullopt}, // unreadable cost: no issue
        {{u"A"_s, u"100"_s, u"1.500,50"_s, {}, u""_s, {}}, std::nullopt},
        // Scientific notation and figures beyond the amount bound are refused.
        {{u"A"_s, u"1e9"_s, {}, {}, u""_s, {}}, ImportIssueKind::badPrice},
        {{u"A"_s, u"1E+05"_s, {}, {}, u""_s, {}}, ImportIssueKind::badPrice},
        {{u"A"_s, u"1.000.000.000.000"_s, {}, {}, u""_s, {}}, ImportIssueKind::badPrice},
        {{u"A"_s, u"100"_s, u"1e9"_s, {}, u""_s, {}}, ImportIssueKind::badPrice},
        {{u"A"_s, u"100"_s, u"9000000000000000000"_s, {}, u""_s, {}}, ImportIssueKind::badPrice},
        {{u"A"_s, u"100"_s, u"123456789012345678901234567890"_s, {}, u""_s, {}}, ImportIssueKind::badPrice},
        {{u"A"_s, u"100"_s, {}, {}, u""_s, u"9.223.372.036.854.775.807"_s}, ImportIssueKind::badStock},
        {{u"A"_s, u"100"_s, {}, {}, u""_s, u"1e9"_s}, ImportIssueKind::badStock},
    };
    for (const Case& c : cases) {
        // A fresh classifier for each case, because nearly all of them use the name "A" and would
        // otherwise meet each other as duplicates.
        Classifier classify(catalogue());
        const CatalogueImportRow row = classify(c.in);
        EXPECT_EQ(row.issue, c.issue) << c.in.name.toStdString() << " / " << c.in.price.toStdString();
        // No case has a readable cost, so the value must be empty even where the cost itself
        // caused the issue.
        EXPECT_FALSE(row.cost.has_value());
    }
}

TEST(ClassifyImportRow, RepeatedBarcodeIsADuplicateEvenAfterABlockedRow)
{
    Classifier classify(catalogue());
    // The price of 0 blocks this row, but its barcode is still remembered. The next row therefore
    // repeats it, once the blanks around " 123 " are trimmed.
    EXPECT_EQ(classify({u"Roti"_s, u"0"_s, {}, u"123"_s, u""_s, {}}).issue, ImportIssueKind::badPrice);
    EXPECT_EQ(classify({u"Roti Tawar"_s, u"8000"_s, {}, u" 123 "_s, u""_s, {}}).issue,
              ImportIssueKind::duplicateBarcode);
    // A row with a barcode does not look at names.
    EXPECT_EQ(classify({u"Roti"_s, u"8000"_s, {}, u"124"_s, u""_s, {}}).issue, std::nullopt);
}

TEST(ClassifyImportRow, NamesDifferingInCaseAndPunctuationAreDuplicates)
{
    Classifier classify(catalogue());
    // Both spellings reduce to the key "esteh", and neither row has a barcode, so the names
    // decide.
    EXPECT_EQ(classify({u"Es Teh"_s, u"4000"_s, {}, {}, u""_s, {}}).issue, std::nullopt);
    EXPECT_EQ(classify({u"es-teh"_s, u"4000"_s, {}, {}, u""_s, {}}).issue, ImportIssueKind::duplicateName);
}

TEST(ClassifyImportRow, MatchesTheCatalogueByBarcodeThenByName)
{
    Classifier classify(catalogue());
    const CatalogueImportRow byBarcode = classify({u"Kopi Hitam"_s, u"9000"_s, {}, u"8991234567890"_s, u""_s, {}});
    // An existing product is reported through the same issue field, but it does not block the row:
    // importable() stays true and existingProductId names the product that was matched. Code that
    // treats any issue as a refusal would lose these rows.
    EXPECT_EQ(byBarcode.issue, ImportIssueKind::exists);
    EXPECT_EQ(byBarcode.existingProductId, u"p-kopi"_s);
    EXPECT_TRUE(byBarcode.importable());

    // "TEH MANIS!" reduces to "tehmanis", the key stored in the catalogue.
    const CatalogueImportRow byName = classify({u"TEH MANIS!"_s, u"5000"_s, {}, {}, u""_s, {}});
    EXPECT_EQ(byName.issue, ImportIssueKind::exists);
    EXPECT_EQ(byName.existingProductId, u"p-teh"_s);

    // A barcode that is new wins over a known name.
    EXPECT_EQ(classify({u"Teh Manis"_s, u"5000"_s, {}, u"555"_s, u""_s, {}}).issue, std::nullopt);

    // A name without any ASCII letter or digit matches a product of the same name only.
    const CatalogueImportRow symbols = classify({u"☕"_s, u"5000"_s, {}, {}, u""_s, {}});
    EXPECT_EQ(symbols.issue, ImportIssueKind::exists);
    EXPECT_EQ(symbols.existingProductId, u"p-symbols"_s);
}

// If names without ASCII letters or digits all shared an empty key, tea would match coffee and
// every second symbol would look like a duplicate. These cases hold such names apart.
TEST(ClassifyImportRow, NamesWithoutAsciiLettersMatchOnlyTheirOwnFoldedText)
{
    const auto product = [](QString id, QString name) {
        ProductRow row;
        row.id = std::move(id);
        row.name = std::move(name);
        return row;
    };
    // Built with ImportContext::of, so the catalogue side derives its name keys itself instead of
    // relying on keys written by hand.
    Classifier classify(ImportContext::of({product(u"p-kopi"_s, u"咖啡"_s), product(u"p-ober"_s, u"ΟΒΕΡ"_s),
                                           product(u"p-plain"_s, u"Teh"_s)},
                                          false));
    struct Case {
        QString name;
        std::optional<ImportIssueKind> issue;
        std::optional<QString> match;
    };
    // The cases share one classifier and must keep their order: " 茶 " and the second 🍵 are
    // duplicates only because the same names came earlier. The first 茶 has to pass although 咖啡 is
    // in the catalogue.
    const Case cases[] = {
        {u"茶"_s, std::nullopt, std::nullopt},
        {u"🍵"_s, std::nullopt, std::nullopt},
        {u"—"_s, std::nullopt, std::nullopt},
        {u"咖啡"_s, ImportIssueKind::exists, u"p-kopi"_s},
        // Letters outside ASCII fold like ASCII ones.
        {u"οβερ"_s, ImportIssueKind::exists, u"p-ober"_s},
        // Repeats in the file are duplicates by the same text.
        {u" 茶 "_s, ImportIssueKind::duplicateName, std::nullopt},
        {u"🍵"_s, ImportIssueKind::duplicateName, std::nullopt},
        {u"☕"_s, std::nullopt, std::nullopt},
        {u"TEH"_s, ImportIssueKind::exists, u"p-plain"_s},
    };
    for (const Case& c : cases) {
        const CatalogueImportRow row = classify({c.name, u"5000"_s, {}, {}, u""_s, {}});
        EXPECT_EQ(row.issue, c.issue) << c.name.toStdString();
        EXPECT_EQ(row.existingProductId, c.match) << c.name.toStdString();
    }
    // With ASCII letters the key drops blanks and case; without them it is the trimmed,
    // lower-cased text. An empty name gives an empty key.
    EXPECT_EQ(nameKey(u"  Es Teh  "), u"esteh"_s);
    EXPECT_EQ(nameKey(u" ΟΒΕΡ "), u"οβερ"_s);
    EXPECT_EQ(nameKey(u""), QString());
}

TEST(ClassifyImportRow, FoodAndBeverageRowsNeedACategory)
{
    Classifier fnb(catalogue(true));
    // Unlike a catalogue match, a missing category does block the row, so importable() is false.
    // The same row passes below when no category is required.
    const CatalogueImportRow row = fnb({u"Nasi Goreng"_s, u"20000"_s, {}, {}, u""_s, {}});
    EXPECT_EQ(row.issue, ImportIssueKind::missingCategory);
    EXPECT_FALSE(row.importable());
    EXPECT_EQ(fnb({u"Mie Goreng"_s, u"20000"_s, {}, {}, u"Makanan"_s, {}}).issue, std::nullopt);
    // A catalogue match comes first.
    EXPECT_EQ(fnb({u"Teh Manis"_s, u"5000"_s, {}, {}, u""_s, {}}).issue, ImportIssueKind::exists);

    Classifier retail(catalogue(false));
    EXPECT_EQ(retail({u"Nasi Goreng"_s, u"20000"_s, {}, {}, u""_s, {}}).issue, std::nullopt);
}

TEST(BuildImportPreview, MapsCellsThroughTheMapping)
{
    // The price column comes before the name column, so cells taken by position rather than
    // through the mapping would end up swapped.
    const CsvTable table{{u"Harga"_s, u"Nama"_s, u"Catatan"_s},
                         {{u"5000"_s, u"Teh"_s, u"x"_s}, {u"7000"_s, u"Kopi"_s, u""_s}}};
    // Column 7 does not exist in rows of three cells. A mapping may point past the end of a row,
    // and the cell must then read as absent rather than be accessed.
    const ImportMapping mapping = guessMapping(table.headers).withColumn(ImportField::barcode, 7);
    const ImportPreview preview = buildImportPreview(ImportContext{}, mapping, table);
    EXPECT_FALSE(preview.stockMapped);
    ASSERT_EQ(preview.rows.size(), 2);
    EXPECT_EQ(preview.rows[0].name, u"Teh"_s);
    EXPECT_EQ(preview.rows[0].price, 5000);
    EXPECT_FALSE(preview.rows[0].barcode.has_value()); // column beyond the row
    EXPECT_EQ(preview.rows[1].index, 1);
    EXPECT_EQ(preview.rows[1].name, u"Kopi"_s);
}

TEST(BuildImportPreview, TrackingFollowsTheStockColumnAndTheBusinessMode)
{
    const CsvTable noStock{{u"Nama"_s, u"Harga"_s}, {{u"Teh"_s, u"5000"_s}}};
    const CsvTable withStock{{u"Nama"_s, u"Harga"_s, u"Stok"_s}, {{u"Teh"_s, u"5000"_s, u""_s}}};
    ImportContext retail;
    ImportContext fnb;
    fnb.categoryRequired = true;

    // A row is tracked when a stock column is mapped or when no category is required. Only the
    // combination of a required category and no stock column leaves it untracked.
    EXPECT_TRUE(buildImportPreview(retail, guessMapping(noStock.headers), noStock).rows[0].tracked);
    EXPECT_FALSE(buildImportPreview(fnb, guessMapping(noStock.headers), noStock).rows[0].tracked);

    const ImportPreview stocked = buildImportPreview(fnb, guessMapping(withStock.headers), withStock);
    EXPECT_TRUE(stocked.stockMapped);
    // The mapped column is what counts, not its content: the stock cell is blank, yet the product
    // is tracked with no stock figure.
    EXPECT_TRUE(stocked.rows[0].tracked);
    EXPECT_FALSE(stocked.rows[0].stock.has_value());
    EXPECT_EQ(stocked.rows[0].issue, ImportIssueKind::missingCategory); // a blank stock cell is no issue
}

TEST(BuildImportPreview, DuplicatesAreFoundAcrossTheWholeFile)
{
    // Neither repeat is next to its original. Row 2 repeats the name of row 0 in capitals, and row
    // 3 has a new name but the barcode 111 of row 1. The two blank barcodes are not compared with
    // each other; those rows fall back to their names.
    const CsvTable table{{u"Nama"_s, u"Harga"_s, u"Barcode"_s},
                         {{u"Teh"_s, u"5000"_s, u""_s},
                          {u"Kopi"_s, u"7000"_s, u"111"_s},
                          {u"TEH"_s, u"5500"_s, u""_s},
                          {u"Kopi Besar"_s, u"9000"_s, u"111"_s}}};
    const ImportPreview preview = buildImportPreview(ImportContext{}, guessMapping(table.headers), table);
    ASSERT_EQ(preview.rows.size(), 4);
    EXPECT_EQ(preview.rows[2].issue, ImportIssueKind::duplicateName);
    EXPECT_EQ(preview.rows[3].issue, ImportIssueKind::duplicateBarcode);
}

TEST(ImportContext, IndexesTheCatalogueByTrimmedBarcodeAndNameKey)
{
    const auto product = [](QString id, QString name, std::optional<QString> barcode) {
        ProductRow row;
        row.id = std::move(id);
        row.name = std::move(name);
        row.barcode = std::move(barcode);
        return row;
    };
    // Where keys collide, the later product wins: " 899 " of a and "899" of d trim to the same
    // barcode, which ends up with d, and "kopisusu" ends up with c. The blank barcode of b must
    // not be indexed at all. Products with a barcode are indexed by name as well, so d also
    // appears under "esteh".
    const ImportContext context = ImportContext::of({product(u"a"_s, u"Kopi Susu"_s, u" 899 "_s),
                                                     product(u"b"_s, u"Teh"_s, u"   "_s),
                                                     product(u"c"_s, u"kopi-susu"_s, std::nullopt),
                                                     product(u"d"_s, u"Es Teh"_s, u"899"_s),
                                                     product(u"e"_s, u"☕"_s, std::nullopt)},
                                                    true);
    EXPECT_TRUE(context.categoryRequired);
    EXPECT_EQ(context.productIdByBarcode, (QHash<QString, QString>{{u"899"_s, u"d"_s}}));
    EXPECT_EQ(context.productIdByNameKey, (QHash<QString, QString>{{u"kopisusu"_s, u"c"_s},
                                                                   {u"teh"_s, u"b"_s},
                                                                   {u"esteh"_s, u"d"_s},
                                                                   {u"☕"_s, u"e"_s}}));
    EXPECT_FALSE(ImportContext::of({}, false).categoryRequired);
}
