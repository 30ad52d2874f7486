/*
 * Checks the JSON form of push items and of the records they wrap. kindCases() is the shared
 * table: it pairs one item per kind, and a second void without an id, with its exact JSON text,
 * and the PushItem tests run over it for writing, reading and order. The WireRecords tests call
 * the records directly with small JSON texts to pin down what happens to missing, mistyped and
 * extreme values. In short, bad texts and flags fall back, bad required numbers throw.
 */
#include "data/sync/wire/PushItem.h"

#include "data/sync/wire/WireFormatException.h"

#include "data/api/tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace varnoq {
namespace {

using Json = nlohmann::ordered_json;

// Shared by the items and repeated literally in the expected JSON below, so changing either value
// means changing those texts too.
const QString hlc = QStringLiteral("1700000000000-00000-abcdef01");
const QString at = QStringLiteral("2026-01-02T03:04:05.000Z");

// Serves both the JSON table and the total test, so a changed amount affects both. The lines come
// to 2 x 5000 + 1 x 1500 = 11500; the second has no cost, to cover the null case.
WireSale sampleSale()
{
    WireSale sale;
    sale.id = "sale1";
    sale.createdAt = at;
    sale.queueNo = 7;
    sale.queueCode = QString("A7");
    sale.orderType = "dine_in";
    sale.items = { WireSaleLine { "p1", "Es Teh", 5000, 2000, 2 }, WireSaleLine { "custom:x", "Lain", 1500, std::nullopt, 1 } };
    sale.discount = 500;
    sale.taxRateBp = 1100;
    sale.taxMinor = 1155;
    sale.method = "cash";
    sale.paid = 20000;
    sale.staffId = QString("s1");
    sale.staffName = "Budi";
    return sale;
}

// The name only labels failures; it is not the kind on the wire, as "ownerLock" against
// "owner_lock" shows.
struct KindCase {
    const char* name;
    PushItem item;
    std::string json;
};

// The order of the entries matters, because the kind order test compares their positions with a
// fixed list. The records are filled by position, so a new member in the middle of a struct shifts
// the values after it.
std::vector<KindCase> kindCases()
{
    return {
        { "profile",
            ProfilePush { WireProfile { "Warung Sari", "IDR", "fnb", 1100, true, QString("Jl. Melati 1"),
                QString("0812"), QString("Terima kasih"), QString("lg1"), std::nullopt, QString("000201"), hlc } },
            R"({"kind":"profile","profile":{"name":"Warung Sari","currency":"IDR","businessMode":"fnb","taxRateBp":1100,)"
            R"("taxInclusive":true,"address":"Jl. Melati 1","phone":"0812","footer":"Terima kasih","logoKey":"lg1",)"
            R"("receiptLogoKey":null,"qris":"000201","hlc":"1700000000000-00000-abcdef01"}})" },
        { "category", CategoryPush { WireCategory { "c1", "Minuman", 2, false, hlc } },
            R"({"kind":"category","category":{"id":"c1","name":"Minuman","sortOrder":2,"active":false,)"
            R"("hlc":"1700000000000-00000-abcdef01"}})" },
        { "ownerLock", OwnerLockPush { WireOwnerLock { "Sari", "v2:s:abc", hlc } },
            R"({"kind":"owner_lock","ownerLock":{"ownerName":"Sari","pinVerifier":"v2:s:abc",)"
            R"("hlc":"1700000000000-00000-abcdef01"}})" },
        { "product",
            ProductPush { WireProduct { "p1", "Es Teh", std::nullopt, 5000, 2000, QString("c1"), QString("img1"), true,
                false, true, hlc } },
            R"({"kind":"product","product":{"id":"p1","name":"Es Teh","barcode":null,"price":5000,"costPrice":2000,)"
            R"("categoryId":"c1","imageKey":"img1","tracked":true,"soldOut":false,"active":true,)"
            R"("hlc":"1700000000000-00000-abcdef01"}})" },
        { "priceChange",
            PriceChangePush { WirePriceChange { "pc1", "p1", 5000, 6000, std::nullopt, 2500, std::nullopt, "Pemilik", at } },
            R"({"kind":"price_change","priceChange":{"id":"pc1","productId":"p1","priceFrom":5000,"priceTo":6000,)"
            R"("costFrom":null,"costTo":2500,"staffId":null,"staffName":"Pemilik","at":"2026-01-02T03:04:05.000Z"}})" },
        { "staff", StaffPush { WireStaff { "s1", "Budi", std::nullopt, true, hlc } },
            R"({"kind":"staff","staff":{"id":"s1","name":"Budi","pinVerifier":null,"active":true,)"
            R"("hlc":"1700000000000-00000-abcdef01"}})" },
        { "sale", SalePush { sampleSale() },
            R"({"kind":"sale","sale":{"id":"sale1","createdAt":"2026-01-02T03:04:05.000Z","queueNo":7,"queueCode":"A7",)"
            R"("orderType":"dine_in","tableLabel":null,"note":null,"items":[)"
            R"({"productId":"p1","name":"Es Teh","price":5000,"cost":2000,"quantity":2},)"
            R"({"productId":"custom:x","name":"Lain","price":1500,"cost":null,"quantity":1}],)"
            R"("discount":500,"taxRateBp":1100,"taxInclusive":false,"taxMinor":1155,"method":"cash","paid":20000,)"
            R"("staffId":"s1","staffName":"Budi"}})" },
        { "void", VoidPush { WireVoid { QString("void:sale1"), "sale1", "Salah input", at } },
            R"({"kind":"void","void":{"id":"void:sale1","saleId":"sale1","reason":"Salah input",)"
            R"("at":"2026-01-02T03:04:05.000Z"}})" },
        { "voidWithoutId", VoidPush { WireVoid { std::nullopt, "sale1", "Salah input", at } },
            R"({"kind":"void","void":{"saleId":"sale1","reason":"Salah input","at":"2026-01-02T03:04:05.000Z"}})" },
        { "incoming", IncomingPush { WireIncoming { "in1", QString("CV Maju"), std::nullopt, at } },
            R"({"kind":"incoming","incoming":{"id":"in1","supplier":"CV Maju","note":null,)"
            R"("at":"2026-01-02T03:04:05.000Z"}})" },
        { "opname", OpnamePush { WireOpname { "op1", QString("Bulanan"), at, { WireOpnameLine { "p1", 10, -2 } } } },
            R"({"kind":"opname","opname":{"id":"op1","note":"Bulanan","at":"2026-01-02T03:04:05.000Z",)"
            R"("lines":[{"productId":"p1","counted":10,"quantity":-2}]}})" },
        { "movement",
            MovementPush { WireMovement { "m1", "p1", -2, "sale", QString("sale1"), std::nullopt, std::nullopt,
                std::nullopt, at } },
            R"({"kind":"movement","movement":{"id":"m1","productId":"p1","quantity":-2,"reason":"sale",)"
            R"("saleId":"sale1","incomingId":null,"opnameId":null,"note":null,"at":"2026-01-02T03:04:05.000Z"}})" },
    };
}

TEST(PushItem, EachKindIsWrittenWithItsKeysInOrderAndReadBack)
{
    for (const KindCase& c : kindCases()) {
        // Compares the dumped text and not parsed JSON, so key order, explicit nulls and omitted
        // keys are all checked.
        EXPECT_EQ(c.item.toJson().dump(), c.json) << c.name;
        const std::optional<PushItem> read = PushItem::fromJson(Json::parse(c.json));
        // ASSERT leaves the test here when nothing was read, as the lines below dereference the
        // optional.
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(*read, c.item) << c.name;
        EXPECT_EQ(read->kind().toStdString(), Json::parse(c.json)["kind"].get<std::string>()) << c.name;
    }
}

// The table is listed in sending order, so the numbers must rise from 0 to 10. The 7 appears twice
// because two entries are voids.
TEST(PushItem, KindOrderIsTheSendingOrder)
{
    std::vector<int> orders;
    for (const KindCase& c : kindCases())
        orders.push_back(c.item.kindOrder());
    EXPECT_EQ(orders, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10 }));
}

// An unknown kind gives an empty result, not an exception. The first record is readable in itself,
// so only the capital letter in its kind can make it fail; the others have an unknown, a missing
// and a non-text kind.
TEST(PushItem, KindsAreMatchedExactly)
{
    EXPECT_FALSE(PushItem::fromJson(Json::parse(R"({"kind":"Product","product":{"id":"p","price":1}})")));
    EXPECT_FALSE(PushItem::fromJson(Json::parse(R"({"kind":"recipe","recipe":{}})")));
    EXPECT_FALSE(PushItem::fromJson(Json::parse(R"({"product":{"id":"p","price":1}})")));
    EXPECT_FALSE(PushItem::fromJson(Json::parse(R"({"kind":3})")));
}

TEST(PushItem, AMissingRecordReadsAsAnEmptyObject)
{
    const auto lock = PushItem::fromJson(Json::parse(R"({"kind":"owner_lock"})"));
    ASSERT_TRUE(lock);
    // Missing required texts read as the word "null", not as an empty string.
    EXPECT_EQ(lock->as<OwnerLockPush>()->record, (WireOwnerLock { "null", "null", "null" }));

    // An array in place of the record is treated like a missing one, so the element 1 is ignored
    // and active falls back to true.
    const auto staff = PushItem::fromJson(Json::parse(R"({"kind":"staff","staff":[1]})"));
    ASSERT_TRUE(staff);
    EXPECT_EQ(staff->as<StaffPush>()->record, (WireStaff { "null", "null", std::nullopt, true, "null" }));

    // An empty product has no price, which makes the entry unreadable.
    EXPECT_THROW(PushItem::fromJson(Json::parse(R"({"kind":"product"})")), WireFormatException);
}

// Each text carries a price, except where the price itself is tested, since reading would
// otherwise throw before the flag could be checked.
TEST(WireRecords, ProductFlagsAndPrice)
{
    auto product = [](const char* json) { return WireProduct::fromJson(Json::parse(json)); };
    EXPECT_TRUE(product(R"({"price":1})").active);
    EXPECT_FALSE(product(R"({"price":1,"active":false})").active);
    EXPECT_FALSE(product(R"({"price":1,"tracked":"true"})").tracked);
    EXPECT_TRUE(product(R"({"price":1,"tracked":true})").tracked);
    EXPECT_FALSE(product(R"({"price":1})").soldOut);
    // A fraction is dropped and not rounded, so 12.9 gives 12, while a number inside a text is
    // refused.
    EXPECT_EQ(product(R"({"price":12.9})").price, 12);
    EXPECT_THROW(product(R"({"price":"12"})"), WireFormatException);
    // The same kind of mismatch is handled by field type: a text in an optional number reads as
    // absent, but a number in an optional text is turned into its digits.
    EXPECT_EQ(product(R"({"price":1,"costPrice":"5"})").costPrice, std::nullopt);
    EXPECT_EQ(product(R"({"price":1,"barcode":8991234})").barcode, QString("8991234"));
    EXPECT_EQ(product(R"({"price":1})").id, "null");
}

TEST(WireRecords, SaleLines)
{
    // The object is left open after the required numbers so that each case can append its own
    // items, which is why the fragments start with a comma.
    auto sale = [](const char* items) {
        return WireSale::fromJson(Json::parse(
            std::string(R"({"discount":0,"taxRateBp":0,"taxMinor":0,"paid":0)") + items + "}"));
    };
    EXPECT_TRUE(sale("").items.empty());
    EXPECT_TRUE(sale(R"(,"items":{"productId":"p"})").items.empty());
    // The bare 2 and "x" are dropped without an error, leaving two lines in their original order.
    const WireSale mixed = sale(R"(,"items":[{"productId":"a","price":1,"quantity":1},2,"x",{"productId":"b","price":2,"quantity":3}])");
    ASSERT_EQ(mixed.items.size(), 2u);
    EXPECT_EQ(mixed.items[0].productId, "a");
    EXPECT_EQ(mixed.items[1].productId, "b");
    // An object entry is not skipped when it is incomplete: the missing quantity throws. The next
    // check does the same for a sale without taxMinor.
    EXPECT_THROW(sale(R"(,"items":[{"productId":"a","price":1}])"), WireFormatException);
    EXPECT_THROW(WireSale::fromJson(Json::parse(R"({"discount":0,"taxRateBp":0,"paid":0})")), WireFormatException);
}

// The steps change one sale in turn, so each check depends on the ones before it. The first total
// is 12155; with the tax already inside the prices it is 11000.
TEST(WireRecords, SaleTotal)
{
    WireSale sale = sampleSale();
    EXPECT_EQ(sale.total(), 10000 + 1500 + 1155 - 500);
    sale.taxInclusive = true;
    EXPECT_EQ(sale.total(), 10000 + 1500 - 500);
    sale.items.clear();
    sale.discount = 0;
    EXPECT_EQ(sale.total(), 0);
    // Absurd amounts saturate instead of overflowing.
    sale.items = { WireSaleLine { "p", "x", std::numeric_limits<qint64>::max(), std::nullopt, 3 } };
    // Max times 3 is held at max. The discount is still 0 from above; a positive one would be
    // taken off the capped sum.
    EXPECT_EQ(sale.total(), std::numeric_limits<qint64>::max());
}

// Covers both ways an id can be absent on reading, a missing key and a null, and that writing such
// a void leaves the key out.
TEST(WireRecords, VoidIdIsOptional)
{
    const WireVoid read = WireVoid::fromJson(Json::parse(R"({"saleId":"s","reason":"r","at":"t"})"));
    EXPECT_EQ(read.id, std::nullopt);
    EXPECT_FALSE(read.toJson().contains("id"));
    EXPECT_EQ(WireVoid::fromJson(Json::parse(R"({"id":null,"saleId":"s"})")).id, std::nullopt);
}

// The counted 4.5 is cut to 4, and a missing note is simply absent. In the last text the id is
// missing too, but that alone would read as "null"; it is the missing quantity that throws.
TEST(WireRecords, OpnameLinesNeedTheirNumbers)
{
    const WireOpname opname = WireOpname::fromJson(Json::parse(R"({"id":"o","lines":[{"productId":"p","counted":4.5,"quantity":-1}]})"));
    ASSERT_EQ(opname.lines.size(), 1u);
    EXPECT_EQ(opname.lines[0].counted, 4);
    EXPECT_EQ(opname.note, std::nullopt);
    EXPECT_THROW(WireOpname::fromJson(Json::parse(R"({"lines":[{"productId":"p","counted":1}]})")), WireFormatException);
}

} // namespace
} // namespace varnoq
