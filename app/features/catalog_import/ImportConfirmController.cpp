/*
 * Shows a yes-or-no question as a sheet and turns the value the sheet closes with into a bool
 * future. The two public functions differ only in the texts they pass and share ask() for
 * everything else.
 */
#include "features/catalog_import/ImportConfirmController.h"

#include "features/catalog_import/ImportSheets.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>

namespace varnoq {

ImportConfirmController::ImportConfirmController(
    QString title, QString message, QString cancel, QString confirm, QObject* parent)
    : SheetController(parent)
    , _title(std::move(title))
    , _message(std::move(message))
    , _cancel(std::move(cancel))
    , _confirm(std::move(confirm))
{ }

namespace {

QFuture<bool> ask(SheetHost& host, ImportConfirmController* question)
{
    // The continuation works on the closing value alone and never touches `question`, so it does
    // not depend on how long the controller lives. It is bound to the application object and
    // therefore runs in that object's thread.
    return showImportSheet(host, QStringLiteral("ImportConfirmSheet"), question)
        .then(QCoreApplication::instance(), [](const QVariant& answer) {
            // Closed any other way counts as no.
            return answer.isValid() && answer.toBool();
        });
}

} // namespace

QFuture<bool> confirmDiscardImport(SheetHost& host, const AppLocalizations& strings)
{
    return ask(host,
        new ImportConfirmController(strings.importDiscardTitle(), strings.importDiscardBody(), strings.importCancel(),
            strings.importDiscardConfirm()));
}

QFuture<bool> confirmImportUndo(SheetHost& host, const AppLocalizations& strings)
{
    return ask(host,
        new ImportConfirmController(
            strings.importUndoTitle(), strings.importUndoBody(), strings.importCancel(), strings.importReportUndo()));
}

} // namespace varnoq
