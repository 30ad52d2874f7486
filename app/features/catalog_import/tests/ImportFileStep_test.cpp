/*
 * Checks how a path becomes either a parsed file or a refusal text: limits on bytes, products and
 * columns, unreadable paths, broken quoting, decoding and the file key. Inputs are written to a
 * temporary directory or taken from stored fixtures, then mostly passed through
 * ImportFileStep::load, so reading, decoding and parsing are covered together. Refusals are
 * compared word for word, so a changed limit or wording has to be changed here too.
 */
#include "ImportTestSupport.h"
#include "features/catalog_import/ImportFileStep.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace varnoq::testing {

namespace {

class ImportFileStepTest : public ::testing::Test {
protected:
    // The QFile closes and flushes when the method returns, so the path can be read at once. A
    // file of the same name is overwritten, which lets a loop reuse one name.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    ImportFileStep::Outcome load(const QString& path) { return ImportFileStep::load(path, *strings); }

    // A file of a title row and `rows` data rows padded to exactly `size` bytes.
    QByteArray paddedFile(int rows, qint64 size)
    {
        QByteArray bytes = "nama,harga,catatan\n";
        for (int i = 0; i < rows; ++i)
            bytes += "Produk " + QByteArray::number(i) + ",1000,x\n";
        // Without its newline the last row stays open, so the padding lengthens its third cell
        // instead of starting a new row. The padding stops one byte short of the size to leave
        // room for the final newline.
        bytes.chop(1);
        // Grow the last cell up to the size wanted.
        bytes += QByteArray(size - bytes.size() - 1, 'x');
        bytes += '\n';
        return bytes;
    }

    QTemporaryDir dir;
    std::shared_ptr<const AppLocalizations> strings = importStrings();
};

// The title row comes on top of count, so count is the number of products either way.
QByteArray rowsOf(int count, bool title)
{
    QByteArray bytes = title ? "nama,harga\n" : "";
    for (int i = 0; i < count; ++i)
        bytes += "Produk " + QByteArray::number(i) + ",1000\n";
    return bytes;
}

} // namespace

TEST_F(ImportFileStepTest, AFileOfExactlyTheLimitIsReadAndOneByteMoreIsRefused)
{
    const QByteArray exact = paddedFile(3, ImportFileStep::kMaxBytes);
    // 10 * 1024 * 1024, written out so that a change of the constant fails here.
    ASSERT_EQ(exact.size(), 10'485'760);
    const auto accepted = load(write("pas.csv", exact));
    ASSERT_TRUE(accepted.file) << accepted.refusal.toStdString();
    // Three data rows and the title row, which the document keeps.
    EXPECT_EQ(accepted.file->document.rows.size(), 4);

    const auto refused = load(write("lebih.csv", paddedFile(3, ImportFileStep::kMaxBytes + 1)));
    EXPECT_FALSE(refused.file);
    EXPECT_EQ(refused.refusal, "File terlalu besar. Maksimal 10 MB.");
}

TEST_F(ImportFileStepTest, AHugeSparseFileIsRefusedBySizeWithoutBeingRead)
{
    const QString path = dir.filePath("besar.csv");
    {
        // The inner block closes the file before it is examined.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(4) << 30)); // 4 GiB, no blocks written
    }
    const auto read = ImportFileStep::readBytes(path);
    EXPECT_TRUE(read.tooLarge);
    EXPECT_FALSE(read.bytes);
    EXPECT_EQ(load(path).refusal, "File terlalu besar. Maksimal 10 MB.");
}

TEST_F(ImportFileStepTest, PipesFoldersAndMissingFilesAreUnreadableWithoutBlocking)
{
    const QString pipe = dir.filePath("pipa.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString unreadable = "File tidak bisa dibaca. Coba file CSV lain.";
    // Opening the pipe would wait for a writer for ever: it is never opened.
    EXPECT_EQ(load(pipe).refusal, unreadable);
    // A folder, a missing file and an empty path give the same text as the pipe.
    EXPECT_EQ(load(dir.path()).refusal, unreadable);
    EXPECT_EQ(load(dir.filePath("hilang.csv")).refusal, unreadable);
    EXPECT_EQ(load(QString()).refusal, unreadable);
}

TEST_F(ImportFileStepTest, RowLimitsCountTheTitleRowOnlyWhenThereIsOne)
{
    struct Case {
        int rows;
        bool title;
        QString refusal; // empty: accepted
    };
    // The limit counts products, not lines: 2000 products under a title make 2001 lines and pass,
    // while 2001 lines without a title are refused. A title alone holds no product, but a single
    // line without a title is one.
    const QList<Case> cases {
        { 2000, true, "" },
        { 2001, true, "2001 baris. Maksimal 2.000 produk." },
        { 2000, false, "" },
        { 2001, false, "2001 baris. Maksimal 2.000 produk." },
        { 0, true, "File ini tidak berisi produk." },
        { 1, false, "" },
    };
    for (const Case& c : cases) {
        const auto outcome = load(write("baris.csv", rowsOf(c.rows, c.title)));
        EXPECT_EQ(outcome.refusal, c.refusal) << c.rows << " rows, title " << c.title;
        // An outcome carries a file exactly when it has no refusal text.
        EXPECT_EQ(outcome.file.has_value(), c.refusal.isEmpty());
    }
}

TEST_F(ImportFileStepTest, ColumnsAreBoundedLikeSizeAndRows)
{
    // The start is already two cells and each further comma opens an empty one, so 200 cells need
    // 198 commas. The count must be at least 2.
    const auto row = [](int cells) {
        QByteArray line = "Kopi,1000";
        line += QByteArray(cells - 2, ',');
        return line + '\n';
    };
    // Exactly the limit is read, one column more is refused on its line.
    const auto wide = load(write("lebar.csv", "nama,harga\n" + row(ImportFileStep::kMaxColumns)));
    ASSERT_TRUE(wide.file) << wide.refusal.toStdString();
    // The title has only two cells, so a wider row is neither cut nor refused for being wider than
    // the title.
    EXPECT_EQ(wide.file->document.rows[1].size(), ImportFileStep::kMaxColumns);
    EXPECT_EQ(load(write("lebih.csv", "nama,harga\n" + row(ImportFileStep::kMaxColumns + 1))).refusal,
        "Baris 2 punya lebih dari 200 kolom. Maksimal 200 kolom.");

    // A 10 MB file whose one row holds 10.5 million commas (empty cells).
    QByteArray huge = "nama,harga\nKopi,1000\nTeh,";
    // One byte is left for the newline. The file then lies exactly on the byte limit and passes
    // the size check, so the refusal has to come from the column check.
    huge += QByteArray(ImportFileStep::kMaxBytes - huge.size() - 1, ',');
    huge += '\n';
    ASSERT_EQ(huge.size(), ImportFileStep::kMaxBytes);
    EXPECT_EQ(load(write("koma.csv", huge)).refusal, "Baris 3 punya lebih dari 200 kolom. Maksimal 200 kolom.");
}

TEST_F(ImportFileStepTest, SpreadsheetExportsOfTwoThousandAndTwoThousandOneRows)
{
    const auto accepted = load(fixturePath("produk-2000.csv"));
    ASSERT_TRUE(accepted.file) << accepted.refusal.toStdString();
    // 2000 products and the title row.
    EXPECT_EQ(accepted.file->document.rows.size(), 2001);
    EXPECT_EQ(load(fixturePath("produk-2001.csv")).refusal, "2001 baris. Maksimal 2.000 produk.");
}

TEST_F(ImportFileStepTest, EmptyBlankAndBrokenFilesAreRefusedWithTheirTexts)
{
    EXPECT_EQ(load(write("kosong.csv", "")).refusal, "File ini tidak berisi produk.");
    // Lines of spaces or of empty cells alone do not count as products.
    EXPECT_EQ(load(write("spasi.csv", "\n  \n,,\n")).refusal, "File ini tidak berisi produk.");
    EXPECT_EQ(load(write("judul.csv", "Nama Produk,Harga\n")).refusal, "File ini tidak berisi produk.");
    EXPECT_EQ(load(write("kutip.csv", "nama,harga\nKopi,1000\n\"Teh,2000\nRoti,3000\n")).refusal,
        "File tidak bisa dibaca di baris 5.");
}

TEST_F(ImportFileStepTest, TheKeyIsTheSameForTheSameTextAndFollowsTheDecodedText)
{
    const auto first = load(write("a.csv", "nama,harga\nKopi,1000\n"));
    const auto second = load(write("b.txt", "nama,harga\nKopi,1000\n"));
    ASSERT_TRUE(first.file && second.file);
    // Neither the name nor the extension of a file enters its key.
    EXPECT_EQ(first.file->fileKey, second.file->fileKey);
    EXPECT_EQ(first.file->fileKey.size(), 16);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(first.file->fileKey).hasMatch());
    // SHA-256 of the UTF-8 of the decoded text: a Latin-1 file and its UTF-8
    // twin have the same text, so the same key.
    const auto latin1 = load(write("c.csv", QByteArray("nama,harga\nCaf\xe9,1000\n")));
    // A lone byte e9 before a comma is not valid UTF-8, so the first file can only give the right
    // letter through the Latin-1 reading.
    const auto utf8 = load(write("d.csv", QByteArray("nama,harga\nCaf\xc3\xa9,1000\n")));
    ASSERT_TRUE(latin1.file && utf8.file);
    EXPECT_EQ(latin1.file->fileKey, utf8.file->fileKey);
    // The key covers the whole text, title row and final newline included, not just the parsed
    // products.
    EXPECT_EQ(utf8.file->fileKey, ImportFileStep::fileKeyOf(QStringLiteral("nama,harga\nCafé,1000\n")));
    EXPECT_EQ(latin1.file->document.rows.at(1).at(0), QStringLiteral("Café"));
    EXPECT_EQ(first.file->name, "a.csv");
}

TEST_F(ImportFileStepTest, APictureNulBytesAndAHugeCellNeverCrash)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const auto fromPicture = load(write("foto.csv", png));
    // Whether picture bytes happen to parse is left open; the outcome must only hold a file or a
    // message, not neither.
    EXPECT_TRUE(fromPicture.file || !fromPicture.refusal.isEmpty());

    // The length is passed because an array built from the pointer alone would end at the NUL
    // inside the cell.
    const auto withNul = load(write("nul.csv", QByteArray("nama,harga\nKo\0pi,1000\n", 23)));
    ASSERT_TRUE(withNul.file) << withNul.refusal.toStdString();

    const auto bigCell = load(write("sel.csv", "nama,harga\n" + QByteArray(1 << 20, 'A') + ",1000\n"));
    ASSERT_TRUE(bigCell.file);
    // 1 << 20 is 1,048,576 characters, well under the byte limit, and the cell comes back uncut.
    EXPECT_EQ(bigCell.file->document.rows.at(1).at(0).size(), 1 << 20);
}

} // namespace varnoq::testing
