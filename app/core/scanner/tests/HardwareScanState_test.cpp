/*
 * Drives scanning screens with made-up key events and a clock that moves only on request. The
 * fixture's type and enter advance that clock and then call dispatch on the fixture's own
 * keyboard, which shows the event to the screens registered with it; the codes end up in each
 * screen's scans. A false from enter means that no handler used the key. The last two tests leave
 * the fixture out and look at the application's keyboard and at the buffer alone.
 */
#include "core/scanner/HardwareBarcodeBuffer.h"
#include "core/scanner/HardwareKeyboard.h"
#include "core/scanner/HardwareScanState.h"
#include "core/ManualClock.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace varnoq;
using namespace Qt::StringLiterals;

namespace {

// A till clock that only moves when a test says so.
class FakeClock : public Clock {
public:
    QDateTime now() const override { return _manual.now(); }
    void advance(qint64 ms) { _manual.advance(std::chrono::milliseconds(ms)); }

private:
    ManualClock _manual{QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC)};
};

class FakeScreen : public HardwareScanState {
public:
    FakeScreen(HardwareKeyboard* keyboard, FakeClock& clock)
        : HardwareScanState(keyboard, clock)
    {
        // Registering here is possible because the base class is fully built and initState calls
        // none of the hooks; they are first asked when a key arrives.
        initState();
    }

    bool enabled = true;
    bool onTop = true;
    bool throwOnScan = false;
    QStringList scans;

protected:
    bool hardwareScanEnabled() const override { return enabled; }
    bool hardwareScanRouteIsCurrent() const override { return onTop; }
    void onHardwareScan(const QString& code) override
    {
        // Stored before the throw, so a test can see that the code arrived even when the screen
        // fails.
        scans.append(code);
        if (throwOnScan)
            throw std::runtime_error("screen failed");
    }
};

QKeyEvent keyPress(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    // Qt's key codes for letters and digits equal the upper-case character: "a" gives 0x41, which
    // is Qt::Key_A, and "1" gives 0x31.
    const int key = text.isEmpty() ? 0 : text.front().toUpper().unicode();
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text, autoRepeat);
}

QKeyEvent specialKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

class ScannerTest : public ::testing::Test {
protected:
    HardwareKeyboard keyboard;
    FakeClock clock;
    bool textFocus = false;

    void SetUp() override
    {
        // The probe reads textFocus anew on each call, so a test can move the focus between two
        // keys by setting the flag.
        keyboard.setTextFocusProbe([this] { return textFocus; });
    }

    // Types the characters `gapMs` apart; returns whether any key was used.
    bool type(const QString& chars, qint64 gapMs = 10)
    {
        bool used = false;
        for (QChar c : chars) {
            // The gap also comes before the first character, so type(u"d"_s, 200) puts 200 ms
            // between "d" and whatever was typed before it.
            clock.advance(gapMs);
            // dispatch stands on the left of the ||, so later keys are still sent once one was
            // used.
            used = keyboard.dispatch(keyPress(QString(c))) || used;
        }
        return used;
    }

    bool enter(qint64 afterMs = 10)
    {
        clock.advance(afterMs);
        return keyboard.dispatch(specialKey(Qt::Key_Return, Qt::NoModifier, u"\r"_s));
    }
};

} // namespace

TEST_F(ScannerTest, BurstEndedByEnterIsOneScanAndEnterGoesNoFurther)
{
    FakeScreen screen(&keyboard, clock);
    EXPECT_FALSE(type(u"899123"_s)); // the characters still reach the application
    EXPECT_TRUE(enter());
    EXPECT_EQ(screen.scans, QStringList{u"899123"_s});
}

TEST_F(ScannerTest, GapLongerThan120MsStartsANewBurst)
{
    FakeScreen screen(&keyboard, clock);
    type(u"abc"_s);
    // The 200 ms before "d" drop "abc"; "e" and "f" follow 10 ms apart and join the "d".
    type(u"d"_s, 200);
    type(u"ef"_s);
    enter();
    EXPECT_EQ(screen.scans, QStringList{u"def"_s});
}

TEST_F(ScannerTest, GapOfExactly120MsContinuesTheBurst)
{
    FakeScreen screen(&keyboard, clock);
    type(u"1234"_s, 120);
    enter();
    // One millisecond over the limit makes each character start afresh, so only "8" is left at the
    // Enter, too short for a scan.
    type(u"5678"_s, 121);
    enter();
    EXPECT_EQ(screen.scans, QStringList{u"1234"_s});
}

TEST_F(ScannerTest, SlowTypistNeverMakesAScan)
{
    FakeScreen screen(&keyboard, clock);
    // Each 250 ms gap drops the character before it, which leaves just "8" in the buffer.
    type(u"12345678"_s, 250);
    EXPECT_FALSE(enter());
    EXPECT_TRUE(screen.scans.isEmpty());
}

TEST_F(ScannerTest, EnterLongAfterTheBurstStillEndsIt)
{
    FakeScreen screen(&keyboard, clock);
    type(u"4711"_s);
    // The gap limit holds between characters only; an Enter five seconds later still finds "4711".
    EXPECT_TRUE(enter(5000));
    EXPECT_EQ(screen.scans, QStringList{u"4711"_s});
}

TEST_F(ScannerTest, TwoCharactersOrAnEmptyBufferGiveNoScan)
{
    FakeScreen screen(&keyboard, clock);
    // Three characters are the least that make a scan. The first Enter finds two, the second finds
    // none.
    type(u"12"_s);
    EXPECT_FALSE(enter()); // the Enter goes on to the rest of the application
    EXPECT_FALSE(enter());
    type(u"123"_s);
    EXPECT_TRUE(enter());
    EXPECT_EQ(screen.scans, QStringList{u"123"_s});
}

TEST_F(ScannerTest, EnterEmptiesTheBuffer)
{
    FakeScreen screen(&keyboard, clock);
    type(u"12"_s);
    enter();
    // Only 20 ms lie between "2" and "3", so a buffer that survived the Enter would give "12345".
    type(u"345"_s);
    enter();
    EXPECT_EQ(screen.scans, QStringList{u"345"_s});
}

TEST_F(ScannerTest, NumpadEnterEndsAScan)
{
    FakeScreen screen(&keyboard, clock);
    type(u"0042"_s);
    clock.advance(10);
    // The numpad's Enter carries KeypadModifier, which is not among the modifiers that _onKey
    // turns away. The code keeps its leading zeros.
    EXPECT_TRUE(keyboard.dispatch(specialKey(Qt::Key_Enter, Qt::KeypadModifier, u"\r"_s)));
    EXPECT_EQ(screen.scans, QStringList{u"0042"_s});
}

TEST_F(ScannerTest, KeyRepeatAndReleaseAddNothing)
{
    FakeScreen screen(&keyboard, clock);
    type(u"ab"_s);
    clock.advance(10);
    // With "ab" already collected, a single repeat or release that counted would make three
    // characters and turn the Enter into a scan.
    keyboard.dispatch(keyPress(u"b"_s, Qt::NoModifier, true));
    keyboard.dispatch(keyPress(u"b"_s, Qt::NoModifier, true));
    keyboard.dispatch(QKeyEvent(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, u"b"_s));
    EXPECT_FALSE(enter());
    EXPECT_TRUE(screen.scans.isEmpty());
}

TEST_F(ScannerTest, KeysWithoutTextOrControlCharactersLeaveTheBurstAlone)
{
    FakeScreen screen(&keyboard, clock);
    type(u"AB"_s);
    clock.advance(10);
    // These events pass the modifier check in _onKey, so the buffer itself has to ignore them.
    // Only 20 ms pass between "B" and "C", so the burst goes on.
    keyboard.dispatch(specialKey(Qt::Key_Shift, Qt::ShiftModifier));
    keyboard.dispatch(specialKey(Qt::Key_Left));
    keyboard.dispatch(specialKey(Qt::Key_Tab, Qt::NoModifier, u"\t"_s));
    keyboard.dispatch(specialKey(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s));
    keyboard.dispatch(specialKey(Qt::Key_Delete, Qt::NoModifier, u"\x7f"_s));
    type(u"C"_s);
    enter();
    EXPECT_EQ(screen.scans, QStringList{u"ABC"_s});
}

TEST_F(ScannerTest, ShortcutsBetweenScansAddNothing)
{
    FakeScreen screen(&keyboard, clock);
    // One shortcut character that counted would make three together with "12", and the Enter would
    // then end a scan.
    keyboard.dispatch(keyPress(u"c"_s, Qt::ControlModifier));
    keyboard.dispatch(specialKey(Qt::Key_Tab, Qt::AltModifier, u"\t"_s));
    keyboard.dispatch(keyPress(u"x"_s, Qt::MetaModifier));
    type(u"12"_s);
    enter();
    EXPECT_TRUE(screen.scans.isEmpty());
}

TEST_F(ScannerTest, ModifierHeldOverEnterLeavesTheEnterAlone)
{
    FakeScreen screen(&keyboard, clock);
    type(u"12345"_s);
    clock.advance(10);
    // _onKey returns at the Control modifier, before the buffer sees the Enter.
    EXPECT_FALSE(keyboard.dispatch(specialKey(Qt::Key_Return, Qt::ControlModifier, u"\r"_s)));
    EXPECT_TRUE(screen.scans.isEmpty());
}

TEST_F(ScannerTest, NothingIsCollectedWhileATextFieldHasFocus)
{
    FakeScreen screen(&keyboard, clock);
    textFocus = true;
    type(u"899123"_s);
    EXPECT_FALSE(enter());
    textFocus = false;
    // With the focus gone this Enter does reach the buffer; its false shows that nothing was
    // collected earlier.
    EXPECT_FALSE(enter());
    EXPECT_TRUE(screen.scans.isEmpty());
}

TEST_F(ScannerTest, NothingIsCollectedUnderADialogOrWhileDisabled)
{
    FakeScreen screen(&keyboard, clock);
    // The two conditions are switched off one at a time, so each has to hold the keys back by
    // itself. The last Enter comes with both on again and finds an empty buffer.
    screen.onTop = false;
    type(u"111111"_s);
    EXPECT_FALSE(enter());
    screen.onTop = true;
    screen.enabled = false;
    type(u"222222"_s);
    EXPECT_FALSE(enter());
    screen.enabled = true;
    EXPECT_FALSE(enter());
    EXPECT_TRUE(screen.scans.isEmpty());
}

TEST_F(ScannerTest, OnlyTheEnabledScreenReceivesTheScan)
{
    FakeScreen checkout(&keyboard, clock);
    FakeScreen catalogue(&keyboard, clock);
    // Both screens are registered and each has its own buffer; the disabled one answers false
    // before its buffer is touched.
    checkout.enabled = false;
    type(u"5550001"_s);
    EXPECT_TRUE(enter());
    EXPECT_TRUE(checkout.scans.isEmpty());
    EXPECT_EQ(catalogue.scans, QStringList{u"5550001"_s});
}

TEST_F(ScannerTest, DisposedScreenStopsListening)
{
    {
        FakeScreen screen(&keyboard, clock);
        EXPECT_TRUE(keyboard.hasHandlers());
        // The destructor calls dispose a second time at the end of the block, which then returns
        // at the mounted check.
        screen.dispose();
        EXPECT_FALSE(screen.mounted());
        type(u"123456"_s);
        EXPECT_FALSE(enter());
        EXPECT_TRUE(screen.scans.isEmpty());
    }
    // Registered before the short-lived screen, so removing that one's handler must leave this one
    // in place.
    FakeScreen other(&keyboard, clock);
    { FakeScreen gone(&keyboard, clock); } // the destructor unregisters too
    type(u"7890"_s);
    EXPECT_TRUE(enter());
    EXPECT_EQ(other.scans, QStringList{u"7890"_s});
}

TEST_F(ScannerTest, FailingScanHandlerDoesNotEscapeTheKeyboard)
{
    FakeScreen screen(&keyboard, clock);
    screen.throwOnScan = true;
    type(u"31337"_s);
    // _accept catches the exception, so the buffer still reports the Enter as used.
    EXPECT_TRUE(enter());
    EXPECT_EQ(screen.scans, QStringList{u"31337"_s});
}

TEST(HardwareKeyboard, ApplicationFilterLooksOnlyAtTheWindowsDelivery)
{
    HardwareKeyboard* keyboard = HardwareKeyboard::instance();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard, HardwareKeyboard::instance());

    int seen = 0;
    const int id = keyboard->addHandler([&seen](const QKeyEvent&) {
        ++seen;
        return true;
    });
    // An item inside a window gets the same event after the window: it is not
    // shown to the handlers a second time.
    QObject item;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    // sendEvent runs the application's event filters before the receiver, so the keyboard does
    // meet this event; it passes it over because the item is no window.
    QCoreApplication::sendEvent(&item, &press);
    EXPECT_EQ(seen, 0);
    // The keyboard is shared by the whole process and the handler refers to a local variable, so
    // it must be removed before the test returns.
    keyboard->removeHandler(id);
}

TEST(HardwareBarcodeBuffer, TracksTheBurstAndItsLastKeyTime)
{
    FakeClock clock;
    QStringList scans;
    HardwareBarcodeBuffer buffer([&scans](const QString& code) { scans.append(code); }, clock);
    buffer.handle(keyPress(u"x"_s));
    EXPECT_EQ(buffer.buffer(), u"x"_s);
    EXPECT_EQ(buffer.lastKeyAt(), clock.now());
    clock.advance(121);
    buffer.handle(keyPress(u"y"_s));
    EXPECT_EQ(buffer.buffer(), u"y"_s);
    // This Return carries no text, so the key code alone ends the burst. One character is too
    // short for a scan, yet both the text and the time are cleared.
    buffer.handle(specialKey(Qt::Key_Return));
    EXPECT_TRUE(buffer.buffer().isEmpty());
    EXPECT_FALSE(buffer.lastKeyAt().has_value());
    EXPECT_TRUE(scans.isEmpty());
}
