/*
 * Splits a platform locale name into language and region and proposes a currency from them.
 * systemLocale feeds the first preferred language to parse, parse hands the pieces to the
 * constructor, and the constructor swaps deprecated codes for current ones. detectCurrency then
 * searches the region table, the language table and finally a fixed default. The tables are
 * constant and searched from the front, so an earlier entry would win over a later one with the
 * same key.
 */
#include "core/LocaleTag.h"

#include <QLocale>
#include <QRegularExpression>

namespace varnoq {

namespace {

// One table row. The views point at string literals, which live as long as the program, so the
// tables can be constexpr and own nothing.
struct Pair {
    QLatin1StringView from;
    QLatin1StringView to;
};

// Keys are lower case and compared exactly, so a new entry must be lower case too.
constexpr Pair languageReplacements[] = {
    {QLatin1StringView("in"), QLatin1StringView("id")},
    {QLatin1StringView("iw"), QLatin1StringView("he")},
    {QLatin1StringView("ji"), QLatin1StringView("yi")},
    {QLatin1StringView("jw"), QLatin1StringView("jv")},
    {QLatin1StringView("mo"), QLatin1StringView("ro")},
};

// Keys are upper case here. Replacements run before the currency lookup, so regionCurrencies needs
// an entry for the new code only: BU arrives there as MM and finds MMK.
constexpr Pair regionReplacements[] = {
    {QLatin1StringView("BU"), QLatin1StringView("MM")},
    {QLatin1StringView("DD"), QLatin1StringView("DE")},
    {QLatin1StringView("FX"), QLatin1StringView("FR")},
    {QLatin1StringView("TP"), QLatin1StringView("TL")},
    {QLatin1StringView("YD"), QLatin1StringView("YE")},
    {QLatin1StringView("ZR"), QLatin1StringView("CD")},
};

// Gives the replacement for a code, or the code itself when no row has it. The search stops at the
// first hit and does not look the result up again, so a row must lead straight to the final code.
// The pointer pair lets tables of different lengths share the function.
QString replaced(const QString& code, const Pair* begin, const Pair* end)
{
    for (const Pair* p = begin; p != end; ++p) {
        if (code == p->from)
            return p->to;
    }
    return code;
}

// Region to currency.
constexpr Pair regionCurrencies[] = {
    {QLatin1StringView("ID"), QLatin1StringView("IDR")}, {QLatin1StringView("MY"), QLatin1StringView("MYR")},
    {QLatin1StringView("SG"), QLatin1StringView("SGD")}, {QLatin1StringView("PH"), QLatin1StringView("PHP")},
    {QLatin1StringView("TH"), QLatin1StringView("THB")}, {QLatin1StringView("VN"), QLatin1StringView("VND")},
    {QLatin1StringView("BN"), QLatin1StringView("BND")}, {QLatin1StringView("KH"), QLatin1StringView("USD")},
    {QLatin1StringView("LA"), QLatin1StringView("LAK")}, {QLatin1StringView("MM"), QLatin1StringView("MMK")},
    {QLatin1StringView("IN"), QLatin1StringView("INR")}, {QLatin1StringView("LK"), QLatin1StringView("LKR")},
    {QLatin1StringView("BD"), QLatin1StringView("BDT")}, {QLatin1StringView("NP"), QLatin1StringView("NPR")},
    {QLatin1StringView("PK"), QLatin1StringView("PKR")}, {QLatin1StringView("AU"), QLatin1StringView("AUD")},
    {QLatin1StringView("NZ"), QLatin1StringView("NZD")}, {QLatin1StringView("JP"), QLatin1StringView("JPY")},
    {QLatin1StringView("KR"), QLatin1StringView("KRW")}, {QLatin1StringView("CN"), QLatin1StringView("CNY")},
    {QLatin1StringView("HK"), QLatin1StringView("HKD")}, {QLatin1StringView("TW"), QLatin1StringView("TWD")},
    {QLatin1StringView("MO"), QLatin1StringView("MOP")}, {QLatin1StringView("US"), QLatin1StringView("USD")},
    {QLatin1StringView("CA"), QLatin1StringView("CAD")}, {QLatin1StringView("MX"), QLatin1StringView("MXN")},
    {QLatin1StringView("BR"), QLatin1StringView("BRL")}, {QLatin1StringView("GB"), QLatin1StringView("GBP")},
    {QLatin1StringView("IE"), QLatin1StringView("EUR")}, {QLatin1StringView("FR"), QLatin1StringView("EUR")},
    {QLatin1StringView("DE"), QLatin1StringView("EUR")}, {QLatin1StringView("ES"), QLatin1StringView("EUR")},
    {QLatin1StringView("IT"), QLatin1StringView("EUR")}, {QLatin1StringView("NL"), QLatin1StringView("EUR")},
    {QLatin1StringView("PT"), QLatin1StringView("EUR")}, {QLatin1StringView("AT"), QLatin1StringView("EUR")},
    {QLatin1StringView("BE"), QLatin1StringView("EUR")}, {QLatin1StringView("GR"), QLatin1StringView("EUR")},
    {QLatin1StringView("FI"), QLatin1StringView("EUR")}, {QLatin1StringView("CH"), QLatin1StringView("CHF")},
    {QLatin1StringView("SE"), QLatin1StringView("SEK")}, {QLatin1StringView("NO"), QLatin1StringView("NOK")},
    {QLatin1StringView("DK"), QLatin1StringView("DKK")}, {QLatin1StringView("PL"), QLatin1StringView("PLN")},
    {QLatin1StringView("CZ"), QLatin1StringView("CZK")}, {QLatin1StringView("HU"), QLatin1StringView("HUF")},
    {QLatin1StringView("RO"), QLatin1StringView("RON")}, {QLatin1StringView("TR"), QLatin1StringView("TRY")},
    {QLatin1StringView("RU"), QLatin1StringView("RUB")}, {QLatin1StringView("UA"), QLatin1StringView("UAH")},
    {QLatin1StringView("IL"), QLatin1StringView("ILS")}, {QLatin1StringView("SA"), QLatin1StringView("SAR")},
    {QLatin1StringView("AE"), QLatin1StringView("AED")}, {QLatin1StringView("QA"), QLatin1StringView("QAR")},
    {QLatin1StringView("KW"), QLatin1StringView("KWD")}, {QLatin1StringView("EG"), QLatin1StringView("EGP")},
    {QLatin1StringView("ZA"), QLatin1StringView("ZAR")}, {QLatin1StringView("NG"), QLatin1StringView("NGN")},
    {QLatin1StringView("KE"), QLatin1StringView("KES")}, {QLatin1StringView("GH"), QLatin1StringView("GHS")},
};

// Language to currency, for locales without a known region.
constexpr Pair languageCurrencies[] = {
    {QLatin1StringView("id"), QLatin1StringView("IDR")}, {QLatin1StringView("ms"), QLatin1StringView("MYR")},
    {QLatin1StringView("en"), QLatin1StringView("USD")}, {QLatin1StringView("th"), QLatin1StringView("THB")},
    {QLatin1StringView("vi"), QLatin1StringView("VND")}, {QLatin1StringView("fil"), QLatin1StringView("PHP")},
    {QLatin1StringView("ja"), QLatin1StringView("JPY")}, {QLatin1StringView("ko"), QLatin1StringView("KRW")},
    {QLatin1StringView("zh"), QLatin1StringView("CNY")}, {QLatin1StringView("hi"), QLatin1StringView("INR")},
    {QLatin1StringView("ar"), QLatin1StringView("SAR")}, {QLatin1StringView("fr"), QLatin1StringView("EUR")},
    {QLatin1StringView("de"), QLatin1StringView("EUR")}, {QLatin1StringView("es"), QLatin1StringView("EUR")},
    {QLatin1StringView("pt"), QLatin1StringView("EUR")}, {QLatin1StringView("it"), QLatin1StringView("EUR")},
    {QLatin1StringView("nl"), QLatin1StringView("EUR")}, {QLatin1StringView("tr"), QLatin1StringView("TRY")},
    {QLatin1StringView("ru"), QLatin1StringView("RUB")},
};

// The table length N is deduced from the array, so rows can be added without keeping a count. An
// empty result lets detectCurrency tell a missing key from a found one and move on to its next
// table.
template <size_t N>
std::optional<QString> lookUp(const Pair (&table)[N], const QString& key)
{
    for (const Pair& p : table) {
        if (key == p.from)
            return QString(p.to);
    }
    return std::nullopt;
}

} // namespace

// Replacing codes here, not in parse, covers tags built directly as well. Since equality compares
// the stored members, a tag made from "in" equals one made from "id". A missing region stays
// missing and is not guessed from the language.
LocaleTag::LocaleTag(QString languageCode, std::optional<QString> regionCode)
    : _languageCode(replaced(languageCode, std::begin(languageReplacements), std::end(languageReplacements)))
    , _regionCode(regionCode
              ? std::optional<QString>(
                    replaced(*regionCode, std::begin(regionReplacements), std::end(regionReplacements)))
              : std::nullopt)
{
}

LocaleTag LocaleTag::parse(QStringView tag)
{
    QString text = tag.trimmed().toString();
    // POSIX names carry an encoding and a modifier: "en_US.UTF-8@euro".
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    // The cut must come before the split. Otherwise the hyphen in "en_US.UTF-8" would give the
    // pieces "en", "US.UTF" and "8", none of which after the first has the form of a region, and
    // US would be lost.
    if (cut >= 0)
        text.truncate(cut);
    const QStringList pieces = text.split(QRegularExpression(QStringLiteral("[-_]")));
    std::optional<QString> region;
    // Two letters or three digits make a region, as in "US" or "419". Anchoring both ends passes
    // over a four-letter script, so "zh_Hans_CN" skips "Hans" and takes "CN".
    static const QRegularExpression regionForm(QStringLiteral("^([A-Za-z]{2}|[0-9]{3})\\z"));
    // Starts at 1 because a two-letter language such as "de" also has the form of a region. The
    // first fitting piece wins and later ones are ignored.
    for (qsizetype i = 1; i < pieces.size() && !region; ++i) {
        if (regionForm.match(pieces[i]).hasMatch())
            region = pieces[i];
    }
    // Blank text gives an empty language and no region, for which detectCurrency ends at its
    // default.
    return LocaleTag(pieces.value(0), region);
}

QString detectCurrency(const LocaleTag& locale)
{
    // The region goes first because a language spans several currencies: "fr-CH" gives CHF, while
    // "fr" alone gives EUR. Upper-casing lets "fr-ch" match the table as well.
    if (locale.regionCode()) {
        if (auto currency = lookUp(regionCurrencies, locale.regionCode()->toUpper()))
            return *currency;
    }
    // Reached without a region or with one that has no row: "es-419" finds nothing for 419 and
    // gives EUR through "es". The language is compared as stored, without changing its case.
    if (auto currency = lookUp(languageCurrencies, locale.languageCode()))
        return *currency;
    return QStringLiteral("IDR");
}

LocaleTag systemLocale()
{
    const QStringList preferred = QLocale::system().uiLanguages();
    // first() requires a non-empty list, so this check has to stay ahead of it.
    if (preferred.isEmpty())
        return LocaleTag(QStringLiteral("id"), QStringLiteral("ID"));
    return LocaleTag::parse(preferred.first());
}

} // namespace varnoq
