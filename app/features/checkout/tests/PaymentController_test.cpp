/*
 * Tests the arithmetic and input rules of the payment step and its discount sheet directly on the
 * controllers, without a screen. Each payment test sets a subtotal and tax through a small helper,
 * drives the controller by keypad strings, key codes or quick amounts, and reads back texts,
 * validity and the payments that confirm hands out. Most calls take effect at once; the discount
 * gate answers through the event loop, so that test waits before it checks. Expected amounts are
 * whole numbers, and the tests fix which way each remainder goes.
 */
#include "CheckoutStore.h"
#include "StandIns.h"

#include "core/MoneyFormat.h"
#include "core/qris/QrisCode.h"
#include "features/checkout/DiscountSheetController.h"
#include "features/checkout/PaymentController.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QSignalSpy>

namespace varnoq::testing {

namespace {

// A payment controller with its gate and a list of the payments it completed. The callback
// captures this, so an object must stay where it was built; a copy would still report to the old
// one.
struct Pay {
    Pay(qint64 subtotal, qint64 rateBp = 0, bool inclusive = true) : c(&gate, lookupAppLocalizations(QStringLiteral("id")))
    {
        c.setSubtotal(subtotal);
        c.setTaxRateBp(rateBp);
        c.setTaxInclusive(inclusive);
        c.onComplete = [this](const Payment& p) { payments.push_back(p); };
    }
    // Keys are separated by spaces because one key can have several characters: "4 0" is two
    // presses, "000" is one.
    void type(const QString& keys)
    {
        for (const QString& key : keys.split(u' '))
            c.press(key);
    }
    // Declared before the controller, which is given its address and so must be destroyed first.
    AnsweringGate gate;
    PaymentController c;
    std::vector<Payment> payments;
};

} // namespace

// Included tax is taken out of the price: 100000 × 1100 / 11100 = 9909.9, rounded to 9910, and the
// total does not move. Added tax goes on top: 11000, for a total of 111000.
TEST(PaymentControllerTest, TaxIncludedOrAddedOnTheDiscountedBase)
{
    Pay included(100000, 1100, true);
    EXPECT_EQ(included.c.tax(), 9910);
    EXPECT_EQ(included.c.total(), 100000);
    EXPECT_EQ(included.c.taxText(), QStringLiteral("Termasuk PPN 11% · ") + money(9910));

    Pay added(100000, 1100, false);
    EXPECT_EQ(added.c.tax(), 11000);
    EXPECT_EQ(added.c.total(), 111000);
    EXPECT_EQ(added.c.taxText(), QStringLiteral("PPN 11% · +") + money(11000));
    EXPECT_EQ(added.c.payLabel(), QStringLiteral("Bayar ") + money(111000));

    // The discount comes off before the tax: 100000 - 10000 = 90000, and 11 % of that is 9900,
    // which gives 99900.
    added.c.applyDiscount(10000);
    EXPECT_EQ(added.c.base(), 90000);
    EXPECT_EQ(added.c.tax(), 9900);
    EXPECT_EQ(added.c.total(), 99900);
    EXPECT_EQ(added.c.discountText(), QStringLiteral("- ") + money(10000));

    // With a rate of zero the text is empty, so no line about tax is shown.
    Pay none(5000);
    EXPECT_EQ(none.c.taxText(), QString());
}

// The amount due comes first, then larger round sums. For 23500 these are 24000, 30000, 50000 and
// 100000; an amount that is already round, such as 50000, is not listed twice.
TEST(PaymentControllerTest, QuickAmountsStartWithTheExactAmount)
{
    Pay pay(23500);
    EXPECT_EQ(pay.c.quickAmounts(), (QList<qint64>{23500, 24000, 30000, 50000, 100000}));
    const auto items = pay.c.quickAmountItems();
    EXPECT_EQ(items[0].toMap()["label"].toString(), QStringLiteral("Uang pas"));
    EXPECT_EQ(items[1].toMap()["label"].toString(), money(24000));
    EXPECT_EQ(Pay(50000).c.quickAmounts(), (QList<qint64>{50000, 100000}));

    pay.c.pickAmount(30000);
    EXPECT_EQ(pay.c.tendered(), QStringLiteral("30000"));
    EXPECT_TRUE(pay.c.quickAmountItems()[2].toMap()["selected"].toBool());
}

TEST(PaymentControllerTest, KeypadRules)
{
    // Each row is the text before, the key, and the text after. The limit is nine digits: "000"
    // after 123456 just fits, while after 1234567 it would make ten and is refused whole, not cut
    // short. A lone zero is replaced by the next digit, "000" cannot start a number, and unknown
    // keys change nothing.
    const struct {
        const char* before;
        const char* key;
        const char* after;
    } cases[] = {
        {"", "000", ""},          {"0", "7", "7"},           {"", "0", "0"},
        {"5", "000", "5000"},     {"123456", "000", "123456000"}, {"1234567", "000", "1234567"},
        {"123456789", "1", "123456789"}, {"12345678", "9", "123456789"},
        {"", "⌫", ""},            {"12", "⌫", "1"},          {"", ".", "0."},
        {"5.", ".", "5."},        {"5", "x", "5"},
    };
    // Read as UTF-8 because the backspace key is a character outside ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(PaymentController::pressed(QString::fromUtf8(c.before), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.after))
            << c.before << " + " << c.key;
    EXPECT_EQ(PaymentController::pressed("1", ".") + ".", QStringLiteral("1.."));
    // A second point is dropped, so the text keeps at most one.
    EXPECT_EQ(PaymentController::pressed(PaymentController::pressed("1", "."), "."), QStringLiteral("1."));
}

TEST(PaymentControllerTest, ChangeAndShortfall)
{
    // Nothing typed yet is not a shortfall: the label stays on change with a dash for the amount,
    // but the payment is not valid.
    Pay pay(42500);
    EXPECT_EQ(pay.c.tenderedText(), money(0));
    EXPECT_EQ(pay.c.changeLabel(), QStringLiteral("Kembalian"));
    EXPECT_EQ(pay.c.changeText(), QStringLiteral("—"));
    EXPECT_FALSE(pay.c.valid());

    // 40 is typed against 42500, so the label turns to the shortfall, 42500 - 40 = 42460.
    pay.type("4 0");
    EXPECT_TRUE(pay.c.changeShort());
    EXPECT_EQ(pay.c.changeLabel(), QStringLiteral("Kurang"));
    EXPECT_EQ(pay.c.changeText(), money(42460));

    pay.c.pickAmount(50000);
    EXPECT_EQ(pay.c.changeLabel(), QStringLiteral("Kembalian"));
    EXPECT_EQ(pay.c.changeText(), money(7500));
    EXPECT_TRUE(pay.c.valid());
    pay.c.confirm();
    ASSERT_EQ(pay.payments.size(), 1u);
    // The payment carries the discount, the method and the sum handed over, here 50000 and not the
    // 42500 due.
    EXPECT_EQ(pay.payments[0], (Payment{0, "cash", 50000}));
}

// A discount equal to the subtotal leaves zero to pay, which is valid with no cash typed and
// offers no quick amounts. A discount above the subtotal makes the payment invalid instead of
// giving a negative total.
TEST(PaymentControllerTest, AFullDiscountIsPaidWithNothing)
{
    Pay pay(20000);
    pay.c.applyDiscount(20000);
    EXPECT_TRUE(pay.c.quickAmounts().isEmpty());
    EXPECT_TRUE(pay.c.valid());
    pay.c.applyDiscount(25000); // the cart shrank below the discount
    EXPECT_FALSE(pay.c.valid());
}

TEST(PaymentControllerTest, NonCashPaysTheDueAmountAndKeepsTheCashTyped)
{
    Pay pay(30000, 1100, false);
    pay.type("5");
    pay.c.applyDiscount(1000);
    pay.c.setMethod(QStringLiteral("non_cash"));
    EXPECT_TRUE(pay.c.valid());
    EXPECT_EQ(pay.c.tendered(), QStringLiteral("5"));
    pay.c.confirm();
    pay.c.setMethod(QStringLiteral("cash"));
    EXPECT_EQ(pay.c.tendered(), QStringLiteral("5"));
    EXPECT_EQ(pay.c.discount(), 1000);
    ASSERT_EQ(pay.payments.size(), 1u);
    // The typed 5 plays no part here: 30000 - 1000 = 29000, plus 11 % of 3190, makes the 32190
    // due.
    EXPECT_EQ(pay.payments[0], (Payment{1000, "non_cash", 32190}));
}

// The return value says whether the key was used; a key that is refused stays free for others to
// handle.
TEST(PaymentControllerTest, KeysTypeDigitsAndEnterConfirmsOnlyWhenValid)
{
    Pay pay(50000);
    QSignalSpy completed(&pay.c, &PaymentController::completed);
    EXPECT_TRUE(pay.c.handleKey(Qt::Key_5, false));
    EXPECT_FALSE(pay.c.handleKey(Qt::Key_Return, false)); // 5 < 50000: passed on
    EXPECT_FALSE(pay.c.handleKey(Qt::Key_0, true));       // repeats are not key-downs
    EXPECT_TRUE(pay.c.handleKey(Qt::Key_0, false));
    EXPECT_TRUE(pay.c.handleKey(Qt::Key_0, false));
    EXPECT_TRUE(pay.c.handleKey(Qt::Key_Backspace, false));
    EXPECT_FALSE(pay.c.handleKey(Qt::Key_A, false));
    // Three digits and one backspace have left "50", so "000" completes 50000.
    pay.type("000");
    EXPECT_EQ(pay.c.tendered(), QStringLiteral("50000"));
    // While busy, both the Enter key and a direct confirm are ignored, so one sale cannot be
    // completed twice while it is being recorded.
    pay.c.setBusy(true);
    EXPECT_FALSE(pay.c.handleKey(Qt::Key_Enter, false));
    pay.c.confirm();
    EXPECT_EQ(completed.count(), 0);
    pay.c.setBusy(false);
    EXPECT_TRUE(pay.c.handleKey(Qt::Key_Enter, false));
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.at(0).at(2).toLongLong(), 50000);
}

// The request for the sheet is sent after the gate has said yes. A refusal still counts as asked,
// hence the two entries in the list, and the request carries the current subtotal.
TEST(PaymentControllerTest, TheDiscountSheetOpensOnlyThroughTheGate)
{
    Pay pay(12345);
    QSignalSpy sheet(&pay.c, &PaymentController::discountSheetRequested);
    pay.gate.answer = false;
    pay.c.editDiscount();
    awaitQueued(); // the gate has answered
    EXPECT_EQ(sheet.count(), 0);
    pay.gate.answer = true;
    pay.c.editDiscount();
    (void)QTest::qWaitFor([&] { return sheet.count() == 1; }, 30000);
    ASSERT_EQ(sheet.count(), 1);
    EXPECT_EQ(pay.gate.asked, (QList<CashierPermission>{CashierPermission::discount, CashierPermission::discount}));
    EXPECT_EQ(sheet.at(0).at(1).toLongLong(), 12345);

    // An answer after the view has gone opens nothing.
    pay.c.setShown(false);
    pay.c.editDiscount();
    awaitQueued(); // the gate has answered
    EXPECT_EQ(sheet.count(), 1);
}

// The code on display gets the amount due, 23500 + 2585 = 26085. One damaged character, a currency
// other than rupiah or no code at all each give an empty payload, so no code with a wrong amount
// can be shown.
TEST(PaymentControllerTest, QrisCarriesTheDueAmountOnlyForAValidRupiahCode)
{
    Pay pay(23500, 1100, false);
    pay.c.setShop(QStringLiteral("IDR"), sampleQris());
    const auto code = QrisCode::parse(sampleQris());
    ASSERT_TRUE(code);
    EXPECT_EQ(pay.c.qrisPayload(), code->withAmount(pay.c.total()));
    EXPECT_EQ(pay.c.qrisAmountText(), QStringLiteral("Nominal ") + money(26085));

    QString damaged = sampleQris();
    damaged[20] = u'X';
    pay.c.setShop(QStringLiteral("IDR"), damaged);
    EXPECT_EQ(pay.c.qrisPayload(), QString());
    pay.c.setShop(QStringLiteral("USD"), sampleQris());
    EXPECT_EQ(pay.c.qrisPayload(), QString());
    pay.c.setShop(QStringLiteral("IDR"), std::nullopt);
    EXPECT_EQ(pay.c.qrisPayload(), QString());
}

TEST(DiscountSheetTest, PercentChipsDropTheRemainder)
{
    // 15 % of 12345 is 1851.75 and 5 % of 99 is 4.95; both are cut down, not rounded.
    EXPECT_EQ(DiscountSheetController::percentOf(12345, 15), 1851);
    EXPECT_EQ(DiscountSheetController::percentOf(99, 5), 4);
    // Multiplying the largest value by 20 first would overflow. Dividing first drops a remainder
    // of 7, whose share is 7 × 20 / 100 = 1, the added one in the expected value.
    EXPECT_EQ(DiscountSheetController::percentOf(std::numeric_limits<qint64>::max(), 20),
              qint64(std::numeric_limits<qint64>::max() / 100 * 20 + 1));
    DiscountSheetController sheet(0, 12345, lookupAppLocalizations(QStringLiteral("id")));
    // A sheet opened without a discount starts with an empty field, which applies as zero.
    EXPECT_EQ(sheet.amountText(), QString());
    EXPECT_EQ(sheet.applied(), 0);
    sheet.choosePercent(15);
    EXPECT_EQ(sheet.amountText(), QStringLiteral("1851"));
    EXPECT_EQ(sheet.totalAfterText(), money(10494));
    EXPECT_EQ(sheet.discountText(), QStringLiteral("- ") + money(1851));
}

TEST(DiscountSheetTest, TooMuchCannotBeAppliedAndTheFieldTakesTwelveDigits)
{
    DiscountSheetController sheet(500, 10000, lookupAppLocalizations(QStringLiteral("id")));
    EXPECT_EQ(sheet.amountText(), QStringLiteral("500"));
    // One more than the subtotal of 10000 is already too much, and applied() then gives -1 as the
    // sign that there is nothing to apply.
    sheet.setAmountText(QStringLiteral("10001"));
    EXPECT_TRUE(sheet.tooBig());
    EXPECT_EQ(sheet.applied(), -1);
    // Characters that are not digits are left out, so pasted text with a currency sign or
    // separators still gives a number. Digits after the twelfth are cut off.
    sheet.setAmountText(QStringLiteral("Rp 1.2a3"));
    EXPECT_EQ(sheet.amountText(), QStringLiteral("123"));
    sheet.setAmountText(QStringLiteral("12345678901234"));
    EXPECT_EQ(sheet.amountText(), QStringLiteral("123456789012"));
    // Clearing writes "0" and not an empty text, so removing a discount is an explicit choice of
    // zero.
    sheet.clearAmount();
    EXPECT_EQ(sheet.amountText(), QStringLiteral("0"));
    EXPECT_EQ(sheet.applied(), 0);
}

} // namespace varnoq::testing
