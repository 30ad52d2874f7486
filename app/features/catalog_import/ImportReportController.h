#pragma once

#include "data/db/PosDao.h"
#include "data/import/ImportUndo.h"
#include "features/auth/SheetController.h"
#include "features/catalog_import/ImportOutcome.h"

#include <QFuture>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;
class SheetHost;

// The report after an import: what it created and changed, what it left out
// and why; "Selesai" (answer false), "Impor file lain" (answer true) and
// the undo of this file's import.
class ImportReportController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QVariantList facts READ facts CONSTANT)
    Q_PROPERTY(QString notImportedText READ notImportedText CONSTANT)
    Q_PROPERTY(QStringList reasonLines READ reasonLines CONSTANT)
    Q_PROPERTY(bool undone READ undone NOTIFY changed)
    Q_PROPERTY(QString undoDoneText READ undoDoneText NOTIFY changed)
    Q_PROPERTY(QString undoKeptText READ undoKeptText NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    ImportReportController(ImportOutcome outcome, SheetHost* host, PosDao dao,
        std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    const ImportOutcome& outcome() const { return _outcome; }
    // {icon, text} per fact row, in order.
    QVariantList facts() const;
    // Empty when every row was imported.
    QString notImportedText() const;
    QStringList reasonLines() const;
    bool undone() const { return _undo.has_value(); }
    const std::optional<ImportUndo>& undoResult() const { return _undo; }
    QString undoDoneText() const;
    QString undoKeptText() const;
    // "Batalkan" is offered while nothing was undone and the import added products.
    bool canUndo() const { return !_undo && _outcome.result.added > 0; }
    bool busy() const { return _busy; }
    QString errorText() const { return _errorText; }
    QVariantMap text() const { return _text; }

    Q_INVOKABLE void finish();
    Q_INVOKABLE void another();
    Q_INVOKABLE void undo() { (void)undoImport(); }
    QFuture<void> undoImport();

signals:
    void changed();

private:
    ImportOutcome _outcome;
    SheetHost* _host;
    PosDao _dao;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    std::optional<ImportUndo> _undo;
    bool _busy = false;
    QString _errorText;
};

} // namespace varnoq
