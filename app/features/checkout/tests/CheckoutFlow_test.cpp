/*
 * Drives the checkout flow over a database-backed store and compares two views of the result: the
 * draft held in memory and the JSON notes "cart" and "heldCarts". Most tests start with an empty
 * flow, change it through its public calls and read the notes back; the restore tests write the
 * notes first and then load them. Lines move from the open cart to held carts or into a recorded
 * sale, while the stage decides which changes are accepted. Changes made while a restore is still
 * running are replayed on the stored state once it has arrived. The tests without the fixture
 * check the JSON reading and writing on its own.
 */
#include "CheckoutStore.h"

#include "features/checkout/CartLineJson.h"
#include "features/checkout/CheckoutFlow.h"

#include <QSignalSpy>

#include <limits>

namespace varnoq::testing {

namespace {

// Gives each test a flow that has not been restored, so it starts empty until the test adds lines
// or calls restore(). The two products are optionals because they are filled in the constructor
// body, once the store can take them.
class CheckoutFlowTest : public CheckoutStore
{
protected:
    CheckoutFlowTest() : flow(_dao, &trigger, _clock)
    {
        // Teh carries barcode "A" and Nasi is added without one; the scan tests below depend on
        // that difference.
        tea = addProduct(QStringLiteral("p1"), QStringLiteral("Teh"), 5000, QStringLiteral("A"));
        rice = addProduct(QStringLiteral("p2"), QStringLiteral("Nasi"), 12000);
    }

    // What the next read of a note sees: note writes are queued in order.
    QString stored(const char* key) { return note(QString::fromLatin1(key)).value_or(QStringLiteral("<absent>")); }

    // Returns the product ids in draft order, so one comparison checks both which lines exist and
    // where they stand.
    std::vector<QString> lineIds() const
    {
        std::vector<QString> ids;
        for (const auto& line : flow.draft().lines())
            ids.push_back(line.productId());
        return ids;
    }

    // Must stay declared above `flow`, which gets its address: members are destroyed in reverse
    // order, so the trigger outlives the flow that points to it.
    CountingTrigger trigger;
    CheckoutFlow flow;
    std::optional<StockedProduct> tea;
    std::optional<StockedProduct> rice;
};

// Builds the product as the catalogue would show it after an edit. Id, barcode and stock stay the
// same, so the flow still takes it for the same product while name and price differ.
StockedProduct withPrice(const StockedProduct& product, const QString& name, qint64 price)
{
    ProductRow row = product.product();
    row.name = name;
    row.price = price;
    return StockedProduct(row, product.stock(), product.tracked(), std::nullopt);
}

} // namespace

// Two adds of the same product make one line with quantity 2 and a total of 2 x 5000 = 10000.
// addCount() counts the adds, not the lines. Comparing the raw note text also pins the key order
// and the absence of spaces.
TEST_F(CheckoutFlowTest, StoresTheCartAsCompactJsonInItsKeyOrder)
{
    EXPECT_TRUE(flow.add(*tea));
    EXPECT_TRUE(flow.add(*tea));
    EXPECT_EQ(stored("cart"), QStringLiteral(R"([{"productId":"p1","name":"Teh","price":5000,"quantity":2}])"));
    EXPECT_EQ(flow.total(), 10000);
    EXPECT_EQ(flow.quantity(), 2);
    EXPECT_EQ(flow.lastAddedId(), QStringLiteral("p1"));
    EXPECT_EQ(flow.addCount(), 2);
}

// The new price applies to the whole line, not just to the unit added last: 2 x 6000 + 12000 =
// 24000. Pricing each unit as it was added would give 23000.
TEST_F(CheckoutFlowTest, ARepeatedProductKeepsItsPlaceAndTakesTheCurrentNameAndPrice)
{
    flow.add(*tea);
    flow.add(*rice);
    flow.add(withPrice(*tea, QStringLiteral("Teh manis"), 6000));
    ASSERT_EQ(lineIds(), (std::vector<QString>{"p1", "p2"}));
    EXPECT_EQ(flow.draft().lines()[0], CartLine("p1", "Teh manis", 6000, 2));
    EXPECT_EQ(flow.total(), 24000);
}

// In the payment stage the cart is frozen, so that the amount being paid cannot change under the
// cashier. Refused calls leave the lines and held carts alone and emit no signal.
TEST_F(CheckoutFlowTest, PaymentStageRefusesAddsScansAndHolds)
{
    flow.add(*tea);
    flow.startPayment();
    ASSERT_EQ(flow.stage(), CartStage::payment);
    EXPECT_TRUE(flow.forward());
    // Attached after startPayment(), so the stage change itself is not counted.
    QSignalSpy changed(&flow, &CheckoutFlow::changed);
    EXPECT_FALSE(flow.add(*rice));
    EXPECT_FALSE(flow.addCustom(QStringLiteral("Es"), 3000));
    // A refused scan gives zero adds and an empty list of unknown codes: "A" is not reported as
    // missing just because the stage does not take it.
    EXPECT_EQ(flow.applyCodes({"A"}, {*tea}), std::make_pair(0, QStringList()));
    flow.hold();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(flow.draft().lines().size(), 1u);
    EXPECT_TRUE(flow.draft().held().isEmpty());

    // Going back unlocks the cart. forward() was true in the payment stage and turns false with
    // this step.
    flow.backToCart();
    EXPECT_EQ(flow.stage(), CartStage::cart);
    EXPECT_FALSE(flow.forward());
}

TEST_F(CheckoutFlowTest, StartPaymentNeedsLines)
{
    flow.startPayment();
    EXPECT_EQ(flow.stage(), CartStage::cart);
}

// The given quantity replaces the old one (1 becomes 5, not 6). Zero and negative values both take
// the line out.
TEST_F(CheckoutFlowTest, SetQuantityReplacesOrRemovesAndIgnoresUnknownIds)
{
    flow.add(*tea);
    flow.add(*rice);
    flow.setQuantity(QStringLiteral("p1"), 5);
    EXPECT_EQ(flow.draft().lines()[0].quantity(), 5);
    flow.setQuantity(QStringLiteral("p1"), 0);
    EXPECT_EQ(lineIds(), std::vector<QString>{"p2"});
    flow.setQuantity(QStringLiteral("p2"), -1);
    EXPECT_TRUE(flow.draft().isEmpty());
    // An emptied cart is stored as an empty array. A deleted note would read as "<absent>" here.
    EXPECT_EQ(stored("cart"), QStringLiteral("[]"));

    // Overwrites the note behind the flow's back. The flow does not read it again, so if the
    // marker is still there at the end, the unknown id caused no write.
    writeNote(QStringLiteral("cart"), QStringLiteral("untouched"));
    QSignalSpy changed(&flow, &CheckoutFlow::changed);
    flow.setQuantity(QStringLiteral("nope"), 3);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(stored("cart"), QStringLiteral("untouched"));
}

TEST_F(CheckoutFlowTest, ScannedCodesAddActiveProductsAndReportTheRest)
{
    // The final `false` makes this product inactive, though its barcode "B" is on file.
    const auto inactive = addProduct(QStringLiteral("p3"), QStringLiteral("Lama"), 1000, QStringLiteral("B"), false);
    // "A" twice adds two units to one line. "X" matches no product and "B" matches an inactive
    // one; both come back in the order they were scanned, so the result is 2 adds and the list X,
    // B.
    const auto result = flow.applyCodes({"A", "A", "X", "B"}, {*tea, *rice, inactive});
    EXPECT_EQ(result.first, 2);
    EXPECT_EQ(result.second, (QStringList{"X", "B"}));
    ASSERT_EQ(flow.draft().lines().size(), 1u);
    EXPECT_EQ(flow.draft().lines()[0].quantity(), 2);
    EXPECT_EQ(flow.addCount(), 2);

    // Two products with one barcode: the later one in the list wins.
    CheckoutFlow other(_dao, nullptr, _clock);
    // Same name and price as before, so this is a plain copy of Nasi; the barcode set below then
    // makes it collide with Teh.
    const auto twin = withPrice(*rice, QStringLiteral("Nasi"), 12000);
    ProductRow row = twin.product();
    row.barcode = QStringLiteral("A");
    other.applyCodes({"A"}, {*tea, StockedProduct(row, 0, false, std::nullopt)});
    EXPECT_EQ(other.draft().lines()[0].productId(), QStringLiteral("p2"));
}

// Holding an empty cart is a no-op without a signal. Holding a filled one moves the lines, order
// type and note into the held cart and resets the draft to an empty dine-in cart.
TEST_F(CheckoutFlowTest, HoldParksTheCartWithItsContextAndStoresNulls)
{
    QSignalSpy changed(&flow, &CheckoutFlow::changed);
    flow.hold();
    EXPECT_EQ(changed.count(), 0);

    flow.add(*tea);
    flow.setOrderType(OrderType::takeaway);
    // An empty text counts as no note: the held cart has nullopt and the JSON has null, not "".
    flow.setNote(QStringLiteral(""));
    flow.hold();
    ASSERT_EQ(flow.draft().held().size(), 1);
    const HeldCart& held = flow.draft().held()[0];
    EXPECT_EQ(held.orderType(), OrderType::takeaway);
    EXPECT_EQ(held.tableLabel(), std::nullopt);
    EXPECT_EQ(held.note(), std::nullopt);
    EXPECT_EQ(held.at(), QStringLiteral("2024-03-15T03:00:00.000Z"));
    EXPECT_TRUE(flow.draft().isEmpty());
    EXPECT_EQ(flow.draft().orderType(), OrderType::dineIn);
    EXPECT_EQ(stored("cart"), QStringLiteral("[]"));
    // The id is generated at the hold, so it is spliced into the expected text. The time is exact
    // because it comes from the injected clock.
    EXPECT_EQ(stored("heldCarts"),
              QStringLiteral(R"([{"id":")") + held.id()
                  + QStringLiteral(R"(","at":"2024-03-15T03:00:00.000Z","orderType":"takeaway","tableLabel":null,)"
                                   R"("note":null,"items":[{"productId":"p1","name":"Teh","price":5000,"quantity":1}]}])"));
}

// Resuming while the cart has lines must not lose them. The open cart is parked as a new held
// cart, then the chosen one leaves the list and becomes the draft, so one held cart remains before
// and after.
TEST_F(CheckoutFlowTest, ResumeParksTheOpenCartFirst)
{
    flow.add(*tea);
    flow.setNote(QStringLiteral("pedas"));
    flow.hold();
    // A copy, not a reference: resume() changes the held list this element lives in, and the id is
    // still needed afterwards.
    const HeldCart first = flow.draft().held()[0];
    flow.add(*rice);
    // Moves the clock so the second hold gets its own time, 03:01 instead of 03:00, which is
    // checked below.
    _clock->advance(std::chrono::minutes(1));
    flow.resume(first);

    EXPECT_EQ(lineIds(), std::vector<QString>{"p1"});
    EXPECT_EQ(flow.draft().note(), QStringLiteral("pedas"));
    ASSERT_EQ(flow.draft().held().size(), 1);
    EXPECT_NE(flow.draft().held()[0].id(), first.id());
    EXPECT_EQ(flow.draft().held()[0].items()[0].productId(), QStringLiteral("p2"));
    EXPECT_EQ(flow.draft().held()[0].at(), QStringLiteral("2024-03-15T03:01:00.000Z"));
    // Reads both notes back, because the swap changes the cart and the held list, and a restart
    // must find the two in step.
    EXPECT_EQ(SaleDraft::decodeHeld(note("heldCarts")), flow.draft().held());
    EXPECT_EQ(SaleDraft::decodeCart(note("cart")), flow.draft().lines());

    flow.discard(flow.draft().held()[0]);
    EXPECT_TRUE(flow.draft().held().isEmpty());
    EXPECT_EQ(stored("heldCarts"), QStringLiteral("[]"));
}

// These tests set no label on the flow itself; the label comes in with the resumed cart.
// tableLabel() gives it back whatever the order type, while frozenTable() gives it for dine-in but
// not for take-away.
TEST_F(CheckoutFlowTest, ResumeIsTheOnlyWayToATableLabel)
{
    const QString text = QStringLiteral(
        R"([{"id":"h1","at":"x","orderType":"dine_in","tableLabel":"7","note":"n",)"
        R"("items":[{"productId":"p1","name":"Teh","price":5000,"quantity":1}]},)"
        R"({"id":"h2","at":"y","orderType":"takeaway","tableLabel":"9","note":null,)"
        R"("items":[{"productId":"p2","name":"Nasi","price":12000,"quantity":1}]}])");
    const auto held = SaleDraft::decodeHeld(text);
    ASSERT_EQ(held.size(), 2);
    // The carts were decoded from text and are not in this flow's held list; resume() takes them
    // all the same.
    flow.resume(held[0]);
    EXPECT_EQ(flow.draft().frozenTable(), QStringLiteral("7"));
    flow.resume(held[1]);
    EXPECT_EQ(flow.draft().tableLabel(), QStringLiteral("9"));
    EXPECT_EQ(flow.draft().frozenTable(), std::nullopt); // take-away keeps no table
}

// A missing, null, numeric or misspelt order type falls back to dine-in instead of rejecting the
// cart, so an odd field does not cost the customer's lines.
TEST(HeldCartJson, OrderTypeParsesOnlyExactTakeaway)
{
    const struct {
        const char* json;
        OrderType expected;
    } cases[] = {
        {R"({"id":"h","at":"t","items":[]})", OrderType::dineIn},
        {R"({"id":"h","at":"t","orderType":"takeaway","items":[]})", OrderType::takeaway},
        {R"({"id":"h","at":"t","orderType":"take_away","items":[]})", OrderType::dineIn},
        {R"({"id":"h","at":"t","orderType":null,"items":[]})", OrderType::dineIn},
        {R"({"id":"h","at":"t","orderType":7,"items":[]})", OrderType::dineIn},
    };
    for (const auto& c : cases) {
        // The carts here have no items and still parse. Leaving out carts without lines is the
        // work of decodeHeldNote(), not of fromJson().
        const auto cart = HeldCart::fromJson(nlohmann::ordered_json::parse(c.json));
        ASSERT_TRUE(cart) << c.json;
        EXPECT_EQ(cart->orderType(), c.expected) << c.json;
    }
    EXPECT_EQ(OrderType(OrderType::takeaway).wire(), QStringLiteral("takeaway"));
    EXPECT_EQ(OrderType(OrderType::dineIn).wire(), QStringLiteral("dine_in"));
}

// One optional field is set and the other is absent, so both forms pass through the JSON. The
// quotes and the accented letter check the escaping, and 3 x 8000 gives the total of 24000.
TEST(HeldCartJson, RoundTripsWithNulls)
{
    const HeldCart cart("h1", "2024-03-15T03:00:00.000Z", {CartLine("p1", "Kopi \"susu\" é", 8000, 3)},
                        OrderType::dineIn, QStringLiteral("4"), std::nullopt);
    EXPECT_EQ(HeldCart::fromJson(cart.toJson()), cart);
    EXPECT_EQ(cart.checkedTotal(), 24000);
}

TEST(CartNotes, TheDirectEncodingEqualsTheJsonLibrary)
{
    // Covers the characters JSON must escape, a control character without a short form, text
    // beyond ASCII including an emoji, and a price too large for 32 bits. The space after \x1f
    // ends the hex escape; without it the "e" of "end" would be read as another hex digit.
    const std::vector<CartLine> lines{
        CartLine("p1", "Teh", 5000, 2),
        CartLine("q\"x\\y", "Tab\there\nline\r\b\f\x01\x1f end", 0, 1),
        CartLine("custom:1", QStringLiteral("Kopi é 咖啡 😀 /"), 123456789012LL, 3),
    };
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& line : lines)
        array.push_back(cartLineToJson(line));
    // cartLinesJson() writes the text without building a JSON tree, so it must match the library's
    // compact output character for character.
    EXPECT_EQ(cartLinesJson(lines), compactJson(array));
    EXPECT_EQ(cartLinesJson({}), QStringLiteral("[]"));
    EXPECT_EQ(SaleDraft::decodeCart(cartLinesJson(lines)), lines);
}

TEST(CartNotes, ElementsOfOtherShapesAreSkipped)
{
    // A fractional or quoted price, a quantity of 0, a null id and elements that are not objects
    // are dropped one by one, without giving up the rest. A numeric id is accepted and becomes the
    // text "42".
    const QString cart = QStringLiteral(
        R"([{"productId":"p1","name":"Teh","price":5000,"quantity":2},)"
        R"({"productId":"p2","name":"Kopi","price":50.5,"quantity":1},)"
        R"({"productId":"p3","name":"Gula","price":1000,"quantity":0},)"
        R"({"productId":"p4","name":"Roti","price":"1000","quantity":1},)"
        R"({"productId":null,"name":"X","price":1,"quantity":1},)"
        R"(7,"text",[],)"
        R"({"productId":42,"name":"Angka","price":100,"quantity":3},)"
        R"({"productId":"p1","name":"Teh baru","price":6000,"quantity":1}])");
    // The repeated id "p1" keeps its first place but takes all values of the later element:
    // quantity 1, not 2 + 1.
    EXPECT_EQ(SaleDraft::decodeCart(cart),
              (std::vector<CartLine>{CartLine("p1", "Teh baru", 6000, 1), CartLine("42", "Angka", 100, 3)}));

    const QString held = QStringLiteral(
        R"([{"id":"h1","at":"t","orderType":"takeaway","tableLabel":null,"note":"n",)"
        R"("items":[{"productId":"p1","name":"Teh","price":5000,"quantity":1},{"bad":true}]},)"
        R"({"id":"h2","at":"t"},{"id":"h3","items":{}},null,)"
        R"({"id":"h4","at":"t","items":[]}])");
    // Only a held cart with a readable line is offered; the others are kept
    // as they were stored.
    const auto carts = SaleDraft::decodeHeldNote(held);
    ASSERT_EQ(carts.carts.size(), 1);
    EXPECT_EQ(carts.carts[0].id(), QStringLiteral("h1"));
    EXPECT_EQ(carts.carts[0].items().size(), 1u);
    EXPECT_EQ(carts.carts[0].note(), QStringLiteral("n"));
    // Kept in stored order: h2 without items, h3 whose items are an object, the null, and h4 with
    // an empty list. They are raw JSON, so they can be written back unchanged.
    ASSERT_EQ(carts.kept.size(), 4u);
    EXPECT_EQ(carts.kept[0].dump(), R"({"id":"h2","at":"t"})");
    EXPECT_EQ(carts.kept[3].dump(), R"({"id":"h4","at":"t","items":[]})");

    // A note that is no array, is missing or is not JSON at all reads as empty instead of failing.
    EXPECT_TRUE(SaleDraft::decodeCart(QStringLiteral("{}")).empty());
    EXPECT_TRUE(SaleDraft::decodeCart(std::nullopt).empty());
    EXPECT_TRUE(SaleDraft::decodeHeld(QStringLiteral("not json")).isEmpty());
}

TEST_F(CheckoutFlowTest, RestoreLoadsTheStoredCartAndHeldCarts)
{
    writeNote(QStringLiteral("cart"), QStringLiteral(R"([{"productId":"p1","name":"Teh","price":5000,"quantity":2}])"));
    writeNote(QStringLiteral("heldCarts"),
              QStringLiteral(R"([{"id":"h1","at":"t","orderType":"takeaway","tableLabel":null,"note":null,)"
                             R"("items":[{"productId":"p2","name":"Nasi","price":12000,"quantity":1}]}])"));
    // The flow exists already and has not read the notes; that happens in restore(). Both notes
    // arrive under a single signal, so a listener does not see the cart without its held carts.
    QSignalSpy changed(&flow, &CheckoutFlow::changed);
    awaitUi(flow.restore());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(flow.draft().lines(), (std::vector<CartLine>{CartLine("p1", "Teh", 5000, 2)}));
    ASSERT_EQ(flow.draft().held().size(), 1);
    EXPECT_EQ(flow.draft().held()[0].orderType(), OrderType::takeaway);
    EXPECT_EQ(flow.stage(), CartStage::cart);
}

// A cart note that is not JSON used to stop the load before the held carts,
// and the next hold then wrote "heldCarts" without them.
TEST_F(CheckoutFlowTest, ABrokenCartNoteKeepsTheHeldCarts)
{
    const QString held =
        QStringLiteral(R"([{"id":"h1","at":"t","orderType":"dine_in","tableLabel":null,"note":null,)"
                       R"("items":[{"productId":"p2","name":"Nasi","price":12000,"quantity":1}]}])");
    // Cut off in the middle, so the parse of this note fails while the next note is intact.
    writeNote(QStringLiteral("cart"), QStringLiteral("[{\"productId\":"));
    writeNote(QStringLiteral("heldCarts"), held);
    awaitUi(flow.restore());
    EXPECT_TRUE(flow.draft().isEmpty());
    ASSERT_EQ(flow.draft().held().size(), 1);

    flow.add(*tea);
    flow.hold();
    const auto stored = SaleDraft::decodeHeld(note("heldCarts"));
    // The new hold goes to the front, which puts the restored h1 at index 1. Its presence shows
    // that the rewrite started from the loaded list.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].id(), QStringLiteral("h1"));
}

TEST_F(CheckoutFlowTest, GarbageNotesOpenAnEmptyCheckout)
{
    // Five MiB of JSON-like characters. The literal has 13 of them, so `i % 13` cycles through
    // them without reaching its closing zero.
    QByteArray garbage(5 * 1024 * 1024, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char("[{\"x:1,]}\\ 9e"[i % 13]);
    writeNote(QStringLiteral("cart"), QString::fromLatin1(garbage));
    // Valid JSON this time, but two numbers and a cart without lines leave nothing to offer.
    writeNote(QStringLiteral("heldCarts"), QStringLiteral("[1,2,{\"id\":\"h\",\"items\":[]}]"));
    awaitUi(flow.restore());
    EXPECT_TRUE(flow.draft().isEmpty());
    EXPECT_TRUE(flow.draft().held().isEmpty());
    flow.add(*tea);
    // The first add replaces the garbage with a readable note, so the checkout heals itself
    // through normal use.
    EXPECT_EQ(SaleDraft::decodeCart(note("cart")).size(), 1u);
}

// A held cart whose lines are all of another shape used to be listed as
// "0 · Rp 0", and resuming it wrote "heldCarts" as [] (the stored cart was
// gone). It is now kept as stored and never offered.
TEST_F(CheckoutFlowTest, AHeldCartWithoutAReadableLineIsKeptAsStoredAndNotOffered)
{
    // Unreadable for two reasons: the price is a string, and the amount is stored under "qty"
    // instead of "quantity".
    const QString unreadable =
        QStringLiteral(R"({"id":"h2","at":"t","orderType":"dine_in","tableLabel":null,"note":null,)"
                       R"("items":[{"productId":"p2","name":"Nasi","price":"5000","qty":2}]})");
    const QString readable =
        QStringLiteral(R"({"id":"h1","at":"t","orderType":"dine_in","tableLabel":null,"note":null,)"
                       R"("items":[{"productId":"p1","name":"Teh","price":5000,"quantity":1}]})");
    // The two-argument arg() fills both places in one pass, so text from the first value is not
    // scanned for markers again. The unreadable cart stands first in the note, yet held()[0] below
    // is h1.
    writeNote(QStringLiteral("heldCarts"), QStringLiteral("[%1,%2]").arg(unreadable, readable));
    awaitUi(flow.restore());
    ASSERT_EQ(flow.draft().held().size(), 1);
    EXPECT_EQ(flow.draft().held()[0].id(), QStringLiteral("h1"));

    // Resuming the readable one rewrites the note with the other as stored.
    flow.resume(flow.draft().held()[0]);
    EXPECT_EQ(lineIds(), std::vector<QString>{"p1"});
    // h1 has moved into the draft, so the note holds just the kept cart, character for character
    // as it was stored.
    EXPECT_EQ(stored("heldCarts"), QStringLiteral("[%1]").arg(unreadable));

    // A hold puts the new cart in front; the kept one stays behind it.
    flow.hold();
    const QString held = stored("heldCarts");
    EXPECT_TRUE(held.endsWith(QStringLiteral(",%1]").arg(unreadable))) << held.toStdString();
    EXPECT_EQ(SaleDraft::decodeHeld(held).size(), 1);

    // A restarted till sees the same.
    CheckoutFlow again(_dao, &trigger, _clock);
    // This flow knows nothing but the notes, so it shows that the kept cart does not start to
    // appear after a restart.
    awaitUi(again.restore());
    EXPECT_EQ(again.draft().held().size(), 1);
}

// An add while the notes were still being read used to write "cart" with
// the new line only, and the restored lines were never written back.
TEST_F(CheckoutFlowTest, ChangesDuringRestoreAreReplayedOnTheStoredState)
{
    writeNote(QStringLiteral("cart"), QStringLiteral(R"([{"productId":"p2","name":"Nasi","price":12000,"quantity":1}])"));
    writeNote(QStringLiteral("heldCarts"),
              QStringLiteral(R"([{"id":"h1","at":"t","orderType":"dine_in","tableLabel":null,"note":null,)"
                             R"("items":[{"productId":"p9","name":"Kopi","price":8000,"quantity":1}]}])"));
    // Declared outside the block because it is awaited after the latch is gone; waiting while the
    // worker is held up would not finish.
    QFuture<void> restored;
    {
        // Holds up the database worker, so restore() cannot complete and the calls below run while
        // the stored state is still unknown.
        WorkerLatch latch(_db);
        restored = flow.restore();
        flow.add(*tea);
        flow.add(*tea);
        flow.hold(); // parks Teh x2 while the stored cart is unknown
        flow.add(*rice);
        EXPECT_TRUE(flow.restoring());
        latch.release();
    }
    awaitUi(restored);
    EXPECT_FALSE(flow.restoring());

    // Stored Nasi x1, then the adds: Teh x2 joined the stored line and was
    // parked together with it; Nasi was added to the empty cart afterwards.
    EXPECT_EQ(flow.draft().lines(), (std::vector<CartLine>{CartLine("p2", "Nasi", 12000, 1)}));
    ASSERT_EQ(flow.draft().held().size(), 2);
    // The parked cart holds Nasi x1 from the note and Teh x2 from the adds, so the early hold was
    // applied to the merged cart and not to Teh alone.
    EXPECT_EQ(flow.draft().held()[0].items(),
              (std::vector<CartLine>{CartLine("p2", "Nasi", 12000, 1), CartLine("p1", "Teh", 5000, 2)}));
    EXPECT_EQ(flow.draft().held()[1].id(), QStringLiteral("h1"));
    EXPECT_EQ(SaleDraft::decodeCart(note("cart")), flow.draft().lines());
    EXPECT_EQ(SaleDraft::decodeHeld(note("heldCarts")), flow.draft().held());
}

TEST_F(CheckoutFlowTest, NoNoteIsWrittenBeforeTheStoredStateIsIn)
{
    writeNote(QStringLiteral("cart"), QStringLiteral(R"([{"productId":"p2","name":"Nasi","price":12000,"quantity":1}])"));
    QFuture<void> restored;
    std::optional<QFuture<std::optional<QString>>> midway;
    {
        WorkerLatch latch(_db);
        // Order matters: the reads of restore() are queued first, then the add, then the test's
        // own read. Had the add queued a write at once, that read would return the changed cart.
        restored = flow.restore();
        flow.add(*tea);
        // Read right behind the restore: no write may come before it.
        midway = _dao.readLocal(QStringLiteral("cart"));
        latch.release();
    }
    EXPECT_EQ(awaitUi(*midway), QStringLiteral(R"([{"productId":"p2","name":"Nasi","price":12000,"quantity":1}])"));
    awaitUi(restored);
    // After the restore the merged cart is written: the stored line first, the added one behind
    // it.
    EXPECT_EQ(SaleDraft::decodeCart(note("cart")),
              (std::vector<CartLine>{CartLine("p2", "Nasi", 12000, 1), CartLine("p1", "Teh", 5000, 1)}));
}

// The total is 2 x 5000 + 12000 - 1000 discount = 21000, and itemCount() counts three units, not
// two lines. Success resets the draft with its order type and note, and calls the trigger once.
TEST_F(CheckoutFlowTest, CheckoutRecordsTheSaleAndShowsSuccess)
{
    flow.add(*tea);
    flow.add(*tea);
    flow.add(*rice);
    flow.setOrderType(OrderType::takeaway);
    flow.setNote(QStringLiteral("tanpa es"));
    flow.startPayment();
    const auto view = awaitUi(flow.checkout(Payment{1000, "cash", 50000}, std::nullopt, QStringLiteral("Pemilik")));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->sale().total, 21000);
    EXPECT_EQ(view->sale().orderType, QStringLiteral("takeaway"));
    EXPECT_EQ(view->sale().note, QStringLiteral("tanpa es"));
    EXPECT_EQ(view->sale().tableLabel, std::nullopt);
    EXPECT_EQ(view->itemCount(), 3);
    EXPECT_EQ(flow.stage(), CartStage::success);
    EXPECT_TRUE(flow.forward());
    EXPECT_EQ(flow.lastPayment(), (Payment{1000, "cash", 50000}));
    EXPECT_TRUE(flow.draft().isEmpty());
    EXPECT_EQ(flow.draft().orderType(), OrderType::dineIn);
    EXPECT_EQ(flow.draft().note(), std::nullopt);
    EXPECT_EQ(stored("cart"), QStringLiteral("[]"));
    EXPECT_EQ(trigger.calls, 1);

    // The first claim takes the right to print and later ones get false, so a screen that is
    // rebuilt does not print the receipt again.
    EXPECT_TRUE(flow.claimAutoPrint());
    EXPECT_FALSE(flow.claimAutoPrint());

    // An add leaves the success stage and forgets the sale.
    flow.add(*rice);
    EXPECT_EQ(flow.stage(), CartStage::cart);
    EXPECT_EQ(flow.lastSale(), std::nullopt);
    EXPECT_FALSE(flow.claimAutoPrint());
}

TEST_F(CheckoutFlowTest, DismissSuccessClearsTheLastSale)
{
    flow.add(*tea);
    flow.startPayment();
    // Sold by a named staff member with a non-cash payment of exactly the total, the amount such a
    // payment must match.
    awaitUi(flow.checkout(Payment{0, "non_cash", 5000}, QStringLiteral("s1"), QStringLiteral("Ani")));
    ASSERT_EQ(flow.stage(), CartStage::success);
    flow.dismissSuccess();
    EXPECT_EQ(flow.stage(), CartStage::cart);
    EXPECT_FALSE(flow.forward());
    EXPECT_EQ(flow.lastSale(), std::nullopt);
    EXPECT_EQ(flow.lastPayment(), std::nullopt);
}

TEST_F(CheckoutFlowTest, CheckoutRemovesOnlyTheSoldLines)
{
    flow.add(*tea);
    flow.startPayment();
    auto pending = flow.checkout(Payment{0, "cash", 5000}, std::nullopt, QStringLiteral("Pemilik"));
    // The payment stage refuses adds, so the flow has to leave it before Nasi can go in.
    flow.backToCart();
    flow.add(*rice); // arrives while the sale is being recorded
    awaitUi(pending);
    // Finishing the sale takes out the lines that were sold instead of clearing the cart; a plain
    // clear would lose the Nasi added meanwhile.
    EXPECT_EQ(lineIds(), std::vector<QString>{"p2"});
    EXPECT_EQ(SaleDraft::decodeCart(note("cart")).size(), 1u);
}

TEST_F(CheckoutFlowTest, EveryRefusalReachesTheCallerWithNothingChanged)
{
    // The filled cart is worth 5000 + 12000 = 17000. So a discount of 20000 is too high, 16999 in
    // cash is one short, and 20000 non-cash is not exact.
    const struct {
        qint64 discount;
        const char* method;
        qint64 paid;
        bool empty;
        const char* message;
    } cases[] = {
        {0, "cash", 5000, true, "Keranjang masih kosong."},
        {-1, "cash", 50000, false, "Diskon tidak boleh negatif."},
        {20000, "cash", 50000, false, "Diskon melebihi total."},
        {0, "cash", 16999, false, "Pembayaran kurang."},
        {0, "non_cash", 20000, false, "Pembayaran non-tunai harus pas."},
    };
    for (const auto& c : cases) {
        // A new flow for each case, not restored, so lines added in an earlier case do not leak
        // into this one.
        CheckoutFlow local(_dao, &trigger, _clock);
        if (!c.empty) {
            local.add(*tea);
            local.add(*rice);
            local.setOrderType(OrderType::takeaway);
            local.startPayment();
        }
        const auto before = local.draft().lines();
        EXPECT_EQ(refusalOf(local.checkout(Payment{c.discount, c.method, c.paid}, std::nullopt, "Pemilik")),
                  QString::fromUtf8(c.message));
        EXPECT_EQ(local.draft().lines(), before);
        EXPECT_EQ(local.draft().orderType(), c.empty ? OrderType::dineIn : OrderType::takeaway);
        EXPECT_EQ(local.stage(), c.empty ? CartStage::cart : CartStage::payment);
        EXPECT_EQ(local.lastSale(), std::nullopt);
    }
    // Checked after the loop for all cases together: no sale row exists and the trigger was not
    // called.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM sales")), 0);
    EXPECT_EQ(trigger.calls, 0);

    // The two line refusals, reached with lines the cart itself never makes.
    const auto bad = addProduct(QStringLiteral("p5"), QStringLiteral("Minus"), -100);
    CheckoutFlow local(_dao, &trigger, _clock);
    // The cart accepts a negative price; it is the checkout that refuses it, and the line stays.
    local.add(bad);
    local.startPayment();
    EXPECT_EQ(refusalOf(local.checkout(Payment{0, "cash", 0}, std::nullopt, "Pemilik")),
              QStringLiteral("Harga barang tidak boleh negatif."));
    EXPECT_EQ(local.draft().lines().size(), 1u);
}

// A sale stored but not read back used to leave the cart as it was, so a
// second tap on "Bayar" charged the customer again.
TEST_F(CheckoutFlowTest, AStoredSaleThatCannotBeReadBackStillEmptiesTheCart)
{
    flow.add(*tea);
    flow.setOrderType(OrderType::takeaway);
    flow.startPayment();
    // Breaks reading the sale back but not storing it. Waiting here makes sure the table is gone
    // before the checkout starts.
    _db.run([](Connection& c) { c.execute(QStringLiteral("DROP TABLE sale_voids")); }).waitForFinished();
    const auto view = awaitUi(flow.checkout(Payment{0, "cash", 5000}, std::nullopt, QStringLiteral("Pemilik")));
    EXPECT_EQ(view, std::nullopt);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS n FROM sales")), 1);
    EXPECT_TRUE(flow.draft().isEmpty());
    EXPECT_EQ(flow.draft().orderType(), OrderType::dineIn);
    // Without a sale to show there is no success stage, so the flow stays in payment, but with an
    // empty cart. The trigger still runs because the sale itself is stored.
    EXPECT_EQ(flow.stage(), CartStage::payment);
    EXPECT_EQ(trigger.calls, 1);
    EXPECT_EQ(stored("cart"), QStringLiteral("[]"));
}

TEST_F(CheckoutFlowTest, ADisposedFlowCallsNoListener)
{
    flow.add(*tea);
    flow.startPayment();
    QSignalSpy changed(&flow, &CheckoutFlow::changed);
    auto pending = flow.checkout(Payment{0, "cash", 5000}, std::nullopt, QStringLiteral("Pemilik"));
    // Disposed with the sale still pending. The result is still applied, as the success stage
    // shows, but the signal is no longer emitted.
    flow.dispose();
    awaitUi(pending);
    EXPECT_EQ(flow.stage(), CartStage::success);
    EXPECT_EQ(changed.count(), 0);
}

// The cart keeps within the amount bound: an add, a quantity or a custom
// line that would pass it changes nothing.
TEST_F(CheckoutFlowTest, AnAddBeyondTheAmountBoundChangesNothing)
{
    // Leaves room for 9999 below the bound of 999,999,999,999. Teh at 5000 fits and leaves 4999; a
    // further 5000 is then one too many, and 4999 lands exactly on the bound.
    const qint64 almost = 999'999'990'000;
    const auto huge = addProduct(QStringLiteral("big"), QStringLiteral("Emas"), almost);
    EXPECT_TRUE(flow.add(huge));
    QSignalSpy changed(&flow, &CheckoutFlow::changed);
    EXPECT_FALSE(flow.add(huge)); // two would pass the bound
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(flow.draft().lines()[0].quantity(), 1);
    EXPECT_TRUE(flow.add(*tea));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(flow.setQuantity(QStringLiteral("big"), 3));
    EXPECT_EQ(flow.draft().lines()[0].quantity(), 1);
    EXPECT_FALSE(flow.addCustom(QStringLiteral("X"), 5000));
    // The largest qint64 must be refused without first being added to the total, since that sum
    // would overflow.
    EXPECT_FALSE(flow.addCustom(QStringLiteral("X"), std::numeric_limits<qint64>::max()));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(flow.total(), almost + 5000);
    EXPECT_TRUE(flow.addCustom(QStringLiteral("X"), 4999));
}

// Each custom line gets its own id behind the "custom:" prefix, so equal names and prices stay
// separate lines and can be changed or removed singly.
TEST_F(CheckoutFlowTest, CustomLinesNeverMerge)
{
    EXPECT_TRUE(flow.addCustom(QStringLiteral("Es batu"), 2000));
    EXPECT_TRUE(flow.addCustom(QStringLiteral("Es batu"), 2000));
    ASSERT_EQ(flow.draft().lines().size(), 2u);
    EXPECT_TRUE(flow.draft().lines()[0].productId().startsWith(QStringLiteral("custom:")));
    EXPECT_NE(flow.draft().lines()[0].productId(), flow.draft().lines()[1].productId());
    EXPECT_EQ(flow.lastAddedId(), flow.draft().lines()[1].productId());
}

TEST_F(CheckoutFlowTest, SetCompletingNotifiesOnlyOnAChange)
{
    QSignalSpy changed(&flow, &CheckoutFlow::changed);
    // The flag is already false, so this call is silent. Of the three calls just the first `true`
    // changes something, which makes one signal.
    flow.setCompleting(false);
    flow.setCompleting(true);
    flow.setCompleting(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(flow.completing());
}

} // namespace varnoq::testing
