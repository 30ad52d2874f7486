/*
 * Checks the rules for who may do what at a till, and the texts in which that state is written.
 * Sessions, operators, permissions and the business mode each have a defined answer to unreadable
 * input: a session that started at the epoch, no operator, permissions left out, or retail.
 * cashierGate and cashierPageVisible then combine the current operator with the granted
 * permissions to reach a decision.
 */
#include "core/ActiveOperator.h"
#include "core/BusinessMode.h"
#include "core/CashierAccess.h"
#include "core/Identifiers.h"
#include "core/TillSession.h"

#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace varnoq;

namespace {

TEST(IdentifiersTest, NewIdsAreRandomVersion4Uuids)
{
    // The fixed 4 is the UUID version digit, and [89ab] holds the variant bits. The anchors refuse
    // braces and upper-case letters.
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = newId();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // A set drops duplicates, so a size of 1000 means that no id came up twice.
    EXPECT_EQ(seen.size(), 1000);
    const QString custom = customLineId();
    EXPECT_TRUE(custom.startsWith(u"custom:"));
    // Skips the seven characters of "custom:" so that the rest can be checked as an ordinary id.
    EXPECT_TRUE(form.match(custom.sliced(7)).hasMatch());
}

TEST(TillSessionTest, LapsesAfterEightHours)
{
    const QDateTime opened(QDate(2024, 3, 10), QTime(8, 0), Qt::UTC);
    const TillSession session(opened);
    // The limit itself belongs to the lapsed side: one second short of eight hours is still open,
    // exactly eight hours is not.
    EXPECT_FALSE(session.lapsedAt(opened.addSecs(8 * 3600 - 1)));
    EXPECT_TRUE(session.lapsedAt(opened.addSecs(8 * 3600)));
    EXPECT_TRUE(session.lapsedAt(opened.addDays(3)));
    EXPECT_FALSE(session.lapsedAt(opened.addSecs(-3600))); // started "in the future"
}

TEST(TillSessionTest, EncodesInUtcAndDecodes)
{
    // The start is given at UTC+7, so 15:30:05.250 must be written as 08:30:05.250Z, with the
    // milliseconds kept.
    const QDateTime opened(QDate(2024, 3, 10), QTime(15, 30, 5, 250), QTimeZone(7 * 3600));
    const TillSession session(opened);
    EXPECT_EQ(session.encode(), u"2024-03-10T08:30:05.250Z");
    const TillSession back = TillSession::decode(session.encode());
    // QDateTime compares instants, so the decoded UTC time equals the original despite the
    // different offset.
    EXPECT_EQ(back.startedAt(), opened);
    EXPECT_FALSE(back.lapsedAt(opened.addSecs(60)));

    // Unreadable text decodes to a session that began at the epoch, so it counts as lapsed and not
    // as newly opened. The last text has the right shape but an impossible month and day.
    for (const char* text : {"", "kemarin", "2024-13-40T00:00:00Z"}) {
        const TillSession broken = TillSession::decode(QString::fromLatin1(text));
        EXPECT_EQ(broken.startedAt().toMSecsSinceEpoch(), 0) << text;
        EXPECT_TRUE(broken.lapsedAt(QDateTime::currentDateTimeUtc())) << text;
    }
}

TEST(ActiveOperatorTest, EncodesKeysInOrder)
{
    const ActiveOperator cashier(QStringLiteral("st-1"), QStringLiteral("Zuvo \u00e9"), QStringLiteral("2024-03-10T08:30:05.250Z"));
    // The text is compared as a whole, so key order matters. QJsonObject sorts its keys and would
    // put "at" first. The accented letter is written directly and not as an escape.
    EXPECT_EQ(cashier.encode(), u"{\"staffId\":\"st-1\",\"name\":\"Zuvo \u00e9\",\"at\":\"2024-03-10T08:30:05.250Z\"}");
    const ActiveOperator owner(std::nullopt, QStringLiteral("Pemilik"), QString());
    EXPECT_EQ(owner.encode(), u"{\"staffId\":null,\"name\":\"Pemilik\",\"at\":\"\"}");
    EXPECT_EQ(ActiveOperator::decode(cashier.encode()), cashier);
    EXPECT_EQ(ActiveOperator::decode(owner.encode()), owner);
    // copyWith replaces only the name. The staff id and the time carry over.
    const ActiveOperator renamed = cashier.copyWith(QStringLiteral("Ani"));
    EXPECT_EQ(renamed.name(), u"Ani");
    EXPECT_EQ(renamed.staffId(), cashier.staffId());
    EXPECT_EQ(renamed.at(), cashier.at());
}

TEST(ActiveOperatorTest, Decode)
{
    const auto decode = [](const char* text) { return ActiveOperator::decode(QString::fromUtf8(text)); };

    // An empty staff id means the owner, just as a null or missing one does.
    const auto ownerForm = decode(R"({"staffId":"","name":"Zuvo","at":"x"})");
    ASSERT_TRUE(ownerForm);
    EXPECT_EQ(ownerForm->name(), u"Zuvo");
    EXPECT_TRUE(ownerForm->isOwner());

    const auto nameOnly = decode(R"({"name":"Zuvo"})");
    ASSERT_TRUE(nameOnly);
    // A missing time becomes the text "null", the same as an explicit null, and a number becomes
    // its digits. A strange time therefore does not make the operator unreadable.
    EXPECT_EQ(nameOnly->at(), u"null");
    EXPECT_TRUE(nameOnly->isOwner());

    EXPECT_EQ(decode(R"({"staffId":7,"name":"A","at":12})")->at(), u"12");
    // A staff id that is not a string is ignored, which leaves the operator as the owner.
    EXPECT_TRUE(decode(R"({"staffId":7,"name":"A","at":12})")->isOwner());
    EXPECT_EQ(decode(R"({"staffId":"s","name":"A","at":null})")->at(), u"null");
    EXPECT_EQ(decode(R"({"staffId":"s","name":"A"})")->staffId(), QStringLiteral("s"));

    // The name is the one required field: it must be a string and not empty. JSON that is valid
    // but not an object is refused too.
    for (const char* text : {R"({"name":""})", R"({"name":5})", R"({"staffId":"s"})", "bukan json", "[1,2]",
             "\"Zuvo\"", "null", ""}) {
        EXPECT_FALSE(decode(text)) << text;
    }
    EXPECT_FALSE(ActiveOperator::decode(std::nullopt));
}

TEST(CashierAccessTest, ParseAndEncode)
{
    // Unknown names and repeats are dropped, and encode writes the fixed permission order whatever
    // the input order was.
    const CashierAccess access = CashierAccess::parse(QStringLiteral("settings,discount,bogus,discount"));
    EXPECT_TRUE(access.has(CashierPermission::discount));
    EXPECT_TRUE(access.has(CashierPermission::settings));
    EXPECT_FALSE(access.has(CashierPermission::voidSale));
    EXPECT_EQ(access.count(), 2);
    EXPECT_EQ(access.encode(), u"discount,settings");

    // Entries are not trimmed, so a leading space makes the name unknown.
    EXPECT_FALSE(CashierAccess::parse(QStringLiteral(" voidSale")).has(CashierPermission::voidSale));
    EXPECT_TRUE(CashierAccess::parse(QStringLiteral("voidSale")).has(CashierPermission::voidSale));
    EXPECT_EQ(CashierAccess::parse(std::nullopt).count(), 0);
    EXPECT_EQ(CashierAccess::parse(QString()).encode(), u"");

    QString all;
    // Builds the full list from the declared order. Comparing it with a literal text means that
    // renaming or reordering a permission shows up here.
    for (CashierPermission p : allCashierPermissions)
        all += (all.isEmpty() ? QString() : QStringLiteral(",")) + nameOf(p);
    EXPECT_EQ(all, u"discount,voidSale,stock,catalog,profit,summary,settings");
    EXPECT_EQ(CashierAccess::parse(all).count(), 7);
    EXPECT_EQ(CashierAccess::parse(all).encode(), all);
}

TEST(CashierAccessTest, WithPermissionMakesACopy)
{
    const CashierAccess none;
    const CashierAccess granted = none.withPermission(CashierPermission::stock, true);
    EXPECT_FALSE(none.has(CashierPermission::stock));
    EXPECT_TRUE(granted.has(CashierPermission::stock));
    // Taking a permission away again gives a value equal to one that never had it, and granting it
    // twice changes nothing.
    EXPECT_EQ(granted.withPermission(CashierPermission::stock, false), none);
    EXPECT_EQ(granted.withPermission(CashierPermission::stock, true), granted);
}

TEST(CashierAccessTest, Gate)
{
    const ActiveOperator owner(std::nullopt, QStringLiteral("Pemilik"), QString());
    const ActiveOperator cashier(QStringLiteral("st-1"), QStringLiteral("Ani"), QString());
    const CashierAccess discountOnly = CashierAccess().withPermission(CashierPermission::discount, true);

    EXPECT_EQ(cashierGate(discountOnly, cashier, CashierPermission::voidSale), CashierGate::ownerRequired);
    EXPECT_EQ(cashierGate(discountOnly, cashier, CashierPermission::discount), CashierGate::allowed);
    // The owner passes with no permissions at all, since those apply to cashiers only.
    EXPECT_EQ(cashierGate(CashierAccess(), owner, CashierPermission::voidSale), CashierGate::allowed);
    // With no operator signed in, even a granted permission is not enough.
    EXPECT_EQ(cashierGate(discountOnly, std::nullopt, CashierPermission::discount), CashierGate::ownerRequired);
}

TEST(CashierAccessTest, PageVisibility)
{
    const ActiveOperator owner(std::nullopt, QStringLiteral("Pemilik"), QString());
    const ActiveOperator cashier(QStringLiteral("st-1"), QStringLiteral("Ani"), QString());
    const CashierAccess none;
    const CashierAccess summary = none.withPermission(CashierPermission::summary, true);
    using P = CashierPermission;
    // The loaded flag comes first and hides the page even from the owner. Without an operator,
    // pages show only while there is no owner lock. The owner sees the page without any
    // permission. A cashier needs the matching permission, except that settings stays open while
    // no owner lock exists.
    const struct {
        CashierAccess access;
        std::optional<ActiveOperator> who;
        bool loaded;
        bool noOwnerLock;
        P page;
        bool visible;
    } cases[] = {
        {summary, owner, false, true, P::summary, false}, // not loaded yet
        {none, std::nullopt, true, true, P::summary, true},
        {none, std::nullopt, true, false, P::settings, false},
        {none, owner, true, false, P::summary, true},
        {none, cashier, true, true, P::settings, true}, // no owner lock yet
        {none, cashier, true, true, P::summary, false},
        {none, cashier, true, false, P::settings, false},
        {summary, cashier, true, false, P::summary, true},
    };
    int row = 0;
    for (const auto& c : cases)
        EXPECT_EQ(cashierPageVisible(c.access, c.who, c.loaded, c.noOwnerLock, c.page), c.visible) << "row " << row++;
}

TEST(BusinessModeTest, ParseAndName)
{
    EXPECT_EQ(parseBusinessMode(QStringLiteral("fnb")), BusinessMode::fnb);
    // Matching is case-sensitive, and any text other than "fnb" falls back to retail.
    EXPECT_EQ(parseBusinessMode(QStringLiteral("FNB")), BusinessMode::retail);
    EXPECT_EQ(parseBusinessMode(QStringLiteral("retail")), BusinessMode::retail);
    EXPECT_EQ(parseBusinessMode(std::nullopt), BusinessMode::retail);
    EXPECT_EQ(nameOf(BusinessMode::fnb), u"fnb");
    EXPECT_EQ(nameOf(BusinessMode::retail), u"retail");
    EXPECT_EQ(cashierPermissionNamed(u"voidSale"), CashierPermission::voidSale);
    // Unlike the business mode, a permission name has no fallback, so a wrong capital gives no
    // value.
    EXPECT_EQ(cashierPermissionNamed(u"VoidSale"), std::nullopt);
}

} // namespace
