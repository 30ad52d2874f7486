/*
 * Lets the person assign file columns to product fields and previews the effect on a few rows. The
 * controller works on its own document, mapping and header flag; setHeader() and setColumn()
 * change these and emit changed(), from which the sheet rereads its properties. apply() stores a
 * result and asks the sheet to close, and showImportMappingSheet() then reads that result. Closing
 * any other way leaves the result empty.
 */
#include "features/catalog_import/ImportMappingController.h"

#include "data/import/CsvReader.h"
#include "data/import/ImportParsing.h"
#include "features/catalog_import/ImportFieldLabels.h"
#include "features/catalog_import/ImportSheets.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QPointer>

namespace varnoq {

namespace {

CsvTable sampleTable(const CsvDocument& document, bool header)
{
    // The sheet shows column titles and at most a few rows: square off only
    // what it needs, with the widest row of the file deciding the columns.
    CsvTable table = tableFromDocument(document, header);
    if (table.rows.size() > ImportMappingController::kPreviewRows)
        table.rows.resize(ImportMappingController::kPreviewRows);
    return table;
}

} // namespace

// _table is built from the members _document and _header, not from the moved-from parameters. This
// relies on both being declared before _table in the class, since members are initialised in
// declaration order.
ImportMappingController::ImportMappingController(CsvDocument document, QString fileName, bool header,
    ImportMapping mapping, std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : SheetController(parent)
    , _document(std::move(document))
    , _fileName(std::move(fileName))
    , _header(header)
    , _mapping(std::move(mapping))
    , _table(sampleTable(_document, _header))
    , _strings(std::move(strings))
{
    _text = {
        { "title", _strings->importMappingTitle() },
        { "intro", _strings->importMappingIntro() },
        { "header", _strings->importMappingHeader() },
        { "unused", _strings->importMappingUnused() },
        { "sample", _strings->importMappingSample() },
        { "apply", _strings->importMappingApply() },
        { "close", _strings->importClose() },
    };
}

QVariantList ImportMappingController::fields() const
{
    QVariantList list;
    // The position in this list is the index that setColumn() expects as `field`, so both must
    // follow kImportFields.
    for (const ImportField field : kImportFields) {
        QVariantList taken;
        // Columns held by the other fields, which setColumn() would refuse. With name on 0 and
        // price on 2, name gets [2], price gets [0] and an unmapped field gets both.
        for (const auto& [other, column] : _mapping.columns())
            if (other != field)
                taken.append(column);
        list.append(QVariantMap {
            { "label", importFieldLabel(field, *_strings) },
            { "column", _mapping[field].value_or(-1) },
            { "taken", taken },
        });
    }
    return list;
}

bool ImportMappingController::previewVisible() const
{
    return _mapping.hasNameAndPrice() && !_table.rows.isEmpty();
}

QStringList ImportMappingController::previewLabels() const
{
    QStringList labels;
    for (const ImportField field : kImportFields)
        if (_mapping[field])
            labels.append(importFieldLabel(field, *_strings));
    return labels;
}

QVariantList ImportMappingController::previewRows() const
{
    QVariantList rows;
    for (qsizetype r = 0; r < _table.rows.size() && r < kPreviewRows; ++r) {
        QStringList cells;
        // Skips unmapped fields in the same order as previewLabels(), so each cell stays under its
        // label.
        for (const ImportField field : kImportFields)
            if (const auto column = _mapping[field])
                cells.append(_table.cell(r, *column));
        rows.append(cells);
    }
    return rows;
}

void ImportMappingController::setHeader(bool header)
{
    _header = header;
    _table = sampleTable(_document, _header);
    // Changing the header flag changes the titles the guess is based on, so the mapping is guessed
    // again, but only until the person has set a column; after that their choice is kept.
    if (!_mappingEdited)
        _mapping = guessMapping(_table.headers);
    _errorText.clear();
    emit changed();
}

void ImportMappingController::setColumn(int field, int column)
{
    if (field < 0 || field >= int(kImportFields.size()))
        return;
    const ImportField which = kImportFields[size_t(field)];
    // Stays empty for a negative column, which clears the field's assignment.
    std::optional<int> chosen;
    if (column >= 0) {
        if (column >= _table.headers.size())
            return;
        for (const auto& [other, used] : _mapping.columns())
            if (other != which && used == column)
                return; // taken by another field
        chosen = column;
    }
    // Clearing a field counts as an edit too, and stops setHeader() from guessing over it. Refused
    // calls return earlier and leave the flag alone.
    _mappingEdited = true;
    _mapping = _mapping.withColumn(which, chosen);
    _errorText.clear();
    emit changed();
}

bool ImportMappingController::apply()
{
    if (!_mapping.hasNameAndPrice()) {
        _errorText = _strings->importMappingRequired();
        emit changed();
        return false;
    }
    // Must be set before closeRequested is emitted, because the continuation in
    // showImportMappingSheet() reads it once the sheet has closed.
    _result = ImportMappingResult { _mapping, _header };
    emit closeRequested(true);
    return true;
}

QFuture<std::optional<ImportMappingResult>> showImportMappingSheet(SheetHost& host, const CsvDocument& document,
    const QString& fileName, bool header, const ImportMapping& mapping, std::shared_ptr<const AppLocalizations> strings)
{
    auto* sheet = new ImportMappingController(document, fileName, header, mapping, std::move(strings));
    // The sheet may already be destroyed when the continuation runs; the guarded pointer is then
    // null and the outcome is the same as closing without applying.
    QPointer<ImportMappingController> guard(sheet);
    return showImportSheet(host, QStringLiteral("ImportMappingSheet"), sheet)
        .then(QCoreApplication::instance(), [guard](const QVariant& answer) {
            if (!answer.isValid() || !guard)
                return std::optional<ImportMappingResult>();
            return guard->result();
        });
}

} // namespace varnoq
