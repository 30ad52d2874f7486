#pragma once

#include "data/import/CsvDocument.h"
#include "data/import/CsvTable.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <limits>

namespace varnoq {

// The text of an import file: UTF-16 (little or big endian) when the bytes
// begin with its byte-order mark, else strict UTF-8, or Latin-1 (one
// character per byte) when the bytes are not valid UTF-8. Never fails. A
// byte-order mark at the start is kept as U+FEFF.
QString decodeCsvBytes(const QByteArray& bytes);

// Splits delimited text into rows of trimmed cells; the delimiter ("," ";" or
// tab) is sniffed from the first non-blank line. Rows whose cells are all
// empty are dropped. Throws CsvFormatException for an unclosed quote, and
// CsvWidthException as soon as one row holds more than maxColumns cells
// (empty ones too): a single line of millions of delimiters is refused
// before it costs the memory of millions of cells.
CsvDocument parseCsv(const QString& text, qsizetype maxColumns = std::numeric_limits<qsizetype>::max());

// Squares a document off: one title per column of the widest row (the first
// row's cells when `hasHeader`, column letters where that row has none) and
// the data rows, each as long as its line (CsvTable::cell reads past the end
// as empty).
CsvTable tableFromDocument(const CsvDocument& document, bool hasHeader);

// The spreadsheet-style name of a 0-based column: "A" to "Z", then the letter
// followed by the round number: 26 is "A2", 51 "Z2", 52 "A3".
QString columnLetter(int column);

// Removes leading and trailing Unicode white space, the byte-order mark
// U+FEFF included.
QString trimCell(QStringView text);

} // namespace varnoq
