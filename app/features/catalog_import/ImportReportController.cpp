/*
 * Turns the outcome of a finished import into the texts of a report sheet and runs the undo of
 * that import. The outcome does not change after construction, so the facts, the total left out
 * and the reasons are worked out from it on each read. `_undo`, `_busy` and `_errorText` do
 * change, and `changed` announces them. The undo asks for confirmation, then hands the file key to
 * the DAO; its result fills the undo texts and also rules out a second undo.
 */
#include "features/catalog_import/ImportReportController.h"

#include "data/sync/FutureCoroutine.h"
#include "features/catalog_import/ImportConfirmController.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

ImportReportController::ImportReportController(ImportOutcome outcome, SheetHost* host, PosDao dao,
    std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : SheetController(parent)
    , _outcome(std::move(outcome))
    , _host(host)
    , _dao(std::move(dao))
    , _strings(std::move(strings))
{
    _text = {
        { "title", _strings->importReportTitle() },
        { "done", _strings->importReportDone() },
        { "another", _strings->importReportAnother() },
        { "undo", _strings->importReportUndo() },
    };
}

QVariantList ImportReportController::facts() const
{
    const ImportResult& r = _outcome.result;
    QVariantList list;
    const auto add = [&](const char* icon, const QString& text) {
        list.append(QVariantMap { { "icon", QString::fromLatin1(icon) }, { "text", text } });
    };
    // Added even at zero, so the list has at least one line; the facts below need a count above
    // zero.
    add("plus-circle", _strings->importReportCreated(r.added));
    if (r.updated > 0)
        add("pencil-simple", _strings->importReportUpdated(r.updated));
    if (r.categoriesCreated > 0)
        add("tag", _strings->importReportCategories(r.categoriesCreated));
    if (r.openingStockRows > 0)
        add("package", _strings->importReportStock(r.openingStockRows));
    return list;
}

QString ImportReportController::notImportedText() const
{
    // Rows with a taken barcode are counted by the length of their list: 2 existing, 1 invalid, 0
    // manual and 1 taken barcode give 4.
    const int sum = _outcome.skippedExisting + _outcome.skippedInvalid + _outcome.skippedManual
        + int(_outcome.result.barcodeTaken.size());
    return sum > 0 ? _strings->importReportNotImported(sum) : QString();
}

QStringList ImportReportController::reasonLines() const
{
    QStringList lines;
    if (_outcome.skippedExisting > 0)
        lines.append(_strings->importReportSkippedExisting(_outcome.skippedExisting));
    if (_outcome.skippedInvalid > 0)
        lines.append(_strings->importReportSkippedInvalid(_outcome.skippedInvalid));
    if (_outcome.skippedManual > 0)
        lines.append(_strings->importReportSkippedManual(_outcome.skippedManual));
    if (!_outcome.result.barcodeTaken.isEmpty()) {
        // The rows as the review page numbers them.
        QStringList rows;
        for (const int index : _outcome.result.barcodeTaken)
            rows.append(QString::number(index + 1));
        lines.append(_strings->importReportBarcodeTaken(rows.join(QStringLiteral(", "))));
    }
    return lines;
}

QString ImportReportController::undoDoneText() const
{
    return _undo ? _strings->importUndoDone(_undo->removed) : QString();
}

QString ImportReportController::undoKeptText() const
{
    return _undo && _undo->kept > 0 ? _strings->importUndoKept(_undo->kept) : QString();
}

void ImportReportController::finish()
{
    if (!_busy)
        emit closeRequested(false);
}

void ImportReportController::another()
{
    // Once the import is undone this answer is refused, and only `finish` still closes the report.
    if (!_busy && !_undo)
        emit closeRequested(true);
}

QFuture<void> ImportReportController::undoImport()
{
    if (_busy || !canUndo() || !_host)
        co_return;
    const bool confirmed = co_await confirmImportUndo(*_host, *_strings);
    // The confirmation suspends this call, so another one may have started or finished an undo
    // meanwhile; the state is tested again before the write.
    if (!confirmed || _busy || _undo)
        co_return;
    _busy = true;
    // A new attempt starts without the failure line of the last one.
    _errorText.clear();
    emit changed();
    try {
        const ImportUndo undo = co_await _dao.undoCatalogueImport(_outcome.fileKey);
        _undo = undo;
        _busy = false;
        emit changed();
        co_return;
    } catch (...) { }
    // A failed write ends up here with `_undo` still empty, so `canUndo` holds and the person can
    // try again.
    _busy = false;
    _errorText = _strings->errorGeneric();
    emit changed();
}

} // namespace varnoq
