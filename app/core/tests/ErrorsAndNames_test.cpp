/*
 * Checks small lookups and parsers, mostly with tables of inputs and expected results: error codes
 * to Indonesian messages, release versions, the currency for a locale tag, and names for tills and
 * devices. The tests share only the constant strings object, so their order does not matter. Most
 * loops add the row's input to a failure, which tells the rows apart. The device label tests
 * expect the Windows platform name.
 */
#include "core/LocaleTag.h"
#include "core/LocalizedError.h"
#include "core/ReleaseVersion.h"
#include "core/SyncException.h"
#include "core/TillNames.h"
#include "varnoq_l10n/AppLocalizationsId.h"

#include <QSet>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace varnoq;

namespace {

const AppLocalizationsId strings;

QString errorText(const QString& code, const QString& message = QString())
{
    // The status is 500 for every code, so a row such as not_found shows that the text follows the
    // code and not the status.
    return localizedError(strings, SyncException(code, message, 500));
}

TEST(LocalizedErrorTest, CodeTable)
{
    // Some codes share a text, such as store_inactive and store_suspended. Each row is also given
    // a server message, which must lose against the text for a known code.
    const struct {
        const char* code;
        const char* text;
    } table[] = {
        {"network", "Tidak bisa terhubung ke server. Periksa koneksi internet."},
        {"timeout", "Server tidak merespons. Coba lagi sebentar."},
        {"unauthorized", "Sesi tidak valid. Silakan masuk lagi."},
        {"invalid_credentials", "Email atau kata sandi salah. Periksa lalu coba lagi."},
        {"invalid_code", "Kode salah atau sudah kedaluwarsa. Minta kode baru."},
        {"code_unconfirmed", "Kode belum dikonfirmasi. Kirim kodenya lewat WhatsApp dulu."},
        {"email_unverified", "Email ini belum diverifikasi. Daftar dengan email yang sama untuk meminta kode baru."},
        {"forbidden", "Kamu tidak punya akses untuk tindakan ini."},
        {"not_found", "Data tidak ditemukan."},
        {"conflict", "Data ini sudah dipakai. Muat ulang lalu coba lagi."},
        {"email_taken", "Email ini sudah terdaftar. Masukkan kata sandi, lalu ketuk Masuk."},
        {"phone_taken", "Nomor WhatsApp ini sudah dipakai akun lain. Pakai nomor lain, atau masuk ke akun yang memakai nomor ini."},
        {"till_revoked", "Kasir ini tidak lagi terhubung ke toko. Masuk dengan akun pemilik untuk menyambungkannya lagi."},
        {"already_verified", "Nomor WhatsApp ini sudah diverifikasi."},
        {"store_inactive", "Toko sedang dinonaktifkan."},
        {"store_deleted", "Toko ini sudah dihapus pemiliknya. Hubungi pemilik toko."},
        {"validation_failed", "Data belum valid. Periksa isian yang ditandai."},
        {"invalid_json", "Data belum valid. Periksa isian yang ditandai."},
        {"rate_limited", "Terlalu banyak percobaan. Tunggu sebentar."},
        {"store_suspended", "Toko sedang dinonaktifkan."},
        {"ai_unavailable", "Foto gagal dibaca. Coba foto lain."},
        {"server_error", "Terjadi gangguan di server. Coba lagi."},
        {"payload_too_large", "Foto terlalu besar. Pilih foto yang lebih kecil."},
        {"invalid_response", "Terjadi gangguan di server. Coba lagi."},
    };
    for (const auto& row : table)
        EXPECT_EQ(errorText(QString::fromLatin1(row.code), QStringLiteral("pesan server")), QString::fromUtf8(row.text))
            << row.code;
}

TEST(LocalizedErrorTest, FallsBackToMessageThenGenericText)
{
    // For an unknown code the message is shown as it came; without a message the generic text
    // remains.
    EXPECT_EQ(errorText(QStringLiteral("teapot"), QStringLiteral("Server 502")), u"Server 502");
    EXPECT_EQ(errorText(QStringLiteral("teapot")), u"Terjadi kesalahan. Coba lagi.");
    // Codes match exactly.
    EXPECT_EQ(errorText(QStringLiteral("NETWORK"), QStringLiteral("x")), u"x");
    EXPECT_EQ(localizedError(strings, std::runtime_error("Keranjang masih kosong.")), u"Keranjang masih kosong.");
    EXPECT_EQ(localizedError(strings, std::make_exception_ptr(std::runtime_error("disk penuh"))), u"disk penuh");
    // A SyncException inside an exception_ptr is still looked up by its code, while other standard
    // exceptions show their what() text.
    EXPECT_EQ(localizedError(strings, std::make_exception_ptr(SyncException(QStringLiteral("timeout"), QString()))),
        u"Server tidak merespons. Coba lagi sebentar.");
    EXPECT_EQ(localizedError(strings, std::make_exception_ptr(42)), u"Terjadi kesalahan. Coba lagi.");
}

TEST(ReleaseVersionTest, Parse)
{
    // Spaces around the text are ignored, and a missing build number counts as 0.
    const auto parsed = ReleaseVersion::tryParse(u"  1.2.3 ");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->toString(), u"1.2.3+0");
    EXPECT_EQ(ReleaseVersion::tryParse(u"1.2.3+45")->build(), 45);
    EXPECT_EQ(ReleaseVersion::tryParse(u"01.2.3")->toString(), u"1.2.3+0");
    // The longest version accepted: four digits for each part and six for the build. Two of the
    // texts rejected below have one digit more, 12345 and 1234567.
    EXPECT_EQ(ReleaseVersion::tryParse(u"9999.9999.9999+999999")->toString(), u"9999.9999.9999+999999");
    // U+0661 is a digit one in another script; only the ASCII digits count. A newline in the
    // middle is refused too, since blanks are dropped only at the ends.
    for (const char16_t* text : {u"1.2", u"1.2.3.4", u"1.2.3+", u"v1.2.3", u"12345.0.0", u"1.2.3+1234567", u"",
             u"1.2.3-beta", u"1.2.3\n+4", u"\u0661.2.3"})
        EXPECT_FALSE(ReleaseVersion::tryParse(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}

TEST(ReleaseVersionTest, Order)
{
    // The text must be a valid version, because the optional is dereferenced without a check.
    const auto v = [](const char16_t* text) { return *ReleaseVersion::tryParse(QString::fromUtf16(text)); };
    // The parts compare as numbers, so 1.10.0 comes after 1.2.4 although it would sort before it
    // as text. The build decides only between equal parts: 1.99.99+999999 is still below 2.0.0.
    const ReleaseVersion ascending[] = {v(u"1.2.3+0"), v(u"1.2.3+5"), v(u"1.2.4+0"), v(u"1.10.0+0"),
        v(u"1.99.99+999999"), v(u"2.0.0")};
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        // Each neighbouring pair is compared both ways, so a result with the wrong sign in one
        // direction shows up.
        EXPECT_LT(ascending[i].compareTo(ascending[i + 1]), 0) << i;
        EXPECT_GT(ascending[i + 1].compareTo(ascending[i]), 0) << i;
    }
    EXPECT_EQ(v(u"1.2.3+0"), v(u"1.2.3"));
    EXPECT_EQ(v(u"1.2.3+0").compareTo(v(u"1.2.3")), 0);
    // Equal versions need equal hashes, or a hash container would keep them as two keys.
    EXPECT_EQ(qHash(v(u"1.2.3+0")), qHash(v(u"1.2.3")));
    EXPECT_FALSE(v(u"1.2.3+1") == v(u"1.2.3"));
}

TEST(LocaleCurrencyTest, DetectCurrency)
{
    // A known region decides, as in de-CH. Otherwise the language does, so fr-SN and es-419 give
    // EUR, and IDR is the last resort, as for sw-TZ. A lower-case region is accepted (ms_my gives
    // MYR), but an upper-case language is not: EN falls through to IDR.
    const struct {
        const char* tag;
        const char* currency;
    } cases[] = {
        {"en-US", "USD"}, {"en", "USD"}, {"id", "IDR"}, {"de-CH", "CHF"}, {"fr-SN", "EUR"}, {"sw-TZ", "IDR"},
        {"in", "IDR"}, {"my-BU", "MMK"}, {"pt", "EUR"}, {"pt-BR", "BRL"}, {"ar", "SAR"}, {"zh-Hans-CN", "CNY"},
        {"en_GB.UTF-8", "GBP"}, {"de_DE@euro", "EUR"}, {"ms_my", "MYR"}, {"EN", "IDR"}, {"C", "IDR"}, {"", "IDR"},
        {"es-419", "EUR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectCurrency(LocaleTag::parse(QString::fromLatin1(c.tag))), QString::fromLatin1(c.currency)) << c.tag;
    EXPECT_EQ(detectCurrency(LocaleTag(QStringLiteral("en"), std::nullopt)), u"USD");
    // The old codes "in" and "BU" are replaced by today's "id" and "MM" while parsing.
    EXPECT_EQ(LocaleTag::parse(u"in_ID").languageCode(), u"id");
    EXPECT_EQ(LocaleTag::parse(u"my-BU").regionCode(), QStringLiteral("MM"));
    EXPECT_EQ(LocaleTag::parse(u"id").regionCode(), std::nullopt);
    // The value depends on the machine, so the check asks only that there is one.
    EXPECT_FALSE(systemLocale().languageCode().isEmpty());
}

TEST(TillNamesTest, DeviceLabel)
{
    EXPECT_EQ(deviceLabelOf(QStringLiteral("DESKTOP-7K2")), u"DESKTOP-7K2 \u00b7 Windows");
    EXPECT_EQ(deviceLabelOf(QStringLiteral("  DESKTOP-7K2  ")), u"DESKTOP-7K2 \u00b7 Windows");
    // Without a host name the label is the platform name alone, with no separator.
    EXPECT_EQ(deviceLabelOf(QString()), u"Windows");
    // The whole label is limited to 40 characters. This name fills them by itself, so 39 letters
    // and an ellipsis remain; the 30 letters below plus the 10 characters of the suffix just fit.
    const QString forty(40, u'A');
    const std::optional<QString> cut = deviceLabelOf(forty);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 40);
    EXPECT_EQ(*cut, QString(39, u'A') + QChar(0x2026));
    const QString thirty(30, u'B'); // label of exactly 40
    EXPECT_EQ(deviceLabelOf(thirty), thirty + QString::fromUtf16(u" \u00b7 Windows"));

    QFuture<std::optional<QString>> label = deviceLabel();
    label.waitForFinished();
    ASSERT_TRUE(label.result());
    EXPECT_TRUE(label.result()->endsWith(u"Windows"));
}

TEST(TillNamesTest, DefaultAndSuggestedNames)
{
    // The widths 600 and 1024 already belong to the larger class, so 599.9 is still a phone and
    // 1023.9 still a tablet.
    EXPECT_EQ(defaultTillName(strings, 599.9), u"HP Kasir");
    EXPECT_EQ(defaultTillName(strings, 600), u"Tablet Kasir");
    EXPECT_EQ(defaultTillName(strings, 1023.9), u"Tablet Kasir");
    EXPECT_EQ(defaultTillName(strings, 1024), u"Komputer Kasir");
    QFuture<QString> suggested = suggestedTillName(strings, 800);
    suggested.waitForFinished();
    EXPECT_FALSE(suggested.result().isEmpty());
}

TEST(TillNamesTest, GeneratedNames)
{
    // No name at all counts as generated, just like the empty name in the list below.
    EXPECT_TRUE(isGeneratedTillName(strings, std::nullopt));
    for (const char* name : {"", "Kasir", "Kasir 12", "Komputer Kasir", "HP Kasir", "Tablet Kasir", "Kasir Toko"})
        EXPECT_TRUE(isGeneratedTillName(strings, QString::fromUtf8(name))) << name;
    // The match is exact: lower case, a blank at either end or a trailing newline makes it a name
    // of the user's own. The newline case matters because a `$` in a regular expression also
    // matches before a final line break.
    for (const char* name : {"kasir 12", "Kasir 12 ", "Kasir Depan", "Kasir 12\n", " Kasir", "DESKTOP-7K2 \u00b7 Windows"})
        EXPECT_FALSE(isGeneratedTillName(strings, QString::fromUtf8(name))) << name;
}

} // namespace
