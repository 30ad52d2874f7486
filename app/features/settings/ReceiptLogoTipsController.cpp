/*
 * Supplies the fixed texts of the logo tips sheet from the localizations and copies the image
 * prompt to the clipboard, remembering that it did so.
 */
#include "features/settings/ReceiptLogoTipsController.h"

#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QClipboard>
#include <QGuiApplication>

namespace varnoq {

ReceiptLogoTipsController::ReceiptLogoTipsController(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : SheetController(parent), _strings(std::move(strings)), _text(fixedTextsOf(*_strings))
{
}

QVariantList ReceiptLogoTipsController::tips() const
{
    const std::pair<QString, QString> tips[] = {
        {_strings->tips1Title(), _strings->tips1Body()}, {_strings->tips2Title(), _strings->tips2Body()},
        {_strings->tips3Title(), _strings->tips3Body()}, {_strings->tips4Title(), _strings->tips4Body()},
        {_strings->tips5Title(), _strings->tips5Body()},
    };
    QVariantList list;
    // Numbers start at 1 and follow the array order, so moving an entry renumbers the tips.
    int number = 1;
    for (const auto& [title, body] : tips)
        list.append(QVariantMap{{"number", number++}, {"title", title}, {"body", body}});
    return list;
}

QString ReceiptLogoTipsController::prompt() const
{
    return _strings->tipsPrompt();
}

void ReceiptLogoTipsController::copy()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(prompt());
    // The flag is never reset, so changed is emitted for the first copy only. Later calls still
    // write the clipboard again.
    if (!_copied) {
        _copied = true;
        emit changed();
    }
}

} // namespace varnoq
