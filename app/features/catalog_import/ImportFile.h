#pragma once

#include "data/import/CsvDocument.h"

#include <QString>

namespace varnoq {

// One picked import file, read and parsed: its name as the picker gave it,
// the parsed document and its key (first 16 lower-case hexadecimal digits
// of the SHA-256 of the decoded text's UTF-8).
struct ImportFile {
    QString name;
    CsvDocument document;
    QString fileKey;
};

} // namespace varnoq
