/*
 * Drives the PIN pad controller as a screen would and compares the strings it reports with the
 * ones expected. The caller below writes the reported value straight back into the pad, so one
 * keystroke builds on the one before. Input arrives by three routes, namely typing, keyboard keys
 * and a static function that needs no pad. Haptic pulses are counted on the shared Haptics
 * instance.
 */
#include "Haptics.h"
#include "PinPadController.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace varnoq;

namespace {

// A caller that holds the PIN as the pad's callers do.
struct PinCaller {
    // Both lambdas capture `this` and stay connected as long as the pad lives, so the caller has
    // to stay where it was built.
    PinPadController pad;
    QStringList changes;
    QStringList completions;

    PinCaller()
    {
        // Feeding the value back is what lets "1" grow to "12": the pad reports a new value and
        // the caller hands it over as the current one.
        QObject::connect(&pad, &PinPadController::changed, [this](const QString& v) {
            changes << v;
            pad.setValue(v);
        });
        QObject::connect(&pad, &PinPadController::completed, [this](const QString& v) { completions << v; });
    }
};

} // namespace

TEST(PinPadTest, FourthDigitCompletesAndFifthIsIgnored)
{
    PinCaller caller;
    QSignalSpy haptics(Haptics::instance(), &Haptics::played);
    for (const char* d : {"1", "2", "3", "4"})
        caller.pad.type(QString::fromLatin1(d));
    EXPECT_EQ(caller.changes, (QStringList{"1", "12", "123", "1234"}));
    EXPECT_EQ(caller.completions, QStringList{"1234"});
    EXPECT_EQ(haptics.count(), 4);

    // The value is already "1234", so the refused digit must leave the changes, the completions
    // and the haptic count as they were.
    caller.pad.type(QStringLiteral("5"));
    EXPECT_EQ(caller.changes.size(), 4);
    EXPECT_EQ(caller.completions.size(), 1);
    EXPECT_EQ(haptics.count(), 4); // no haptic either
}

TEST(PinPadTest, BackspaceRemovesTheLastDigitAndNothingWhenEmpty)
{
    PinCaller caller;
    QSignalSpy haptics(Haptics::instance(), &Haptics::played);
    caller.pad.backspace();
    EXPECT_TRUE(caller.changes.isEmpty());
    EXPECT_EQ(haptics.count(), 0);

    // Setting a value from outside is not reported as a change: after this and one backspace the
    // list holds just "1".
    caller.pad.setValue(QStringLiteral("12"));
    caller.pad.backspace();
    EXPECT_EQ(caller.changes, QStringList{"1"});
    // Stops the test here when no pulse was recorded, since the next line reads the first one.
    ASSERT_EQ(haptics.count(), 1);
    EXPECT_EQ(haptics.at(0).at(0).value<Haptics::Kind>(), Haptics::LightImpact);
}

TEST(PinPadTest, DisabledPadAcceptsNothing)
{
    PinCaller caller;
    caller.pad.setEnabled(false);
    caller.pad.type(QStringLiteral("1"));
    // Gives the backspace below something to remove, so its silence comes from the disabled state
    // and not from an empty value.
    caller.pad.setValue(QStringLiteral("12"));
    caller.pad.backspace();
    EXPECT_FALSE(caller.pad.key(Qt::Key_5, false));
    EXPECT_TRUE(caller.changes.isEmpty());
}

TEST(PinPadTest, KeyboardDigitsBackspaceAndNothingElse)
{
    PinCaller caller;
    EXPECT_TRUE(caller.pad.key(Qt::Key_7, false));
    EXPECT_FALSE(caller.pad.key(Qt::Key_8, true)); // a held key types once
    EXPECT_FALSE(caller.pad.key(Qt::Key_Return, false));
    EXPECT_FALSE(caller.pad.key(Qt::Key_Enter, false));
    EXPECT_FALSE(caller.pad.key(Qt::Key_Delete, false));
    EXPECT_FALSE(caller.pad.key(Qt::Key_A, false));
    EXPECT_TRUE(caller.pad.key(Qt::Key_Backspace, false));
    // The second entry is the empty value left when backspace removes the 7; the refused keys
    // added no entry.
    EXPECT_EQ(caller.changes, (QStringList{"7", ""}));
}

TEST(PinPadTest, ValueLongerThanFourAcceptsNoDigit)
{
    EXPECT_FALSE(PinPadController::typed(QStringLiteral("12345"), QStringLiteral("6"), true));
    EXPECT_FALSE(PinPadController::typed(QStringLiteral("1"), QStringLiteral("x"), true));
    EXPECT_EQ(PinPadController::typed(QStringLiteral("123"), QStringLiteral("0"), true), QStringLiteral("1230"));
}
