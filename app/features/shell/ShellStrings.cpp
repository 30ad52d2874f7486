/*
 * Copies the fixed texts into a map for QML and hands out one shared string table, made on first
 * use.
 */
#include "ShellStrings.h"

#include "varnoq_l10n/AppLocalizationsId.h"

namespace varnoq {

QVariantMap fixedTextsOf(const AppLocalizations& strings)
{
    QVariantMap texts;
// The key serves as both map key and method name: shellTabCheckout stores
// strings.shellTabCheckout().
#define VARNOQ_SHELL_TEXT(key, text) texts.insert(QStringLiteral(#key), strings.key());
    VARNOQ_FIXED_TEXTS(VARNOQ_SHELL_TEXT)
#undef VARNOQ_SHELL_TEXT
    return texts;
}

std::shared_ptr<const AppLocalizations> appStrings()
{
    static const std::shared_ptr<const AppLocalizations> strings = std::make_shared<AppLocalizationsId>();
    return strings;
}

} // namespace varnoq
