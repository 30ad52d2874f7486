/*
 * Holds the two import switches on a private copy until the person saves. The setters change only
 * that copy, save() turns it into the result and requests closing, and showImportOptionsSheet()
 * returns the result to the caller. Closing without saving gives an empty optional, so the caller
 * can tell "unchanged" from "saved with both switches off".
 */
#include "features/catalog_import/ImportOptionsController.h"

#include "features/catalog_import/ImportSheets.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QPointer>

namespace varnoq {

ImportOptionsController::ImportOptionsController(bool hasExisting, bool stockMapped, ImportOptions current,
    std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : SheetController(parent)
    , _hasExisting(hasExisting)
    , _stockMapped(stockMapped)
    , _options(current)
{
    _text = {
        { "title", strings->importOptionsTitle() },
        { "close", strings->importClose() },
        { "updateExisting", strings->importUpdateExisting() },
        { "updateExistingHint", strings->importUpdateExistingHint() },
        { "includeStock", strings->importIncludeStock() },
        { "includeStockHint", strings->importIncludeStockHint() },
        { "save", strings->importOptionsSave() },
    };
}

void ImportOptionsController::setUpdateExisting(bool on)
{
    // A switch that is not shown keeps its value.
    if (!_hasExisting || _options.updateExisting == on)
        return;
    _options.updateExisting = on;
    emit changed();
}

void ImportOptionsController::setIncludeStock(bool on)
{
    // Ignored without a mapped stock column, so save() then returns the value the sheet was opened
    // with. Setting the current value again emits nothing.
    if (!_stockMapped || _options.includeStock == on)
        return;
    _options.includeStock = on;
    emit changed();
}

void ImportOptionsController::save()
{
    // Stored before the signal, since the continuation below reads result() after the sheet
    // closes.
    _result = _options;
    emit closeRequested(true);
}

QFuture<std::optional<ImportOptions>> showImportOptionsSheet(SheetHost& host, bool hasExisting, bool stockMapped,
    bool includeStock, bool updateExisting, std::shared_ptr<const AppLocalizations> strings)
{
    // ImportOptions takes updateExisting first, while this function's parameters list includeStock
    // first. Both are bool, so a swap would compile unnoticed.
    auto* sheet = new ImportOptionsController(
        hasExisting, stockMapped, ImportOptions { updateExisting, includeStock }, std::move(strings));
    QPointer<ImportOptionsController> guard(sheet);
    return showImportSheet(host, QStringLiteral("ImportOptionsSheet"), sheet)
        .then(QCoreApplication::instance(), [guard](const QVariant& answer) {
            // close() sends an invalid value, which ends here, as does a controller that was
            // destroyed before the continuation ran.
            if (!answer.isValid() || !guard)
                return std::optional<ImportOptions>();
            return guard->result();
        });
}

} // namespace varnoq
