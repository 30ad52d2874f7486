/*
 * Lets one row be corrected in a sheet and hands the corrected texts back as an `ImportRowEdit`.
 * The editor works on its own copy of the row, so the review's row changes only when the caller
 * applies the edit. `submit` checks the fields, stores the result and closes with true;
 * `showImportRowEditor` turns that answer into the result, or into none.
 */
#include "features/catalog_import/ImportRowEditorController.h"

#include "core/MoneyFormat.h"
#include "data/import/ImportParsing.h"
#include "features/catalog_import/ImportSheets.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QPointer>

namespace varnoq {

// The chosen category is read from `_row`, as the parameter has been moved from by then; `_row`
// must therefore stay declared before `_chosenCategory`.
ImportRowEditorController::ImportRowEditorController(
    ImportRowState row, QStringList categoryNames, std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : SheetController(parent)
    , _row(std::move(row))
    , _categoryNames(std::move(categoryNames))
    , _strings(std::move(strings))
    , _chosenCategory(_row.category.value_or(QString()).trimmed())
{
    _text = {
        { "close", _strings->importClose() },
        { "name", _strings->importFieldName() },
        { "price", _strings->importFieldPrice() },
        { "category", _strings->importFieldCategory() },
        { "categoryHint", _strings->importRowCategoryHint() },
        { "storeCategories", _strings->importRowStoreCategories() },
        { "barcode", _strings->importFieldBarcode() },
        { "stock", _strings->importFieldStock() },
        { "stockHint", _strings->importRowStockHint() },
        { "skip", _strings->importRowSkip() },
        { "save", _strings->importRowSave() },
    };
}

QString ImportRowEditorController::title() const
{
    return _strings->importRowTitle(_row.index + 1);
}

QString ImportRowEditorController::currencySymbol() const
{
    return MoneyFormat::active().symbol();
}

QString ImportRowEditorController::filterPrice(const QString& text) const
{
    QString filtered = text;
    // Each formatter works on the output of the one before, so their order counts.
    for (const auto& formatter : MoneyFormat::active().amountFormatters())
        filtered = formatter(filtered);
    return filtered;
}

void ImportRowEditorController::chooseCategory(const QString& name)
{
    _chosenCategory = name;
    emit changed();
}

bool ImportRowEditorController::submit(const QString& name, const QString& price, const QString& category,
    const QString& barcode, const QString& stock, bool skip)
{
    const QString trimmedName = name.trimmed();
    const std::optional<qint64> amount = MoneyFormat::active().parse(price);
    // An untracked row has no stock field: its stock text goes back as it stood.
    const QString stockText = (_row.tracked ? stock : _row.stockText).trimmed();
    // Kept before the checks, so a refused submit does not lose the category.
    _chosenCategory = category.trimmed();
    // A price that parses but is below 1, such as "0", is refused like an unreadable one.
    if (trimmedName.isEmpty() || !amount || *amount < 1) {
        _errorText = _strings->importRowRequired();
        emit changed();
        return false;
    }
    // An empty stock text passes as no count; text that is no count is refused only for a tracked
    // row, whose field can be corrected.
    if (_row.tracked && !stockText.isEmpty() && !parseImportCount(stockText)) {
        _errorText = _strings->importIssueBadStock();
        emit changed();
        return false;
    }
    ImportRowEdit edit;
    edit.name = trimmedName;
    // The parsed amount served only the check; the text itself goes back, since the review
    // classifies rows from their texts.
    edit.priceText = price;
    const QString trimmedBarcode = barcode.trimmed();
    if (!trimmedBarcode.isEmpty())
        edit.barcode = trimmedBarcode;
    if (!_chosenCategory.isEmpty())
        edit.category = _chosenCategory;
    edit.stockText = stockText;
    edit.skip = skip;
    // Stored before the close signal, because the continuation in `showImportRowEditor` reads it
    // from the editor.
    _result = edit;
    emit closeRequested(true);
    return true;
}

QFuture<std::optional<ImportRowEdit>> showImportRowEditor(SheetHost& host, const ImportRowState& row,
    const QStringList& categoryNames, std::shared_ptr<const AppLocalizations> strings)
{
    auto* editor = new ImportRowEditorController(row, categoryNames, std::move(strings));
    // The editor may be destroyed before the continuation runs, and the guard then turns null.
    // That case and an invalid answer both give no edit.
    QPointer<ImportRowEditorController> guard(editor);
    return showImportSheet(host, QStringLiteral("ImportRowEditorSheet"), editor)
        .then(QCoreApplication::instance(), [guard](const QVariant& answer) {
            if (!answer.isValid() || !guard)
                return std::optional<ImportRowEdit>();
            return guard->result();
        });
}

} // namespace varnoq
