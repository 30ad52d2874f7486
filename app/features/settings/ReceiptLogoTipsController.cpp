#include "features/settings/ReceiptLogoTipsController.h"

#include "features/settings/SettingsTexts.h"
#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QClipboard>
#include <QGuiApplication>

namespace varnoq {

ReceiptLogoTipsController::ReceiptLogoTipsController(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : SheetController(parent), _strings(std::move(strings)), _text(SettingsTexts::all(*_strings))
{
}

QVariantList ReceiptLogoTipsController::tips() const
{
    const std::pair<QString, QString> tips[] = {
        {SettingsTexts::tips1Title(), SettingsTexts::tips1Body()}, {SettingsTexts::tips2Title(), SettingsTexts::tips2Body()}, {SettingsTexts::tips3Title(), SettingsTexts::tips3Body()},
        {SettingsTexts::tips4Title(), SettingsTexts::tips4Body()}, {SettingsTexts::tips5Title(), SettingsTexts::tips5Body()},
    };
    QVariantList list;
    int number = 1;
    for (const auto& [title, body] : tips)
        list.append(QVariantMap{{"number", number++}, {"title", title}, {"body", body}});
    return list;
}

QString ReceiptLogoTipsController::prompt() const
{
    return SettingsTexts::tipsPrompt();
}

void ReceiptLogoTipsController::copy()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(prompt());
    if (!_copied) {
        _copied = true;
        emit changed();
    }
}

} // namespace varnoq
