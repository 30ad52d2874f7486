/*
 * Decides whether a locale can be served and hands out the string table for it. Both lookups
 * follow the same path: check support, throw if the language is another one, otherwise create the
 * table. They differ only in how the language is found, by QLocale's own parsing or by cutting it
 * out of a name. As a failure is an exception, a caller who gets a pointer back has a usable table
 * and need not test for null.
 */
#include "varnoq_l10n/AppLocalizations.h"

#include "varnoq_l10n/AppLocalizationsId.h"

#include <QRegularExpression>

namespace varnoq {

namespace {

// The language part of a locale name such as "in_ID", "id-ID" or "id".
QString languageOf(const QString& localeName)
{
    // Works on a copy, cutting first and then normalising the case. An empty name stays empty and
    // so counts as unsupported.
    QString language = localeName;
    // Cuts at the first separator of the usual spellings: "id-Latn-ID", "id_ID" and "id.UTF-8" all
    // leave "id". Without a separator indexOf() gives -1 and the whole name is taken as the
    // language.
    const qsizetype cut = language.indexOf(QRegularExpression(QStringLiteral("[-_.@]")));
    if (cut >= 0)
        language.truncate(cut);
    language = language.toLower();
    // Runs after the cut and the lower-casing, so "IN_ID" is recognised too, while "en_IN" has
    // already become "en" and is not mistaken for the old code by its country part.
    if (language == u"in") // the legacy code of Indonesian
        language = QStringLiteral("id");
    return language;
}

} // namespace

// Compares the language alone, so a QLocale with any country or script passes as long as its
// language is Indonesian.
bool AppLocalizations::isSupported(const QLocale& locale)
{
    return locale.language() == QLocale::Indonesian;
}

// Compares the whole language part and not a prefix: "ID-id" passes, "ind" and "en_ID" do not.
bool AppLocalizations::isSupported(const QString& localeName)
{
    return languageOf(localeName) == u"id";
}

// The text is joined as a QString and then converted to UTF-8, because std::invalid_argument
// stores a std::string. The locale name sits in quotes so that an empty name can still be noticed
// in the message.
UnsupportedLocaleError::UnsupportedLocaleError(const QString& localeName)
    : std::invalid_argument(
          ("The string table has no texts for the locale \"" + localeName + "\"")
              .toStdString())
{
}

// Refuses an unsupported locale instead of falling back to Indonesian, so the caller decides what
// to show. The error carries QLocale's own name for the locale, such as "en_US".
std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QLocale& locale)
{
    if (!AppLocalizations::isSupported(locale))
        throw UnsupportedLocaleError(locale.name());
    // Each call makes a new table. Since the table has no state, two of them answer alike, and the
    // pointer to const can be shared freely by its holders.
    return std::make_shared<const AppLocalizationsId>();
}

// Like the QLocale overload, but the error quotes the name exactly as it was passed in, not the
// shortened language, so the message shows what the caller really asked for.
std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QString& localeName)
{
    if (!AppLocalizations::isSupported(localeName))
        throw UnsupportedLocaleError(localeName);
    return std::make_shared<const AppLocalizationsId>();
}

} // namespace varnoq
