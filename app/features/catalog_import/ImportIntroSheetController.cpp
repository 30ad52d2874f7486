/*
 * Supplies the texts of the introduction sheet and puts the template on the clipboard. The texts
 * are fetched once in the constructor, so the localisation object is not kept afterwards.
 */
#include "features/catalog_import/ImportIntroSheetController.h"

#include "varnoq_l10n/AppLocalizations.h"

#include <QClipboard>
#include <QGuiApplication>

namespace varnoq {

ImportIntroSheetController::ImportIntroSheetController(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : SheetController(parent)
{
    _text = {
        { "title", strings->importIntroTitle() },
        { "body", strings->importIntroBody() },
        { "note", strings->importIntroNote() },
        { "copy", strings->importIntroCopy() },
        { "copied", strings->importIntroCopied() },
        { "pick", strings->importIntroPick() },
        { "later", strings->importIntroLater() },
    };
}

QString ImportIntroSheetController::templateText()
{
    return QStringLiteral("nama,harga,barcode,kategori,stok\n"
                          "Kopi Susu,15000,8991234567890,Minuman,24\n");
}

void ImportIntroSheetController::copyTemplate()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(templateText());
    // The flag only ever goes from false to true, so a second copy writes the clipboard again but
    // sends no further change signal.
    if (!_templateCopied) {
        _templateCopied = true;
        emit changed();
    }
}

} // namespace varnoq
