#pragma once

#include "features/catalog_import/ImportFile.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The file step of an import: reads one picked file within the limits,
// decodes and hashes it, parses it and counts its data rows. Any refusal
// comes back as the text the till shows.
class ImportFileStep {
public:
    static constexpr qint64 kMaxBytes = 10'485'760; // 10 MiB
    static constexpr int kMaxDataRows = 2000;
    // Columns of the widest row: a catalogue needs a handful, a wide
    // spreadsheet export some dozens; beyond this the review page's work
    // (each row's cells) would grow past what the till can show at once.
    static constexpr int kMaxColumns = 200;

    struct Outcome {
        std::optional<ImportFile> file;
        QString refusal; // set exactly when there is no file
    };

    // Reads a regular file of at most kMaxBytes. The size is tested before
    // anything is read, devices and pipes are never opened, and never more
    // than kMaxBytes + 1 bytes are read (a file that grows meanwhile is
    // still refused). The refusal is "too large" or "unreadable".
    struct Bytes {
        std::optional<QByteArray> bytes;
        bool tooLarge = false;
    };
    static Bytes readBytes(const QString& path);

    // The key of a decoded file text.
    static QString fileKeyOf(const QString& text);

    // Everything after the picker: read, decode, hash, parse (at most
    // kMaxColumns columns), count.
    static Outcome load(const QString& path, const AppLocalizations& strings);
    // The same from bytes already read (the benchmark and the path above).
    static Outcome fromBytes(const QString& name, const QByteArray& bytes, const AppLocalizations& strings);
};

} // namespace varnoq
