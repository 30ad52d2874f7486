/*
 * Parses session replies straight from JSON, with no server involved. The first test settles which
 * odd or absent fields are tolerated and which make a reply unreadable. The others send till lists
 * through TillListResult::fromJson and compare the resulting ids, so they cover the sorting as
 * well as the comparison of two tills.
 */
#include "data/session/AccountStore.h"
#include "data/session/AuthUser.h"
#include "data/session/RegisterResult.h"
#include "data/session/TillListResult.h"
#include "data/session/VerifyResult.h"
#include "data/sync/wire/WireFormatException.h"

#include "data/api/tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace varnoq {
namespace {

using Json = nlohmann::ordered_json;

TEST(SessionResults, TextFieldsReadWhateverIsThere)
{
    // The phone number 62812 becomes text, while a null e-mail counts as absent.
    EXPECT_EQ(AuthUser::fromJson(Json::parse(R"({"id":1,"phone":62812,"email":null})")),
        (AuthUser { QString("62812"), std::nullopt, std::nullopt, std::nullopt }));
    EXPECT_THROW(VerifyResult::fromJson(Json::object()), WireFormatException);
    // The user need not be an object here: the text "x" does not keep the token from being read.
    EXPECT_EQ(VerifyResult::fromJson(Json::parse(R"({"token":"abc","user":"x"})")).token, "abc");
    EXPECT_EQ(RegisterResult::fromJson(Json::parse(R"({"expiresAt":"t"})")).devCode, std::nullopt);
    EXPECT_EQ(RegisterResult::fromJson(Json::parse(R"({"devCode":123456})")).devCode, QString("123456"));
    EXPECT_EQ(AccountStore::fromJson(Json::parse(R"({"id":"s","name":"N","role":"owner","businessMode":"fnb"})")).currency,
        "IDR");
    // Just the id is required. The absent name, role and business mode each become the text
    // "null", while the currency falls back to IDR.
    EXPECT_EQ(AccountStore::fromJson(Json::parse(R"({"id":"s"})")), (AccountStore { "s", "null", "null", "null", "IDR" }));
    EXPECT_THROW(AccountStore::fromJson(Json::object()), WireFormatException);
}

TEST(TillListResult, ActiveFirstThenMostRecentlySeenThenByName)
{
    // The bare 7 is no record and is skipped, which leaves six ids. Till t1 has the latest time of
    // all but still ends the list, because being revoked outweighs time. A null last-seen value
    // (t4) and an absent one (t5, t0) both count as never seen.
    const Json reply = Json::parse(R"({"tills":[
        {"id":"t1","name":"Gudang","lastSeenAt":"2026-03-01T10:00:00.000Z","revokedAt":"2026-03-02T00:00:00.000Z"},
        {"id":"t2","name":"Depan","lastSeenAt":"2026-03-01T09:00:00.000Z","revokedAt":null},
        7,
        {"id":"t3","name":"Dapur","lastSeenAt":"2026-03-01T11:30:00+07:00"},
        {"id":"t4","name":"baru","lastSeenAt":null},
        {"id":"t5","name":"Atas"},
        {"id":"t0","name":"Atas"}
    ]})");
    std::vector<std::string> ids;
    for (const TillInfo& till : TillListResult::fromJson(reply).tills)
        ids.push_back(till.id.toStdString());
    // t2 was seen at 09:00Z, t3 at 04:30Z; never-seen tills by name ignoring case, then id.
    EXPECT_EQ(ids, (std::vector<std::string> { "t2", "t3", "t0", "t5", "t4", "t1" }));
}

// The order's steps in their order: only the same last-seen text (or none on
// both) falls back to the name; otherwise a seen till goes before a never
// seen one, then the most recent instant first.
TEST(TillListResult, TheNameDecidesOnlyForTheSameLastSeenText)
{
    struct Case {
        const char* name;
        // Just the array; the loop below wraps it in the "tills" object.
        const char* tills;
        std::vector<std::string> ids;
    };
    // In the first four cases the name order would put a first, so a wrong fall-back to the name
    // would show. The microsecond case has 100 against 400 within the same millisecond. In the
    // case of two writings, 17:00 at +07:00 is 10:00Z, so the pair ties and stays as sent.
    const Case cases[] = {
        { "a text that is no time still counts as seen",
            R"([{"id":"a","name":"Alpha"},{"id":"z","name":"Zeta","lastSeenAt":"kemarin"}])", { "z", "a" } },
        { "microseconds tell the more recent",
            R"([{"id":"a","name":"Alpha","lastSeenAt":"2026-03-01T10:00:00.000100Z"},
                {"id":"z","name":"Zeta","lastSeenAt":"2026-03-01T10:00:00.000400Z"}])", { "z", "a" } },
        { "one instant in two writings keeps the reply order",
            R"([{"id":"z","name":"Zeta","lastSeenAt":"2026-03-01T10:00:00Z"},
                {"id":"a","name":"Alpha","lastSeenAt":"2026-03-01T17:00:00.000+07:00"}])", { "z", "a" } },
        { "a time goes before a text that is none",
            R"([{"id":"a","name":"Alpha","lastSeenAt":"tadi"},{"id":"z","name":"Zeta","lastSeenAt":"2026-03-01T10:00:00Z"}])",
            { "z", "a" } },
        { "the same text goes by name",
            R"([{"id":"z","name":"Zeta","lastSeenAt":"kemarin"},{"id":"a","name":"alpha","lastSeenAt":"kemarin"}])",
            { "a", "z" } },
    };
    for (const Case& c : cases) {
        const Json reply = Json::parse(std::string(R"({"tills":)") + c.tills + "}");
        std::vector<std::string> ids;
        for (const TillInfo& till : TillListResult::fromJson(reply).tills)
            ids.push_back(till.id.toStdString());
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(TillListResult, NeverSeenTillsAreOrderedByNameRegardlessOfCase)
{
    // In lower case "kasir a" comes before "kasir b", so till b moves ahead against both the reply
    // order and the ids.
    const Json reply = Json::parse(R"({"tills":[{"id":"a","name":"kasir B"},{"id":"b","name":"Kasir a"}]})");
    const TillListResult list = TillListResult::fromJson(reply);
    ASSERT_EQ(list.tills.size(), 2u);
    EXPECT_EQ(list.tills[0].id, "b");
    // An object in place of the array gives an empty list and no exception.
    EXPECT_TRUE(TillListResult::fromJson(Json::parse(R"({"tills":{}})")).tills.empty());
}

} // namespace
} // namespace varnoq
