// Import files are outside input: any bytes must decode, parse (or fail with
// CsvFormatException) and classify without a crash or a sanitizer report.
#include "data/import/CsvFormatException.h"
#include "data/import/CsvReader.h"
#include "data/import/ImportParsing.h"

#include <cstdint>
#include <cstdlib>

using namespace varnoq;

namespace {

// Aborts by itself instead of using assert, so the checks also hold in builds with NDEBUG.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = decodeCsvBytes(bytes);
    // Only empty input may decode to empty text.
    check(size == 0 || !text.isEmpty());

    try {
        const CsvDocument document = parseCsv(text);
        check(document.delimiter == QStringLiteral(",") || document.delimiter == QStringLiteral(";")
              || document.delimiter == QStringLiteral("\t"));
        // Cells must arrive already trimmed, and a row whose cells are all empty must have been
        // dropped by the parser.
        for (const QStringList& row : document.rows) {
            bool anyText = false;
            for (const QString& cell : row) {
                check(cell == trimCell(cell));
                anyText = anyText || !cell.isEmpty();
            }
            check(anyText);
        }

        // The emptiness test comes first because front() on an empty list is undefined.
        const bool hasHeader = !document.rows.isEmpty() && looksLikeHeader(document.rows.front());
        const CsvTable table = tableFromDocument(document, hasHeader);
        // Rows keep their own cells; none is wider than the titles.
        for (const QStringList& row : table.rows)
            check(row.size() <= table.headers.size());

        // Whatever columns the guess finds or misses, each table row must give one preview row.
        const ImportPreview guessed = buildImportPreview(ImportContext{}, guessMapping(table.headers), table);
        check(guessed.rows.size() == table.rows.size());

        // Feed every cell to the cell readers, whatever the titles say.
        ImportContext context;
        // The lowest bit of the first byte picks the setting, so both cases get fuzzed: 'a' (0x61)
        // requires a category, 'b' (0x62) does not.
        context.categoryRequired = size > 0 && (data[0] & 1) != 0;
        // The columns are fixed at 0 to 5 even when the table is narrower, so fields without a
        // cell are exercised too.
        const ImportMapping everyField({{ImportField::name, 0},
                                        {ImportField::price, 1},
                                        {ImportField::cost, 2},
                                        {ImportField::barcode, 3},
                                        {ImportField::category, 4},
                                        {ImportField::stock, 5}});
        const ImportPreview preview = buildImportPreview(context, everyField, table);
        check(preview.rows.size() == table.rows.size());
        for (const CatalogueImportRow& row : preview.rows) {
            check(!row.stock || *row.stock >= 0);
            // A row without an issue must have a price above zero; a row with one may lack it.
            check(row.issue || (row.price && *row.price > 0));
            // The product id and the exists issue must come together: neither may appear alone.
            check(row.existingProductId.has_value() == (row.issue == ImportIssueKind::exists));
        }
    } catch (const CsvFormatException& e) {
        // Lines count from 1, so text with two line feeds allows 1 to 3. Other exception types are
        // not caught and end the run as a crash.
        check(e.line() >= 1 && e.line() <= 1 + text.count(QLatin1Char('\n')));
    }
    return 0;
}
