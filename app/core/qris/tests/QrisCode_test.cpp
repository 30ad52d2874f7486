/*
 * Checks the payload code from both ends: parse must accept well-formed texts and refuse damaged
 * ones, and withAmount must give exactly the expected text. Two fixed payloads with independently
 * computed CRCs anchor the results. The other cases are put together by field and sealed, which
 * take their CRC from the code under test, so they exercise the structure and rely on the fixed
 * values for the checksum itself.
 */
#include "core/qris/QrisCode.h"

#include <gtest/gtest.h>

namespace varnoq {

// QrisCode names this class as a friend, which is what lets the tests reach the private _crc16.
class QrisCodeProbe {
public:
    static QString crc16(const QString& text) { return QrisCode::_crc16(text); }
};

namespace {

    // A static merchant payload; its CRC was computed independently.
    const QString kStatic = QStringLiteral(
        "00020101021126400016ID.CO.QRIS.WWW01189360091500000000155204581253033605802ID"
        "5911WARUNG MAJU6007JAKARTA6105123456304AAF9");

    // The same payload made dynamic for 500, CRC computed independently.
    const QString kDynamic500 = QStringLiteral(
        "00020101021226400016ID.CO.QRIS.WWW011893600915000000001552045812530336054035005802ID"
        "5911WARUNG MAJU6007JAKARTA6105123456304592A");

    // Writes the length from the value, so ("59", "TOKO") becomes "5904TOKO". Cases that need a
    // wrong length spell the text out by hand.
    QString field(const QString& id, const QString& value)
    {
        return id + QStringLiteral("%1").arg(value.size(), 2, 10, QChar(u'0')) + value;
    }

    // Closes a body with a CRC field and its correct value.
    QString sealed(const QString& body)
    {
        // The CRC has to cover "6304" as well, so the tag is added first.
        const QString withTag = body + QStringLiteral("6304");
        return withTag + QrisCodeProbe::crc16(withTag);
    }

} // namespace

// "29B1" is the published check value of this CRC variant for the digits 1 to 9. With no input the
// loop does not run and the start value FFFF comes out.
TEST(QrisCode, CrcOfTheCheckStringIs29B1)
{
    EXPECT_EQ(QrisCodeProbe::crc16(QStringLiteral("123456789")), QStringLiteral("29B1"));
    EXPECT_EQ(QrisCodeProbe::crc16(QString()), QStringLiteral("FFFF"));
}

TEST(QrisCode, ParsesAStaticPayloadAndDropsTheCrcField)
{
    const auto code = QrisCode::parse(kStatic);
    ASSERT_TRUE(code.has_value());
    // The value of field 26 stays one string of 40 characters: parse splits the top level only,
    // although the value has id and length pairs of its own.
    const QList<QrisCode::Field> expected {
        { "00", "01" },
        { "01", "11" },
        { "26", "0016ID.CO.QRIS.WWW0118936009150000000015" },
        { "52", "5812" },
        { "53", "360" },
        { "58", "ID" },
        { "59", "WARUNG MAJU" },
        { "60", "JAKARTA" },
        { "61", "12345" },
    };
    EXPECT_EQ(code->fields(), expected);
}

TEST(QrisCode, AcceptsBlanksAroundAndALowerCaseCrc)
{
    EXPECT_TRUE(QrisCode::parse(QStringLiteral("  \n") + kStatic + QStringLiteral("\r\n ")).has_value());
    QString lower = kStatic;
    lower.replace(lower.size() - 4, 4, QStringLiteral("aaf9"));
    EXPECT_TRUE(QrisCode::parse(lower).has_value());
}

TEST(QrisCode, WithAmountMakesTheDynamicPayload)
{
    const auto code = QrisCode::parse(kStatic);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->withAmount(500), kDynamic500);

    const auto again = QrisCode::parse(code->withAmount(500));
    ASSERT_TRUE(again.has_value());
    QList<QrisCode::Field> expected = code->fields();
    expected[1].second = QStringLiteral("12");
    // Index 5 is where "58" stood, so the amount lands directly before the country code.
    expected.insert(5, { QStringLiteral("54"), QStringLiteral("500") });
    EXPECT_EQ(again->fields(), expected);
}

TEST(QrisCode, WithAmountReplacesAnOldAmountAndAppendsWithoutCountry)
{
    // The old amount stands before "53" here, which shows that it is removed and a new one placed
    // before "58", not overwritten where it was.
    const auto withOld = QrisCode::parse(sealed(field("00", "01") + field("01", "12") + field("54", "999")
        + field("53", "360") + field("58", "ID") + field("59", "TOKO")));
    ASSERT_TRUE(withOld.has_value());
    EXPECT_EQ(withOld->withAmount(23500),
        sealed(field("00", "01") + field("01", "12") + field("53", "360") + field("54", "23500")
            + field("58", "ID") + field("59", "TOKO")));

    const auto noCountry = QrisCode::parse(sealed(field("00", "01") + field("01", "11") + field("59", "TOKO")));
    ASSERT_TRUE(noCountry.has_value());
    // With no "58" the amount goes last. A negative amount is written as it is, here "5402-7".
    EXPECT_EQ(noCountry->withAmount(-7),
        sealed(field("00", "01") + field("01", "12") + field("59", "TOKO") + field("54", "-7")));
}

TEST(QrisCode, RefusesDamagedOrMalformedPayloads)
{
    QString changed = kStatic;
    // Position 60 is the first character of the value of field 52, so "5812" becomes "A812". Ids
    // and lengths stay intact, and only the CRC can refuse the text.
    changed[60] = changed[60] == u'A' ? u'B' : u'A';

    // The sealed cases carry a correct CRC, so the rule named in the first column is what refuses
    // them and not a checksum mismatch.
    const struct {
        const char* why;
        QString text;
    } cases[] = {
        { "one character changed", changed },
        { "CRC cut off", kStatic.left(kStatic.size() - 1) },
        { "two CRC fields", sealed(field("00", "01") + field("01", "11") + field("63", "ABCD")) },
        { "no CRC field", field("00", "01") + field("01", "11") + field("59", "TOKO") },
        { "two initiation fields", sealed(field("00", "01") + field("01", "11") + field("01", "12")) },
        { "no initiation field", sealed(field("00", "01") + field("59", "TOKO")) },
        { "length 0A", sealed(field("00", "01") + QStringLiteral("010A1234567890")) },
        { "length -1", sealed(field("00", "01") + field("01", "11") + QStringLiteral("59-1")) },
        { "length past the end", sealed(field("00", "01") + field("01", "11")) + QStringLiteral("5999X") },
        { "short tail", sealed(field("00", "01") + field("01", "11")) + QStringLiteral("59") },
        { "wrong start", sealed(field("01", "11") + field("00", "01")) },
        { "eleven characters", QStringLiteral("00020101011") },
        { "empty", QString() },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(QrisCode::parse(c.text).has_value()) << c.why << ": " << c.text.toStdString();
}

// A payload of fields that are each well formed, sealed with a correct CRC,
// is still no QRIS text once it is longer than 1,024 characters.
TEST(QrisCode, TextLongerThan1024CharactersIsNotAPayload)
{
    const QString head = QStringLiteral("000201") + field(QStringLiteral("01"), QStringLiteral("11"));
    auto sealedOfLength = [&](qsizetype length) {
        // head + fillers of id "62" + "6304" + CRC (4) = length.
        QString body = head;
        // The head takes 12 characters and the CRC field 8, so a length of 1024 leaves 1004 for
        // fillers: nine of 103 characters (a value of 99 plus 4) and a last one of 77.
        qsizetype rest = length - 8 - body.size();
        while (rest > 0) {
            const qsizetype value = std::min<qsizetype>(99, rest - 4);
            body += field(QStringLiteral("62"), QString(value, u'x'));
            rest -= value + 4;
        }
        return sealed(body);
    };
    const QString longest = sealedOfLength(1024);
    ASSERT_EQ(longest.size(), 1024);
    EXPECT_TRUE(QrisCode::parse(longest));
    // The limit applies after trimming, so these 1030 characters still pass.
    EXPECT_TRUE(QrisCode::parse(QStringLiteral("  \n") + longest + QStringLiteral("\r\n ")));

    const QString tooLong = sealedOfLength(1025);
    ASSERT_EQ(tooLong.size(), 1025);
    EXPECT_FALSE(QrisCode::parse(tooLong));

    // Megabytes of repeated fields are refused without being read.
    QString huge = head;
    // The fillers are well formed and the CRC is right, so the length alone is the reason for the
    // refusal.
    const QString filler = field(QStringLiteral("62"), QString(90, u'x'));
    huge.reserve(4 * 1024 * 1024);
    while (huge.size() < 4 * 1024 * 1024)
        huge += filler;
    EXPECT_FALSE(QrisCode::parse(sealed(huge)));
}

TEST(QrisCode, LengthsMayCarryASignOrBlank)
{
    // A length written " 2" or "+2" reads as 2, like a plain integer parse.
    const QString body = field("00", "01") + field("01", "11") + QStringLiteral("59+2AB") + QStringLiteral("60 2CD");
    // The signed and the blank-padded length each take up the usual two characters, so the value
    // starts at the same offset as after "02".
    const auto code = QrisCode::parse(sealed(body));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->fields().at(2), QrisCode::Field("59", "AB"));
    EXPECT_EQ(code->fields().at(3), QrisCode::Field("60", "CD"));
}

} // namespace varnoq
