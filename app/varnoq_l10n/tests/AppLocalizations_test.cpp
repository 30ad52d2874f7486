/*
 * Checks the Indonesian texts by calling them on one shared constant object and comparing whole
 * strings. The first tests pin down how numbers, symbols and odd argument values come out. A later
 * one runs through the value-text macro tables, so an entry added there is tested without a new
 * line here. The last covers the lookup by locale name and by QLocale, including the error for
 * other languages.
 */
#include "varnoq_l10n/AppLocalizationsId.h"

#include <gtest/gtest.h>

using namespace varnoq;

namespace {

const AppLocalizationsId strings;

// The word stays the same for 1 and 1000, digits get no grouping separator (1000, not 1.000), and
// a negative number keeps its plain hyphen, as in -1234567.
TEST(AppLocalizationsTest, IntegersArePlainDigitsWithoutPluralForms)
{
    EXPECT_EQ(strings.checkoutItems(1), u"1 item");
    EXPECT_EQ(strings.checkoutItems(1000), u"1000 item");
    EXPECT_EQ(strings.opnameStockResult(3, -2), u"Stok 3 \u2192 -2");
    EXPECT_EQ(strings.importRowTitle(-1234567), u"Baris -1234567");
}

TEST(AppLocalizationsTest, TemplatesKeepTheirSymbolsAndQuotes)
{
    struct Case {
        QString actual;
        QString expected;
    };
    // Amounts and rates such as "Rp1.150" and "11,5" arrive already formatted and must come out as
    // given. The "2.000" in the row limit text belongs to the template, while the 2500 before it
    // is an argument and so stays ungrouped.
    const Case cases[] = {
        {strings.checkoutBarcodeMissing(899123), QStringLiteral("Barcode \"899123\" tidak ditemukan.")},
        {strings.checkoutBarcodeMissing(QStringLiteral("ABC-1")), QStringLiteral("Barcode \"ABC-1\" tidak ditemukan.")},
        {strings.incomingNoMatchAdd(QStringLiteral("Gula")), QStringLiteral("Tambah produk \"Gula\"")},
        {strings.incomingBatchSummary(2, 6), u"2 produk \u00b7 6 unit"_qs},
        {strings.incomingSummary(2, 6), u"2 produk \u00b7 +6 unit"_qs},
        {strings.updateDownloading(QStringLiteral("1.2.3"), 40), u"Mengunduh versi 1.2.3\u2026 40%"_qs},
        {strings.settingsLowStockValue(5), u"\u2264 5"_qs},
        {strings.receiptTaxIncluded(QStringLiteral("11")), QStringLiteral("PPN 11% (termasuk)")},
        {strings.checkoutTaxIncluded(QStringLiteral("11,5"), QStringLiteral("Rp1.150")),
            u"Termasuk PPN 11,5% \u00b7 Rp1.150"_qs},
        {strings.catalogMargin(QStringLiteral("Rp2.000"), 25), QStringLiteral("Laba Rp2.000 (25%)")},
        {strings.historyDayCount(QVariant(12)), QStringLiteral("12 transaksi")},
        {strings.historyDayVoids(QStringLiteral("3")), QStringLiteral("3 dibatalkan")},
        {strings.importTooManyRows(2500), QStringLiteral("2500 baris. Maksimal 2.000 produk.")},
        {strings.onboardingStepProgress(1, 2), QStringLiteral("Langkah 1 dari 2")},
        {strings.authResendIn(30), QStringLiteral("Kirim ulang (30 dtk)")},
        {strings.errorGeneric(), QStringLiteral("Terjadi kesalahan. Coba lagi.")},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong text.
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(AppLocalizationsTest, ArgumentValuesAreInsertedUnchanged)
{
    // A value that looks like a placeholder is not expanded again.
    EXPECT_EQ(strings.taxExample(QStringLiteral("{total}"), QStringLiteral("%1")), u"{total} \u2192 %1"_qs);
    // A null string fills its placeholder with nothing, and the template's space before it
    // remains.
    EXPECT_EQ(strings.checkoutPayConfirm(QString()), QStringLiteral("Bayar "));
}

// Every value-built text fills each of its placeholders; the table holds at
// least the 85 of the original set (later screens add their own).
TEST(AppLocalizationsTest, EveryTemplateFillsItsPlaceholders)
{
    int count = 0;
    // Picks a sample value by the type of a null pointer, which is never dereferenced. None of the
    // samples contains a brace, so a brace found in the result comes from the template.
    const auto sample = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        if constexpr (std::is_same_v<T, qint64>)
            return qint64(7);
        else if constexpr (std::is_same_v<T, QString>)
            return QStringLiteral("x");
        else
            return QVariant(QStringLiteral("x"));
    };
    // Counts each text and names its key on failure, since the macros hide which entry was
    // running.
    const auto check = [&](const QString& text, const char* key) {
        ++count;
        EXPECT_FALSE(text.contains(u'{') || text.contains(u'}')) << key << ": " << text.toStdString();
    };
    using Int = qint64;
    using Text = QString;
    using Any = QVariant;
// The key serves both as the method to call and, stringized, as the label; the argument names and
// the template are ignored.
#define CHECK_1(key, t1, a1, tmpl) check(strings.key(sample(static_cast<t1*>(nullptr))), #key);
#define CHECK_2(key, t1, a1, t2, a2, tmpl) \
    check(strings.key(sample(static_cast<t1*>(nullptr)), sample(static_cast<t2*>(nullptr))), #key);
    VARNOQ_VALUE_TEXTS_1(CHECK_1)
    VARNOQ_VALUE_TEXTS_2(CHECK_2)
#undef CHECK_1
#undef CHECK_2
    EXPECT_GE(count, 85);
}

TEST(AppLocalizationsTest, LoadsOnlyForIndonesian)
{
    // The older language code "in" must work like "id", also with a region or script added.
    for (const char* name : {"id", "id_ID", "in", "in_ID", "id-Latn-ID"}) {
        EXPECT_TRUE(AppLocalizations::isSupported(QString::fromLatin1(name))) << name;
        EXPECT_NE(lookupAppLocalizations(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_TRUE(AppLocalizations::isSupported(QLocale(QStringLiteral("in"))));
    EXPECT_EQ(lookupAppLocalizations(QLocale(QStringLiteral("in")))->salesRangeToday(), u"Hari ini");

    EXPECT_FALSE(AppLocalizations::isSupported(QStringLiteral("en")));
    EXPECT_THROW(lookupAppLocalizations(QStringLiteral("en")), UnsupportedLocaleError);
    EXPECT_THROW(lookupAppLocalizations(QLocale(QLocale::English)), UnsupportedLocaleError);
    // Catches the error by hand because its message is checked too: it must contain the full
    // requested name, region included.
    try {
        lookupAppLocalizations(QStringLiteral("en_US"));
    } catch (const UnsupportedLocaleError& e) {
        EXPECT_NE(std::string(e.what()).find("en_US"), std::string::npos);
    }
}

} // namespace
