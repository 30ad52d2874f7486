// Catalogue files exported by LibreOffice Calc from fixtures/katalog.ods
// (see fixtures/make_fixtures.sh), read the way the import flow reads them.
#include "data/import/CsvReader.h"
#include "data/import/ImportParsing.h"

#include "ImportTestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace Qt::StringLiterals;

namespace {

// Throws rather than returning an empty array, so a missing file stops the test with its path
// instead of surfacing later as a puzzling parse mismatch. The VARNOQ_IMPORT_FIXTURES macro must
// be defined as the fixture directory when the test is built.
QByteArray fixture(const QString& name)
{
    const QString path = QString::fromUtf8(VARNOQ_IMPORT_FIXTURES) + u"/"_s + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + path.toStdString());
    return file.readAll();
}

// One exported file and the delimiter parseCsv must detect in it. The expected rows are not part
// of the parameter, because each file must yield the same ones.
struct Exported {
    QString file;
    QString delimiter;
};

class SpreadsheetExport : public ::testing::TestWithParam<Exported> {};

// Builds a row the way the preview should deliver it. Tracked is fixed to true because the
// exported sheets have a stock column, and an empty price implies badPrice, so only row 5 below
// carries an issue.
CatalogueImportRow expected(int index, QString name, std::optional<qint64> price, std::optional<qint64> cost,
                            std::optional<QString> barcode, QString category, std::optional<qint64> stock)
{
    CatalogueImportRow row;
    row.index = index;
    row.name = std::move(name);
    row.price = price;
    row.cost = cost;
    row.barcode = std::move(barcode);
    row.category = std::move(category);
    row.stock = stock;
    row.tracked = true;
    if (!price)
        row.issue = ImportIssueKind::badPrice;
    return row;
}

} // namespace

TEST_P(SpreadsheetExport, ReadsTheSameCatalogue)
{
    const QString text = decodeCsvBytes(fixture(GetParam().file));
    const CsvDocument document = parseCsv(text);
    EXPECT_EQ(document.delimiter, GetParam().delimiter);
    // These two checks must stop the test: front() needs at least one row, and the rest treats the
    // first row as titles.
    ASSERT_FALSE(document.rows.isEmpty());
    ASSERT_TRUE(looksLikeHeader(document.rows.front()));

    const CsvTable table = tableFromDocument(document, true);
    EXPECT_EQ(table.headers, (QStringList{u"Nama Produk"_s, u"Harga Jual"_s, u"Harga Beli"_s, u"Barcode"_s,
                                          u"Kategori"_s, u"Stok"_s}));
    const ImportMapping mapping = guessMapping(table.headers);
    EXPECT_EQ(mapping.columns().size(), 6u);

    // With an empty context no product can match and no category is required, so the issues can
    // come only from the cells themselves.
    const ImportPreview preview = buildImportPreview(ImportContext{}, mapping, table);
    EXPECT_TRUE(preview.stockMapped);
    // Row 3 holds a comma inside its name, which must not split the cell in the comma files. Rows
    // 4 and 6 have no stock figure and still carry no issue. Row 7 keeps its lower-case category
    // as written.
    const QList<CatalogueImportRow> rows{
        expected(0, u"Kopi Susu"_s, 15000, 9000, u"8991234567890"_s, u"Minuman"_s, 24),
        expected(1, u"Teh Manis"_s, 5000, 2000, {}, u"Minuman"_s, 100),
        expected(2, u"Café Latte"_s, 22000, 12500, u"8990001112223"_s, u"Minuman"_s, 12),
        expected(3, u"Roti Bakar, Cokelat"_s, 18000, {}, u"8992223334445"_s, u"Makanan"_s, 1250),
        expected(4, u"Kue \"Spesial\""_s, 12500, 7000, {}, u"Kue"_s, {}),
        // 1500.5 in the sheet: a price with a fraction is flagged, not imported at another value.
        expected(5, u"Permen Jahe"_s, {}, 900, u"8994445556667"_s, u"Permen"_s, 30),
        // A line break inside the quoted name: a blank in the product name.
        expected(6, u"Paket Hemat Kopi + Roti"_s, 30000, 18000, {}, u"Paket"_s, {}),
        expected(7, u"Air Mineral 600ml"_s, 4000, 2500, u"8993334445556"_s, u"minuman"_s, 48),
    };
    // Stops on a differing count, since the loop below indexes both lists with the same i.
    ASSERT_EQ(preview.rows.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(preview.rows[i], rows[i]) << "row " << i << ": " << preview.rows[i].name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(LibreOffice,
                         SpreadsheetExport,
                         ::testing::Values(Exported{u"katalog-utf8-bom.csv"_s, u","_s},
                                           Exported{u"katalog-titikkoma.csv"_s, u";"_s},
                                           Exported{u"katalog-latin1.csv"_s, u","_s},
                                           Exported{u"katalog-tab-crlf.csv"_s, u"\t"_s}),
                         [](const ::testing::TestParamInfo<Exported>& info) {
                             // Test names may not contain the dots and hyphens of the file names,
                             // so the index is used instead.
                             return std::to_string(info.index);
                         });

// Looks at the raw bytes, so that a regenerated fixture which lost its BOM, encoding or line ends
// fails here instead of quietly weakening the parameterised test.
TEST(SpreadsheetExportBytes, EncodingsAndLineEndsAreWhatTheTestsClaim)
{
    const QByteArray bom = fixture(u"katalog-utf8-bom.csv"_s);
    EXPECT_TRUE(bom.startsWith("\xEF\xBB\xBF"));
    const QString bomText = decodeCsvBytes(bom);
    // Decoding keeps the BOM as a character; parseCsv has to drop it, or the first title would not
    // equal its plain text.
    EXPECT_EQ(bomText.front().unicode(), 0xFEFF);
    EXPECT_EQ(parseCsv(bomText).rows.front().front(), u"Nama Produk"_s);

    const QByteArray latin1 = fixture(u"katalog-latin1.csv"_s);
    // A lone E9 byte followed by a blank is not valid UTF-8, so decodeCsvBytes cannot read this
    // file as UTF-8 and still produce the é.
    EXPECT_TRUE(latin1.contains("Caf\xE9 Latte"));
    EXPECT_TRUE(decodeCsvBytes(latin1).contains(u"Café Latte"_s));

    const QByteArray crlf = fixture(u"katalog-tab-crlf.csv"_s);
    EXPECT_TRUE(crlf.contains("\r\n"));
    EXPECT_TRUE(crlf.contains("Hemat\nKopi")); // a line break inside a cell stays LF

    const QByteArray semicolons = fixture(u"katalog-titikkoma.csv"_s);
    // Here the fractional price is written with a decimal comma, which must be refused just like
    // one written with a point.
    EXPECT_TRUE(semicolons.contains("Permen Jahe;1500,5;"));
}
