#pragma once

#include "features/auth/SheetController.h"
#include "features/catalog_import/ImportRowEdit.h"
#include "features/catalog_import/ImportRowState.h"

#include <QFuture>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;
class SheetHost;

// The editor of one import row: checks the typed texts and hands back the
// corrections with "Simpan baris" (include the row) or "Lewati baris"
// (leave it out). It writes nothing.
class ImportRowEditorController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString priceText READ priceText CONSTANT)
    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(QString barcode READ barcode CONSTANT)
    Q_PROPERTY(QString stockText READ stockText CONSTANT)
    Q_PROPERTY(bool tracked READ tracked CONSTANT)
    Q_PROPERTY(QStringList categoryNames READ categoryNames CONSTANT)
    Q_PROPERTY(QString chosenCategory READ chosenCategory NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString currencySymbol READ currencySymbol CONSTANT)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    ImportRowEditorController(ImportRowState row, QStringList categoryNames,
        std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    QString title() const;
    QString name() const { return _row.name; }
    QString priceText() const { return _row.priceText; }
    QString category() const { return _row.category.value_or(QString()); }
    QString barcode() const { return _row.barcode.value_or(QString()); }
    QString stockText() const { return _row.stockText; }
    bool tracked() const { return _row.tracked; }
    QStringList categoryNames() const { return _categoryNames; }
    // The category the chips show as chosen (set by a chip tap or a check).
    QString chosenCategory() const { return _chosenCategory; }
    QString errorText() const { return _errorText; }
    QString currencySymbol() const;
    QVariantMap text() const { return _text; }

    // The edit once the sheet closed with one.
    const std::optional<ImportRowEdit>& result() const { return _result; }

    // The price field's text with what an amount cannot hold dropped.
    Q_INVOKABLE QString filterPrice(const QString& text) const;
    Q_INVOKABLE void chooseCategory(const QString& name);
    // Checks the fields and closes with the edit; false (and the message)
    // when a field is wrong.
    Q_INVOKABLE bool submit(const QString& name, const QString& price, const QString& category, const QString& barcode,
        const QString& stock, bool skip);
    Q_INVOKABLE void close() { emit closeRequested(QVariant()); }

signals:
    void changed();

private:
    ImportRowState _row;
    QStringList _categoryNames;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    QString _chosenCategory;
    QString _errorText;
    std::optional<ImportRowEdit> _result;
};

// Opens the row editor; the edit, or nothing when it was closed without one.
QFuture<std::optional<ImportRowEdit>> showImportRowEditor(SheetHost& host, const ImportRowState& row,
    const QStringList& categoryNames, std::shared_ptr<const AppLocalizations> strings);

} // namespace varnoq
