#pragma once

#include "data/import/CsvDocument.h"
#include "data/import/CsvTable.h"
#include "data/import/ImportMapping.h"
#include "features/auth/SheetController.h"
#include "features/catalog_import/ImportMappingResult.h"

#include <QFuture>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;
class SheetHost;

// The column-mapping sheet: which file column feeds which product field and
// whether the first row holds titles, on private copies of the review
// page's values. "Terapkan" hands them back once name and price are mapped.
class ImportMappingController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString fileName MEMBER _fileName CONSTANT)
    Q_PROPERTY(bool header READ header NOTIFY changed)
    Q_PROPERTY(QStringList columns READ columns NOTIFY changed)
    Q_PROPERTY(QVariantList fields READ fields NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool previewVisible READ previewVisible NOTIFY changed)
    Q_PROPERTY(QStringList previewLabels READ previewLabels NOTIFY changed)
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    static constexpr int kPreviewRows = 3;

    ImportMappingController(CsvDocument document, QString fileName, bool header, ImportMapping mapping,
        std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    bool header() const { return _header; }
    const ImportMapping& mapping() const { return _mapping; }
    bool mappingEdited() const { return _mappingEdited; }
    QStringList columns() const { return _table.headers; }
    // Per field in field order: {label, column (-1: none), taken (columns of
    // the other fields)}.
    QVariantList fields() const;
    QString errorText() const { return _errorText; }
    // The sample is shown only while name and price are mapped and the file
    // has data rows.
    bool previewVisible() const;
    QStringList previewLabels() const;
    QVariantList previewRows() const;
    QVariantMap text() const { return _text; }

    const std::optional<ImportMappingResult>& result() const { return _result; }

    Q_INVOKABLE void setHeader(bool header);
    // `column` -1 is "Tidak dipakai"; a column another field uses is refused.
    Q_INVOKABLE void setColumn(int field, int column);
    Q_INVOKABLE bool apply();
    Q_INVOKABLE void close() { emit closeRequested(QVariant()); }

signals:
    void changed();

private:
    CsvDocument _document;
    QString _fileName;
    bool _header;
    ImportMapping _mapping;
    bool _mappingEdited = false;
    QString _errorText;
    CsvTable _table;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    std::optional<ImportMappingResult> _result;
};

QFuture<std::optional<ImportMappingResult>> showImportMappingSheet(SheetHost& host, const CsvDocument& document,
    const QString& fileName, bool header, const ImportMapping& mapping,
    std::shared_ptr<const AppLocalizations> strings);

} // namespace varnoq
