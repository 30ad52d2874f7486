/*
 * Joins the application's fixed texts and the settings table into one map, so a text can be found
 * by the name of its method.
 */
#include "features/settings/SettingsTexts.h"

#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

QString SettingsTexts::settingsStaffCount(qint64 count)
{
    return QStringLiteral("%1 karyawan").arg(count);
}

QVariantMap SettingsTexts::all(const AppLocalizations& strings)
{
    // Filled first, so a settings text replaces an application text with the same key.
    QVariantMap map = fixedTextsOf(strings);
#define VARNOQ_SETTINGS_ENTRY(key, text) map.insert(QStringLiteral(#key), key());
    VARNOQ_SETTINGS_TEXTS(VARNOQ_SETTINGS_ENTRY)
#undef VARNOQ_SETTINGS_ENTRY
    return map;
}

} // namespace varnoq
