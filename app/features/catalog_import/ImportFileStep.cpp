/*
 * Turns a picked path into a parsed import file or into the text of a refusal. load() reads the
 * bytes through readBytes() and passes them to fromBytes(), which decodes, parses, counts and
 * finally hashes. The checks run in that order and the first one that fails decides the text. No
 * state is kept between calls.
 */
#include "features/catalog_import/ImportFileStep.h"

#include "data/import/CsvFormatException.h"
#include "data/import/CsvReader.h"
#include "data/import/ImportParsing.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace varnoq {

ImportFileStep::Bytes ImportFileStep::readBytes(const QString& path)
{
    Bytes result;
    const QFileInfo info(path);
    // Only regular files: opening a pipe or a device could block the till
    // or never end.
    if (path.isEmpty() || !info.exists() || !info.isFile() || !info.isReadable())
        return result;
    if (info.size() > kMaxBytes) {
        result.tooLarge = true;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return result;
    // Asking for one byte more than the limit reveals a file that grew after the size test:
    // 10,485,761 bytes read means too large, 10,485,760 is still accepted.
    QByteArray bytes = file.read(kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return result;
    if (bytes.size() > kMaxBytes) {
        result.tooLarge = true;
        return result;
    }
    result.bytes = std::move(bytes);
    return result;
}

QString ImportFileStep::fileKeyOf(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    // Sixteen hexadecimal digits are the first 8 bytes of the 32-byte digest.
    return QString::fromLatin1(digest.toHex().left(16));
}

ImportFileStep::Outcome ImportFileStep::load(const QString& path, const AppLocalizations& strings)
{
    const Bytes read = readBytes(path);
    if (read.tooLarge)
        return { std::nullopt, strings.importFileTooLarge() };
    // An empty optional means the read failed. A file of zero bytes gives a present but empty
    // array and goes on to fromBytes().
    if (!read.bytes)
        return { std::nullopt, strings.importFileUnreadable() };
    return fromBytes(QFileInfo(path).fileName(), *read.bytes, strings);
}

ImportFileStep::Outcome ImportFileStep::fromBytes(
    const QString& name, const QByteArray& bytes, const AppLocalizations& strings)
{
    // Repeated here because fromBytes() can also be called directly, without the limit in
    // readBytes().
    if (bytes.size() > kMaxBytes)
        return { std::nullopt, strings.importFileTooLarge() };
    const QString text = decodeCsvBytes(bytes);
    ImportFile file;
    file.name = name;
    try {
        file.document = parseCsv(text, kMaxColumns);
    } catch (const CsvFormatException& error) {
        return { std::nullopt, strings.importParseFailed(error.line()) };
    } catch (const CsvWidthException& error) {
        return { std::nullopt, strings.importTooManyColumns(error.line()) };
    }
    const auto& rows = file.document.rows;
    if (rows.isEmpty())
        return { std::nullopt, strings.importFileEmpty() };
    // A recognised title row does not count against the limit: 2001 rows pass with a title row
    // (2000 data rows) and are refused without one. A file with nothing but titles gives 0 and
    // counts as empty.
    const qsizetype dataRows = rows.size() - (looksLikeHeader(rows.first()) ? 1 : 0);
    if (dataRows < 1)
        return { std::nullopt, strings.importFileEmpty() };
    if (dataRows > kMaxDataRows)
        return { std::nullopt, strings.importTooManyRows(dataRows) };
    // The key is taken from the decoded text, not the raw bytes, so files that decode to the same
    // text share a key whatever their names.
    file.fileKey = fileKeyOf(text);
    return { std::move(file), QString() };
}

} // namespace varnoq
