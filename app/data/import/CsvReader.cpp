#include "data/import/CsvReader.h"

#include "data/import/CsvFormatException.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace varnoq {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

bool isTrimmed(QChar c)
{
    return c.isSpace() || c.unicode() == kByteOrderMark;
}

// The first line (split at line feeds) that holds more than white space,
// or an empty view when there is none.
QStringView firstTextLine(QStringView text)
{
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(start, end - start);
        if (!trimCell(line).isEmpty())
            return line;
        start = end + 1;
    }
    return {};
}

QChar sniffDelimiter(QStringView text)
{
    const QStringView line = firstTextLine(text);
    constexpr std::array<char16_t, 3> candidates{u',', u';', u'\t'};
    std::array<qsizetype, 3> counts{0, 0, 0};
    for (QChar c : line) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (c.unicode() == candidates[i])
                ++counts[i];
        }
    }
    size_t best = 0;
    for (size_t i = 1; i < candidates.size(); ++i) {
        if (counts[i] > counts[best])
            best = i;
    }
    return QChar(candidates[best]);
}

bool allEmpty(const QStringList& row)
{
    return std::all_of(row.cbegin(), row.cend(), [](const QString& cell) { return cell.isEmpty(); });
}

} // namespace

QString trimCell(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString decodeCsvBytes(const QByteArray& bytes)
{
    // "Unicode text" of spreadsheet programs: UTF-16 behind its byte-order
    // mark, which stays in the text as U+FEFF like the UTF-8 one.
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf16.decode(bytes);
    }

    // Stateless: a sequence cut off at the end is an error, not pending input.
    // ConvertInitialBom: a leading BOM stays in the text; parseCsv drops it.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

CsvDocument parseCsv(const QString& input, qsizetype maxColumns)
{
    QStringView text(input);
    if (!text.isEmpty() && text.front().unicode() == kByteOrderMark)
        text = text.sliced(1);

    const QChar delimiter = sniffDelimiter(text);

    QList<QStringList> rows;
    QStringList row;
    QString field;
    int line = 1;
    bool inQuotes = false;

    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < size && text[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field.append(c);
            }
            continue;
        }
        if (c == u'"') {
            inQuotes = true;
        } else if (c == delimiter) {
            row.append(trimCell(field));
            field.clear();
            // The cell after this delimiter would be one too many.
            if (row.size() >= maxColumns)
                throw CsvWidthException(line);
        } else if (c == u'\n') {
            row.append(trimCell(field));
            field.clear();
            rows.append(std::move(row));
            row = QStringList();
            ++line;
        } else if (c == u'\r') {
            // Dropped: CRLF files read like LF files.
        } else {
            field.append(c);
        }
    }
    if (inQuotes)
        throw CsvFormatException(line);

    row.append(trimCell(field));
    if (row.size() >= 2 || !row.front().isEmpty())
        rows.append(std::move(row));

    rows.removeIf(allEmpty);
    return CsvDocument{std::move(rows), QString(delimiter)};
}

QString columnLetter(int column)
{
    const QChar letter(u'A' + column % 26);
    if (column < 26)
        return QString(letter);
    return letter + QString::number(column / 26 + 1);
}

CsvTable tableFromDocument(const CsvDocument& document, bool hasHeader)
{
    CsvTable table;
    if (document.rows.isEmpty())
        return table;

    qsizetype width = 0;
    for (const QStringList& row : document.rows)
        width = std::max(width, row.size());

    table.headers.reserve(width);
    for (qsizetype i = 0; i < width; ++i) {
        const int column = static_cast<int>(i);
        if (hasHeader) {
            const QStringList& first = document.rows.front();
            const QString title = i < first.size() ? first[i] : QString();
            table.headers.append(title.isEmpty() ? columnLetter(column) : title);
        } else {
            table.headers.append(columnLetter(column));
        }
    }

    // Rows stay as long as their lines: padding every row to the widest one
    // would let a single long line multiply the work by the row count.
    table.rows = document.rows;
    if (hasHeader)
        table.rows.removeFirst();
    return table;
}

} // namespace varnoq
