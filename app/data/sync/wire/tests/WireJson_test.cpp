/*
 * Pins how WireJson reads single values, lists and nested objects out of a JSON object, and that
 * its parser agrees with Json::parse. Most tests wrap one raw JSON value as member "v" with
 * holding(), or leave the member out, and then call the readers on it. The required and optional
 * readers run on the same object, so the tables show where one throws or gives "null" and the
 * other gives none. The exception's sentence is checked against the string table.
 */
#include "data/sync/wire/WireJson.h"

#include "data/sync/wire/WireFormatException.h"
#include "varnoq_l10n/AppLocalizationsId.h"

#include "data/api/tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace varnoq {
namespace {

using Json = nlohmann::ordered_json;

Json holding(const char* raw)
{
    // The raw text is pasted in as JSON, so a string value must bring its own quotes: "12" gives
    // {"v":12}, while R"("12")" gives {"v":"12"}.
    return Json::parse(std::string(R"({"v":)") + raw + "}");
}

struct TextCase {
    // A null pointer and the text "null" are different cases: no member at all, and a member whose
    // value is null.
    const char* raw; // JSON text of the value; nullptr: the key is absent
    QString required;
    std::optional<QString> optional;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. The null test matters because a null char pointer must not be streamed.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << (c.raw != nullptr ? c.raw : "absent");
}

class WireJsonTextTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(WireJsonTextTest, ReadsTheTextFormOfAnyValue)
{
    const TextCase& c = GetParam();
    const Json object = c.raw == nullptr ? Json::object() : holding(c.raw);
    // The required form does not throw for an absent or null member but gives the text "null".
    // Callers for whom that is not acceptable must check for the member themselves.
    EXPECT_EQ(WireJson::requiredText(object, "v"), c.required);
    EXPECT_EQ(WireJson::optionalText(object, "v"), c.optional);
}

// Numbers, booleans and objects are read as their JSON text, strings without their quotes. An
// empty string is a value, not none.
INSTANTIATE_TEST_SUITE_P(Values, WireJsonTextTest,
    ::testing::Values(TextCase { R"("Kopi")", "Kopi", QString("Kopi") }, TextCase { R"("")", "", QString("") },
        TextCase { "12", "12", QString("12") }, TextCase { "-3", "-3", QString("-3") },
        TextCase { "12.5", "12.5", QString("12.5") }, TextCase { "true", "true", QString("true") },
        TextCase { "false", "false", QString("false") }, TextCase { "null", "null", std::nullopt },
        TextCase { nullptr, "null", std::nullopt }, TextCase { R"({"a":1})", R"({"a":1})", QString(R"({"a":1})") },
        TextCase { R"("caf\u00e9")", QString::fromUtf8("caf\u00e9"), QString::fromUtf8("caf\u00e9") }));

struct IntCase {
    const char* raw; // nullptr: absent
    std::optional<qint64> value; // none: unreadable
};

void PrintTo(const IntCase& c, std::ostream* out)
{
    *out << (c.raw != nullptr ? c.raw : "absent");
}

class WireJsonIntTest : public ::testing::TestWithParam<IntCase> { };

TEST_P(WireJsonIntTest, ReadsNumbersTruncatedTowardZero)
{
    const IntCase& c = GetParam();
    const Json object = c.raw == nullptr ? Json::object() : holding(c.raw);
    EXPECT_EQ(WireJson::optionalInt(object, "v"), c.value);
    // The two readers must agree: whatever optionalInt reads as none, requiredInt refuses with an
    // exception.
    if (c.value)
        EXPECT_EQ(WireJson::requiredInt(object, "v"), *c.value);
    else
        EXPECT_THROW(WireJson::requiredInt(object, "v"), WireFormatException);
}

// Fractions are cut toward zero, so 12.9 gives 12 and -12.9 gives -12. The largest qint64 is still
// read, while one more, or 1e30, is none and does not wrap or clamp. Text and booleans are not
// converted.
INSTANTIATE_TEST_SUITE_P(Values, WireJsonIntTest,
    ::testing::Values(IntCase { "12", 12 }, IntCase { "0", 0 }, IntCase { "12.9", 12 }, IntCase { "-12.9", -12 },
        IntCase { "9223372036854775807", Q_INT64_C(9223372036854775807) },
        IntCase { "9223372036854775808", std::nullopt }, IntCase { "1e30", std::nullopt },
        IntCase { R"("12")", std::nullopt }, IntCase { "null", std::nullopt }, IntCase { nullptr, std::nullopt },
        IntCase { "true", std::nullopt }, IntCase { "[1]", std::nullopt }));

TEST(WireJson, FlagsFollowTheirDefault)
{
    struct Case {
        const char* raw;
        bool defaultFalse;
        bool defaultTrue;
    };
    // Only a JSON true or false decides the flag. The texts "true" and "false" and the numbers 1
    // and 0 count as absent, so each reader gives its own default.
    for (const Case& c : { Case { "true", true, true }, Case { "false", false, false }, Case { nullptr, false, true },
             Case { "null", false, true }, Case { R"("true")", false, true }, Case { R"("false")", false, true },
             Case { "1", false, true }, Case { "0", false, true } }) {
        const Json object = c.raw == nullptr ? Json::object() : holding(c.raw);
        EXPECT_EQ(WireJson::flagDefaultFalse(object, "v"), c.defaultFalse) << (c.raw ? c.raw : "absent");
        EXPECT_EQ(WireJson::flagDefaultTrue(object, "v"), c.defaultTrue) << (c.raw ? c.raw : "absent");
    }
}

TEST(WireJson, ListsKeepOnlyObjectElementsInOrder)
{
    auto read = [](const Json& element) { return WireJson::requiredText(element, "id"); };
    // Of six elements only the two objects reach the reader; the number, the text, the null and
    // the empty array are skipped before it.
    EXPECT_EQ(WireJson::records<QString>(holding(R"([{"id":"a"},1,"x",null,[],{"id":"b"}])"), "v", read),
        (std::vector<QString> { "a", "b" }));
    // An object where a list is expected is not taken as a list of one; it gives no records, like
    // an absent member.
    EXPECT_TRUE(WireJson::records<QString>(holding(R"({"id":"a"})"), "v", read).empty());
    EXPECT_TRUE(WireJson::records<QString>(Json::object(), "v", read).empty());
}

TEST(WireJson, NestedAndRequiredObjects)
{
    EXPECT_EQ(WireJson::nestedObject(holding(R"({"a":1})"), "v"), Json({ { "a", 1 } }));
    // A member of the wrong type reads as an empty object, so callers can go on to read its
    // members and get their defaults. requiredObject below throws instead, though an empty object
    // satisfies it.
    EXPECT_EQ(WireJson::nestedObject(holding("[1]"), "v"), Json::object());
    EXPECT_EQ(WireJson::nestedObject(Json::object(), "v"), Json::object());
    EXPECT_EQ(WireJson::requiredObject(holding("{}"), "v"), Json::object());
    EXPECT_THROW(WireJson::requiredObject(holding("null"), "v"), WireFormatException);
    EXPECT_THROW(WireJson::requiredObject(Json::object(), "v"), WireFormatException);
}

// The sentence for an unreadable reply is the string table's, word for word.
TEST(WireFormatException, ItsSentenceComesFromTheStringTable)
{
    const WireFormatException error(QStringLiteral("usage"));
    EXPECT_EQ(AppLocalizationsId().errorUnreadableReply(), QStringLiteral("Server mengirim respons yang tidak dikenal."));
    // The field name is left out of the sentence and is available only through field().
    EXPECT_EQ(QString::fromUtf8(error.what()), AppLocalizationsId().errorUnreadableReply());
    EXPECT_EQ(WireFormatException::unreadableReply(), AppLocalizationsId().errorUnreadableReply());
    EXPECT_EQ(error.field(), QStringLiteral("usage"));
}

TEST(WireJson, ANonObjectReadsLikeAnEmptyObject)
{
    const Json array = Json::parse("[1,2]");
    EXPECT_EQ(WireJson::requiredText(array, "v"), "null");
    EXPECT_EQ(WireJson::optionalInt(array, "v"), std::nullopt);
    EXPECT_TRUE(WireJson::flagDefaultTrue(array, "v"));
}

// The reader of large replies gives what Json::parse gives, member order and
// repeated keys included, and none where Json::parse refuses the text.
class WireJsonParseTest : public ::testing::TestWithParam<const char*> { };

TEST_P(WireJsonParseTest, ReadsAsJsonParseReads)
{
    const std::string text = GetParam();
    // The parser takes a range of characters, not a null-terminated text, and reports refusal by
    // an empty optional.
    const auto parsed = WireJson::parse(text.data(), text.data() + text.size());
    std::optional<Json> expected;
    try {
        // A refused text leaves expected empty, which is what the parser under test must then give
        // too.
        expected = Json::parse(text);
    } catch (const Json::parse_error&) {
    }
    ASSERT_EQ(parsed.has_value(), expected.has_value());
    if (!expected)
        return;
    EXPECT_EQ(*parsed, *expected);
    // Equality treats 1 and 1.0 as the same number; the dumped text also tells those apart.
    EXPECT_EQ(parsed->dump(), expected->dump());
}

// Beyond plain values the texts cover repeated keys at two depths, the largest unsigned and the
// smallest signed 64-bit numbers, a byte that is not valid UTF-8, unfinished and trailing text,
// empty input and a leading byte order mark.
INSTANTIATE_TEST_SUITE_P(Texts, WireJsonParseTest,
    ::testing::Values("{}", "[]", "null", "  7 ", "\"caf\xC3\xA9\"", R"({"b":1,"a":[true,false,null],"c":{"z":-2,"y":2.5}})",
        R"({"a":1,"b":2,"a":{"x":[1,{"a":3,"a":4}]}})", R"([[],[{}],[[1,[2,[3]]]],{"k":[]}])",
        R"({"cursor":18446744073709551615,"n":-9223372036854775808,"f":1e300})",
        R"({"entries":[{"kind":"sale","sale":{"id":"s1","items":[{"name":"Kopi","price":5000}]}}],"hasMore":true})",
        "{\"n\":\"\xE9\"}", "{oops", "[1,2", "{} x", "", "\xEF\xBB\xBF{\"bom\":1}"));

} // namespace
} // namespace varnoq
