/*
 * Checks the way of an import file from raw bytes to a squared-off table: decodeCsvBytes chooses
 * the encoding, parseCsv splits the text into trimmed cells, and tableFromDocument adds titles,
 * with columnLetter naming the columns that have none. The tests do not depend on each other; the
 * two helpers reduce a parse to its rows or to the line of its failure. Whole row lists are
 * compared where possible, so that a lost cell, a kept blank row or a missed trim shows up.
 */
#include "data/import/CsvFormatException.h"
#include "data/import/CsvReader.h"

#include "ImportTestPrinters.h"

#include <gtest/gtest.h>

using namespace varnoq;
using namespace Qt::StringLiterals;

namespace {

QList<QStringList> rowsOf(const QString& text)
{
    return parseCsv(text).rows;
}

// Returns 0 when the text parses, which cannot be confused with a failure because lines are
// counted from 1.
int failingLine(const QString& text)
{
    try {
        parseCsv(text);
    } catch (const CsvFormatException& e) {
        return e.line();
    }
    return 0;
}

} // namespace

TEST(DecodeCsvBytes, ValidUtf8IsDecodedAndKeepsTheByteOrderMark)
{
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + u"Nama;Harga\nKopi Susu é;15000"_s.toUtf8();
    const QString text = decodeCsvBytes(bytes);
    ASSERT_FALSE(text.isEmpty());
    // The three bytes of the mark become one character, so the file's own text starts at index 1.
    EXPECT_EQ(text.front().unicode(), 0xFEFF);
    EXPECT_EQ(text.mid(1), u"Nama;Harga\nKopi Susu é;15000"_s);
}

TEST(DecodeCsvBytes, MalformedUtf8FallsBackToLatin1)
{
    // Each of these is refused by a strict UTF-8 decoder; the whole file is
    // then read as Latin-1, one character per byte.
    const QList<QByteArray> cases{
        QByteArray("Caf\xE9,5000"),            // lone Latin-1 byte
        QByteArray("a\xC0\x80z"),              // overlong encoding of NUL
        QByteArray("a\xED\xA0\x80z"),          // UTF-16 surrogate
        QByteArray("a\xF4\x90\x80\x80z"),      // beyond U+10FFFF
        QByteArray("abc\xE2\x82"),             // sequence cut off at the end
        QByteArray("\x80\x81"),                // stray continuation bytes
    };
    for (const QByteArray& bytes : cases) {
        const QString text = decodeCsvBytes(bytes);
        // Stops the test on a different length, because the loop below uses byte positions as
        // indexes into the text.
        ASSERT_EQ(text.size(), bytes.size()) << bytes.toHex().constData();
        // Plain char may be signed; without the cast a byte such as 0xE9 would be compared as a
        // negative number.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(text[i].unicode(), static_cast<unsigned char>(bytes[i]));
    }
    EXPECT_EQ(decodeCsvBytes(QByteArray("Caf\xE9,5000")), u"Café,5000"_s);
}

TEST(DecodeCsvBytes, EveryValidSequenceStaysUtf8)
{
    // Noncharacters and the highest code point are valid UTF-8.
    EXPECT_EQ(decodeCsvBytes(QByteArray("\xEF\xBF\xBE\xF4\x8F\xBF\xBF\xC3\xA9")),
              QString(QChar(0xFFFE)) + QString::fromUcs4(U"\U0010FFFF", 1) + u"é"_s);
    // The length is given because the NUL belongs to the content; a constructor without it would
    // stop after the "a".
    EXPECT_EQ(decodeCsvBytes(QByteArray("a\0b", 3)), QString(u"a\0b"_s.data(), 3));
}

// What spreadsheet programs save as "Unicode text": UTF-16 behind its
// byte-order mark, tab separated.
TEST(DecodeCsvBytes, Utf16WithAByteOrderMarkIsDecodedAsUtf16)
{
    const QString text = u"\uFEFFNama\tHarga\nKopi Susu é\t15000\n"_s;
    QByteArray little;
    QByteArray big;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The low byte goes first here and the high byte first below, so U+FEFF becomes FF FE in
        // one array and FE FF in the other.
        little.append(char(u & 0xFF)).append(char(u >> 8));
        big.append(char(u >> 8)).append(char(u & 0xFF));
    }
    // Checks the test's own data: without these marks the decoder would not choose UTF-16.
    ASSERT_TRUE(little.startsWith("\xFF\xFE"));
    ASSERT_TRUE(big.startsWith("\xFE\xFF"));
    for (const QByteArray& bytes : {little, big}) {
        EXPECT_EQ(decodeCsvBytes(bytes), text) << bytes.left(4).toHex().constData();
        const CsvDocument document = parseCsv(decodeCsvBytes(bytes));
        EXPECT_EQ(document.delimiter, u"\t"_s);
        // The first cell is "Nama" without U+FEFF: decoding keeps the mark and parsing removes it.
        EXPECT_EQ(document.rows, (QList<QStringList>{{u"Nama"_s, u"Harga"_s}, {u"Kopi Susu é"_s, u"15000"_s}}));
    }
}

TEST(DecodeCsvBytes, EmptyBytesGiveEmptyText)
{
    EXPECT_TRUE(decodeCsvBytes(QByteArray()).isEmpty());
}

TEST(ParseCsv, ByteOrderMarkAndSemicolons)
{
    const CsvDocument doc = parseCsv(u"\uFEFFNama;Harga\nKopi;5000\n"_s);
    EXPECT_EQ(doc.delimiter, u";"_s);
    ASSERT_EQ(doc.rows.size(), 2);
    EXPECT_EQ(doc.rows[0], (QStringList{u"Nama"_s, u"Harga"_s}));
    EXPECT_EQ(doc.rows[1], (QStringList{u"Kopi"_s, u"5000"_s}));
}

TEST(ParseCsv, DelimiterSniffing)
{
    struct Case {
        QString text;
        QString delimiter;
    };
    // In the fifth case the line holding only a tab is blank, so its tab does not count, and the
    // line with four commas comes too late to matter. In the sixth, two commas inside quotes
    // outnumber the one semicolon outside them.
    const QList<Case> cases{
        {u"a,b,c;d;e\n"_s, u","_s},            // two of each: the comma wins the tie
        {u"a,b\tc\td\n"_s, u"\t"_s},           // one comma, two tabs
        {u"abc\n"_s, u","_s},                  // no candidate at all
        {u"a;b;c\n"_s, u";"_s},
        {u"\n   \n\t\na;b;c\n1,2,3,4,5\n"_s, u";"_s}, // blank lines are skipped
        {u"\"x,y,z\";b\n"_s, u","_s},          // quotes are not looked at
        {QString(), u","_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCsv(c.text).delimiter, c.delimiter) << c.text.toStdString();
}

TEST(ParseCsv, QuotedFieldKeepsDelimiterQuoteAndLineBreak)
{
    const QString text = u"a,\"say \"\"hi\"\",\nthere\",c\nx,\"\n"_s;
    EXPECT_EQ(failingLine(text), 4);

    const CsvDocument doc = parseCsv(u"a,\"say \"\"hi\"\",\nthere\",c\nx,y\n"_s);
    ASSERT_EQ(doc.rows.size(), 2);
    // A doubled quote inside a quoted cell stands for one quote, and the line break does not end
    // the row.
    EXPECT_EQ(doc.rows[0], (QStringList{u"a"_s, u"say \"hi\",\nthere"_s, u"c"_s}));
    EXPECT_EQ(doc.rows[1], (QStringList{u"x"_s, u"y"_s}));
}

TEST(ParseCsv, QuotesInsideAFieldJoinTheSurroundingText)
{
    // The closing quote does not end the cell; only the delimiter does, so the "c" is added to
    // "b".
    EXPECT_EQ(rowsOf(u"a,\"b\"c,d"_s), (QList<QStringList>{{u"a"_s, u"bc"_s, u"d"_s}}));
}

TEST(ParseCsv, CrlfReadsLikeLf)
{
    const QString lf = u"Nama,Harga\nKopi,5000\nTeh,3000\n"_s;
    QString crlf = lf;
    crlf.replace(u"\n"_s, u"\r\n"_s);
    EXPECT_EQ(parseCsv(crlf), parseCsv(lf));
}

TEST(ParseCsv, CarriageReturnInsideQuotes)
{
    // Kept inside the cell, removed by trimming at its edges.
    EXPECT_EQ(rowsOf(u"\"a\rb\",\"\rc\r\"\n"_s), (QList<QStringList>{{u"a\rb"_s, u"c"_s}}));
}

TEST(ParseCsv, UnclosedQuoteReportsTheLastLine)
{
    EXPECT_EQ(failingLine(u"a,b\nc,\"d\ne\nf\ng"_s), 5);
    EXPECT_EQ(failingLine(u"\""_s), 1);
    EXPECT_EQ(failingLine(u"a\n\n\n\"\n"_s), 5);
}

TEST(ParseCsv, BlankRowsAreDroppedAndALastLineWithoutLineFeedKept)
{
    const QList<QStringList> rows = rowsOf(u"a,b\n,,\n , , \n\n   \nc,d"_s);
    EXPECT_EQ(rows, (QList<QStringList>{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}}));
    EXPECT_TRUE(rowsOf(QString()).isEmpty());
    EXPECT_TRUE(rowsOf(u"\n\n \r\n"_s).isEmpty());
    // Quoting does not save a row: cells are judged empty after trimming, quoted ones too.
    EXPECT_TRUE(rowsOf(u"\"\",\"  \"\n"_s).isEmpty());
}

TEST(ParseCsv, CellsAreTrimmedOfUnicodeWhiteSpace)
{
    // The quote in the second cell still opens after a blank, and blanks inside the quotes are
    // trimmed as well. The tab is trimmed like other white space because three commas make the
    // comma the delimiter. The blank within "d e" stays.
    const QString text = u"  a\u00A0, \"  b \" ,\u3000c\uFEFF\t,d e\n"_s;
    EXPECT_EQ(rowsOf(text), (QList<QStringList>{{u"a"_s, u"b"_s, u"c"_s, u"d e"_s}}));
}

TEST(ParseCsv, RowsMayDifferInLength)
{
    EXPECT_EQ(rowsOf(u"a\nb,c,d\ne,f"_s),
              (QList<QStringList>{{u"a"_s}, {u"b"_s, u"c"_s, u"d"_s}, {u"e"_s, u"f"_s}}));
}

TEST(ParseCsv, ARowOfMoreCellsThanAllowedIsRefusedOnItsLine)
{
    // Exactly as many cells as allowed are accepted.
    EXPECT_EQ(parseCsv(u"a,b,c\n1,2,3\n"_s, 3).rows.size(), 2);
    try {
        parseCsv(u"a,b,c\n1,2,3,\n"_s, 3);
        FAIL() << "no exception";
    } catch (const CsvWidthException& error) {
        EXPECT_EQ(error.line(), 2);
    }
    // Delimiters inside quotes are no cells.
    EXPECT_EQ(parseCsv(u"\"a,b,c,d\",e\n"_s, 2).rows.front().size(), 2);
}

TEST(ParseCsv, ByteOrderMarkIsDroppedOnceOnly)
{
    // Only the leading mark is dropped; a second one is trimmed from the cell.
    const CsvDocument doc = parseCsv(u"\uFEFF\uFEFFKode\tNama\n"_s);
    EXPECT_EQ(doc.delimiter, u"\t"_s);
    EXPECT_EQ(doc.rows, (QList<QStringList>{{u"Kode"_s, u"Nama"_s}}));
}

TEST(ColumnLetter, NamesColumnsLikeASpreadsheet)
{
    EXPECT_EQ(columnLetter(0), u"A"_s);
    EXPECT_EQ(columnLetter(25), u"Z"_s);
    // The letters start again after 25 and 51, and the number grows by one each time.
    EXPECT_EQ(columnLetter(26), u"A2"_s);
    EXPECT_EQ(columnLetter(51), u"Z2"_s);
    EXPECT_EQ(columnLetter(52), u"A3"_s);
}

TEST(TableFromDocument, ShortRowsReadEmptyCellsUpToTheWidestRowAndMissingTitlesAreFilled)
{
    // The widest row is a data row with four cells, so the two titles of the first row are
    // followed by the letters of columns 2 and 3.
    const CsvDocument doc{{{u"Nama"_s, u"Harga"_s}, {u"Kopi"_s, u"5000"_s, u""_s, u"x"_s}, {u"Teh"_s, u"3000"_s, u"y"_s}},
                          u","_s};

    const CsvTable withHeader = tableFromDocument(doc, true);
    EXPECT_EQ(withHeader.headers, (QStringList{u"Nama"_s, u"Harga"_s, u"C"_s, u"D"_s}));
    ASSERT_EQ(withHeader.rows.size(), 2);
    // Read through cell() up to the number of titles: the "Teh" row holds three cells, and
    // indexing it directly at column 3 would run past its end.
    QList<QStringList> cells;
    for (qsizetype r = 0; r < withHeader.rows.size(); ++r) {
        QStringList row;
        for (qsizetype c = 0; c < withHeader.headers.size(); ++c)
            row.append(withHeader.cell(r, c));
        cells.append(row);
    }
    EXPECT_EQ(cells, (QList<QStringList>{{u"Kopi"_s, u"5000"_s, u""_s, u"x"_s}, {u"Teh"_s, u"3000"_s, u"y"_s, u""_s}}));

    const CsvTable plain = tableFromDocument(doc, false);
    EXPECT_EQ(plain.headers, (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    ASSERT_EQ(plain.rows.size(), 3);
    // Without a header the first row is data, so its "Harga" is found in row 0.
    EXPECT_EQ(plain.cell(0, 1), u"Harga"_s);
    EXPECT_EQ(plain.cell(0, 3), u""_s);
    EXPECT_EQ(plain.cell(0, 99), u""_s);
}

// One very wide line must not make every other row as wide: a first line of
// 30,000 commas over 3,000 short rows once took more than 2 GB.
TEST(TableFromDocument, WorkIsBoundedByTheCellsInTheFile)
{
    // 3,000 commas make 3,001 cells in the first line, "Nama" at column 0 and "Harga" at column
    // 3000.
    QString text = u"Nama"_s + QString(3000, u',') + u"Harga\n"_s;
    for (int i = 0; i < 300; ++i)
        text += u"Kopi "_s + QString::number(i) + u",5000\n"_s;
    const CsvDocument document = parseCsv(text);
    const CsvTable table = tableFromDocument(document, true);
    ASSERT_EQ(table.headers.size(), 3001);
    EXPECT_EQ(table.headers.last(), u"Harga"_s);
    EXPECT_EQ(table.headers.at(1), u"B"_s);
    ASSERT_EQ(table.rows.size(), 300);
    qsizetype cells = 0;
    for (const QStringList& row : table.rows)
        cells += row.size();
    // 300 rows of two cells each. Rows padded to the width of the table would hold 900,300.
    EXPECT_EQ(cells, 600);
    EXPECT_EQ(table.cell(299, 1), u"5000"_s);
    EXPECT_EQ(table.cell(299, 3000), u""_s);
}

TEST(TableFromDocument, EmptyTitleCellTakesTheColumnLetter)
{
    // The third title exists but is empty, and is replaced by the letter of its own position, 2.
    const CsvDocument doc{{{u"Nama"_s, u"Harga"_s, u""_s, u"Stok"_s}}, u","_s};
    const CsvTable table = tableFromDocument(doc, true);
    EXPECT_EQ(table.headers, (QStringList{u"Nama"_s, u"Harga"_s, u"C"_s, u"Stok"_s}));
    EXPECT_TRUE(table.rows.isEmpty());
}

TEST(TableFromDocument, WideTableTitlesBeyondZ)
{
    QStringList wide;
    // 27 columns are the fewest that reach index 26, the first one past "Z".
    for (int i = 0; i < 27; ++i)
        wide.append(u"v"_s);
    const CsvTable table = tableFromDocument(CsvDocument{{wide}, u","_s}, false);
    EXPECT_EQ(table.headers.at(26), u"A2"_s);
}

TEST(TableFromDocument, NoRowsGiveAnEmptyTable)
{
    // A header is asked for, yet there is no first row to take it from.
    EXPECT_EQ(tableFromDocument(CsvDocument{{}, u","_s}, true), CsvTable{});
}
