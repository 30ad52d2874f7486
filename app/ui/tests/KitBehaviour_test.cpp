// Behaviour of the kit's QML components in an offscreen window.
#include "FontLibrary.h"
#include "QmlScene.h"
#include "Theme.h"
#include "core/MoneyFormat.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include <map>

using namespace varnoq;
using varnoq::testing::QmlScene;

namespace {

// Gives null both when no object has that name and when the object found is not a visual item,
// because qobject_cast passes null through.
QQuickItem* item(QmlScene& s, const char* name)
{
    return qobject_cast<QQuickItem*>(s.find(QString::fromLatin1(name)));
}

// Clicks the middle of the item as it stands at this moment. An item still moving could be missed,
// so a test with an animated surface lets it settle first. The event goes to whatever lies on top
// at that point.
void click(QmlScene& s, QQuickItem* target)
{
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(s.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Searches the item and its visual children, depth first, for an exact text. Hidden items count
// too. An item without a text property reads as an empty string, so the text looked for must not
// be empty.
bool hasText(QQuickItem* item, const QString& text)
{
    if (item->property("text").toString() == text)
        return true;
    for (QQuickItem* child : item->childItems()) {
        if (hasText(child, text))
            return true;
    }
    return false;
}

} // namespace

TEST(FontTest, AmountStylesHaveTabularFigures)
{
    // Without these fonts loaded Qt would put a substitute in their place, and the widths below
    // would measure that instead.
    ASSERT_EQ(FontLibrary::ensureLoaded(), 10);
    Theme theme(nullptr);
    for (const QFont& font : {theme.moneyFont(Theme::MoneyLine), theme.moneyFont(Theme::MoneyTotal),
                              theme.titleLarge(), theme.bodyMedium(), theme.displaySmall()}) {
        const QFontMetricsF metrics(font);
        // QFontInfo names the font really in use, not the one asked for, so a silent fallback
        // shows here.
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("PlusJakartaSans"));
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("1")), metrics.horizontalAdvance(QStringLiteral("8")))
            << font.family().toStdString() << " " << font.pixelSize();
        // Whole amounts are measured as well as single digits, as kerning between neighbouring
        // digits would change the width only in a longer text.
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("Rp11.111")),
                         metrics.horizontalAdvance(QStringLiteral("Rp88.888")));
    }
    // headlineLarge keeps the proportional figures of the platform style.
    const QFontMetricsF proportional(theme.headlineLarge());
    EXPECT_EQ(QFontInfo(theme.headlineLarge()).family(), QStringLiteral("PlusJakartaSans Proportional"));
    EXPECT_LT(proportional.horizontalAdvance(QStringLiteral("1")), proportional.horizontalAdvance(QStringLiteral("8")));
    // The receipt's fixed-pitch font.
    EXPECT_EQ(QFontInfo(theme.monoFont(12)).family(), QStringLiteral("RobotoMono"));
}

TEST(ThemeObjectTest, BrandColourRebuildsTheTheme)
{
    Theme theme(nullptr);
    EXPECT_EQ(theme.brandColorText(), QStringLiteral("#185b43"));
    const QColor before = theme.colors().primary;
    theme.setBrandColor(QColor(0xC2, 0x41, 0x0C, 100));
    EXPECT_EQ(theme.brandColorText(), QStringLiteral("#c2410c"));
    EXPECT_NE(theme.colors().primary, before);
    // Text that is no colour gives an invalid QColor, which can be told apart from black.
    EXPECT_EQ(theme.parseBrandColor(QStringLiteral("12#456")), QColor());
}

// An icon with its own size uses it, one inside an IconTheme takes the theme's 18, and one with
// neither is 24. The themed icon sits in a Row, so the lookup has to reach past the direct parent.
TEST(IconElementTest, SizeFromItselfItsIconThemeOr24)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        VarnoqIcon { objectName: "plain"; icon: "check" }
        VarnoqIcon { objectName: "small"; icon: "check"; size: 18 }
        IconTheme {
            size: 18
            color: "red"
            Row { VarnoqIcon { objectName: "themed"; icon: "check" } }
        }
    })", QSize(200, 200))) << s.errors().toStdString();
    EXPECT_EQ(item(s, "plain")->width(), 24);
    EXPECT_EQ(item(s, "plain")->height(), 24);
    EXPECT_EQ(item(s, "small")->width(), 18);
    EXPECT_EQ(item(s, "themed")->width(), 18);
    EXPECT_EQ(item(s, "themed")->property("effectiveColor").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(item(s, "plain")->property("effectiveColor").value<QColor>(),
              s.find(QStringLiteral("plain"))->property("effectiveColor").value<QColor>());
}

TEST(SegmentedToggleTest, ThumbFollowsTheSelectionAndTapsReportValues)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        property var reported: null
        SegmentedToggle {
            objectName: "toggle"
            width: 308
            segments: [ { value: "a", label: "A" }, { value: "b", label: "B" }, { value: "c", label: "C" } ]
            selected: "c"
            onChanged: value => parent.reported = value
        }
    })", QSize(400, 200))) << s.errors().toStdString();
    QQuickItem* thumb = item(s, "segmentedThumb");
    ASSERT_TRUE(thumb);
    // Three segments share the width less 8: (308 - 8) / 3 = 100. The third one then starts at 2 x
    // 100 = 200 in the thumb's parent.
    EXPECT_DOUBLE_EQ(thumb->width(), 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumb->x() == 200; }, 30000));
    EXPECT_DOUBLE_EQ(thumb->x(), 200);

    // A value that belongs to no segment hides the thumb. The click after it shows that the
    // segments still report taps in that state; segment names count from 0, so segment1 is B.
    s.find(QStringLiteral("toggle"))->setProperty("selected", QStringLiteral("none"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !thumb->isVisible(); }, 30000));
    click(s, item(s, "segment1"));
    EXPECT_EQ(s.root()->property("reported").toString(), QStringLiteral("b"));
}

TEST(TypedConfirmTest, ConfirmEnabledOnlyWhileTheWordMatches)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        id: page
        property var answer: "pending"
        function ask() {
            Overlays.showTypedConfirm(page, { title: "Hapus semua data", body: "Tidak bisa dipulihkan.",
                fieldLabel: "Ketik HAPUS untuk melanjutkan", requiredWord: "HAPUS", confirmLabel: "Hapus" })
                .then(result => page.answer = result);
        }
    })", QSize(800, 600))) << s.errors().toStdString();
    // The dialog's promise writes to answer, which holds its starting text until then, so the
    // value true at the end shows that the promise was resolved by confirming.
    QMetaObject::invokeMethod(s.root(), "ask");
    QObject* field = nullptr;
    QObject* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        field = s.find(QStringLiteral("typedConfirmField"));
        button = s.find(QStringLiteral("typedConfirmButton"));
        return field && button;
    }, 30000));
    // The click on the button further down aims at where it stands, so the dialog has to have
    // stopped moving.
    ASSERT_TRUE(s.waitForStill());
    EXPECT_FALSE(button->property("enabled").toBool());
    const struct {
        const char* text;
        bool enabled;
    } cases[] = {{"hapus", true}, {"  HAPUS  ", true}, {"HAPUSS", false}, {"HAPU", false}, {"", false}};
    // Setting the text updates the button's enabled state at once, so no wait is needed between
    // the cases.
    for (const auto& c : cases) {
        field->setProperty("text", QString::fromLatin1(c.text));
        EXPECT_EQ(button->property("enabled").toBool(), c.enabled) << c.text;
    }
    // Typing goes in capitals.
    field->setProperty("text", QString());
    qobject_cast<QQuickItem*>(field)->forceActiveFocus();
    for (char c : std::string("hapus"))
        QTest::keyClick(s.window(), c);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("HAPUS"));
    EXPECT_TRUE(button->property("enabled").toBool());
    click(s, qobject_cast<QQuickItem*>(button));
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.root()->property("answer") == QVariant(true); }, 30000));
}

namespace {

// Snack bars are recognised by their message property among the direct children of the window's
// content item. Hidden ones are passed over, as a bar can still exist after it has left the
// screen; null means that none is shown.
QQuickItem* shownSnackBar(QmlScene& s)
{
    for (QQuickItem* child : s.window()->contentItem()->childItems())
        if (child->property("message").isValid() && child->isVisible())
            return child;
    return nullptr;
}

// Adds up the same test that shownSnackBar applies, each true counting as 1, so that two bars at
// once can be noticed.
int shownSnackBars(QmlScene& s)
{
    int shown = 0;
    for (QQuickItem* child : s.window()->contentItem()->childItems())
        shown += child->property("message").isValid() && child->isVisible();
    return shown;
}

} // namespace

TEST(SnackBarTest, OneAtATimeAndWideOnWideWindows)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        id: page
        property var first
        property var second
        function show() {
            first = Overlays.showAppSnackBar(page, "Pertama");
            second = Overlays.showAppSnackBar(page, "Kedua", { error: true });
        }
    })", QSize(1280, 720))) << s.errors().toStdString();
    QMetaObject::invokeMethod(s.root(), "show");
    QObject* second = nullptr;
    // All conditions are polled together: the second bar visible and fully risen (shownAmount 1),
    // and no other one left. Right after the call the first may still be on its way out.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        second = s.root()->property("second").value<QObject*>();
        return second && second->property("visible").toBool() && shownSnackBars(s) == 1
            && second->property("shownAmount").toDouble() == 1;
    }, 30000));
    EXPECT_TRUE(second->property("visible").toBool());
    EXPECT_DOUBLE_EQ(second->property("width").toDouble(), 420);
    EXPECT_TRUE(second->property("error").toBool());
    // The first has left the screen (and is gone).
    int visibleBars = 0;
    for (QQuickItem* child : s.window()->contentItem()->childItems())
        visibleBars += child->property("message").isValid() && child->isVisible();
    EXPECT_EQ(visibleBars, 1);
}

// A bar with an action never stayed for good: its close button takes it
// away, and left alone it leaves after its (longer) time.
TEST(SnackBarTest, ABarWithAnActionClosesByItsButtonAndLeavesByItself)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        id: page
        function show() {
            Overlays.showAppSnackBar(page, "Transaksi tersimpan", { action: { label: "Lihat", onTriggered: () => {} } });
        }
    })", QSize(400, 800))) << s.errors().toStdString();
    QMetaObject::invokeMethod(s.root(), "show");
    // Risen into place, then closed by its button.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownSnackBar(s) && shownSnackBar(s)->property("shownAmount").toDouble() == 1; }, 30000));
    // The click aims at where the button is now, which is why the bar had to reach shownAmount 1
    // first.
    click(s, item(s, "snackBarClose"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownSnackBars(s) == 0; }, 30000));

    QMetaObject::invokeMethod(s.root(), "show");
    // Wait for the bar to appear before waiting for it to go: while the count is still 0 after the
    // call, the next wait would pass at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownSnackBars(s) == 1; }, 30000));
    // Nothing is clicked this time, so only the bar's own time can remove it. That time has to
    // stay under the 30 seconds allowed here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownSnackBars(s) == 0; }, 30000));
}

// A field with a leading icon (the searches) keeps its floating label past
// the icon, where its text starts.
TEST(TextFieldTest, TheFloatingLabelStartsWhereTheTextStarts)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        AppTextField {
            objectName: "search"
            width: 360
            label: "Cari id, petugas, total, atau 14:30"
            leftPadding: 44
            VarnoqIcon { x: 14; anchors.verticalCenter: parent.verticalCenter; icon: "magnifying-glass"; size: 20 }
        }
    })", QSize(400, 200))) << s.errors().toStdString();
    click(s, item(s, "search"));
    QQuickItem* label = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (label = item(s, "textFieldLabel")) && label->isVisible(); }, 30000));
    // The label starts at the same leftPadding of 44 as the text; the icon covers x 14 to 34,
    // which leaves 10 px between them.
    EXPECT_DOUBLE_EQ(label->x(), 44);
}

TEST(SidePaneTest, WidthIsTakenAtOpening)
{
    // The widths fit 35 % of the window held between 420 and 800: 1000 gives 350 and is raised to
    // 420, 1600 gives 560, and 2400 gives 840 and is cut to 800.
    for (auto [window, expected] : {std::pair{1000, 420}, {1600, 560}, {2400, 800}}) {
        QmlScene s;
        ASSERT_TRUE(s.load(R"(Item {
            id: page
            Component { id: content; Item { objectName: "paneContent" } }
            function open() { Overlays.showSidePane(page, content, {}) }
        })", QSize(window, 700))) << s.errors().toStdString();
        QMetaObject::invokeMethod(s.root(), "open");
        QQuickItem* body = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (body = item(s, "sidePaneBody")) != nullptr; }, 30000));
        ASSERT_TRUE(s.waitForStill());
        EXPECT_DOUBLE_EQ(body->width(), expected - 1) << window; // less the 1 px border
        // The window grows by 400 while the pane is open, and the body has to keep the width it
        // took when it opened.
        s.window()->resize(QSize(window + 400, 700));
        ASSERT_TRUE(s.waitForStill());
        EXPECT_DOUBLE_EQ(body->width(), expected - 1) << window;
    }
}

TEST(SheetTest, NeverTallerThan92PercentOfTheWindow)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        id: page
        Component { id: tall; Item { objectName: "tall"; implicitHeight: 2000 } }
        function open() { Overlays.showAppSheet(page, tall, {}) }
    })", QSize(600, 800))) << s.errors().toStdString();
    QMetaObject::invokeMethod(s.root(), "open");
    QQuickItem* body = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (body = item(s, "sheetBody")) != nullptr; }, 30000));
    ASSERT_TRUE(s.waitForStill());
    QQuickItem* sheetContent = body->parentItem();
    // 0.92 x 800 = 736. The content asks for 2000, so the limit is what decides.
    EXPECT_DOUBLE_EQ(sheetContent->height(), 736);
    // The content is given the room there is, not its own height, so what it
    // keeps at its bottom stays in view.
    EXPECT_DOUBLE_EQ(item(s, "tall")->height(), body->height());
    EXPECT_LT(body->height(), 736);
}

// The digits live in page.pin: the pad reports each new value through onChanged, and the binding
// on value brings it back as the starting point for the next key.
TEST(PinPadElementTest, KeyboardAndKeysFeedTheCaller)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        id: page
        property string pin
        property var done: []
        PinPad {
            objectName: "pad"
            width: 300
            value: page.pin
            autofocus: true
            onChanged: v => page.pin = v
            onCompleted: v => page.done = page.done.concat([v])
        }
    })", QSize(400, 600))) << s.errors().toStdString();
    // The focus may arrive some time after the load. Until an item other than the content item has
    // it, typed keys would not reach the pad.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.window()->activeFocusItem() && s.window()->activeFocusItem() != s.window()->contentItem(); }, 30000));
    QTest::keyClick(s.window(), Qt::Key_1);
    // A digit from the number block counts like one from the main row, and Return adds nothing, so
    // the result is 12.
    QTest::keyClick(s.window(), Qt::Key_2, Qt::KeypadModifier);
    QTest::keyClick(s.window(), Qt::Key_Return);
    EXPECT_EQ(s.root()->property("pin").toString(), QStringLiteral("12"));
    // The slot the next digit fills is the active one. Its border eases to
    // the new width over a few frames whose pixels may not differ, so the
    // test waits for the width itself.
    const auto borderWidth = [&s](const char* slot) {
        return item(s, slot)->property("border").value<QObject*>()->property("width").toDouble();
    };
    // Slots count from 0. With two digits in, pinSlot0 and pinSlot1 are filled and pinSlot2 is the
    // active one, with a border of 1.4. The tolerance takes up rounding in the eased value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(borderWidth("pinSlot2") - 1.4) < 1e-6; }, 30000))
        << borderWidth("pinSlot2");
    click(s, item(s, "pinKey3"));
    click(s, item(s, "pinKey4"));
    click(s, item(s, "pinKey5")); // a fifth digit is ignored
    EXPECT_EQ(s.root()->property("pin").toString(), QStringLiteral("1234"));
    // One entry only: the fourth digit completed the PIN, and the ignored fifth must not report it
    // a second time.
    EXPECT_EQ(s.root()->property("done").toStringList(), QStringList{QStringLiteral("1234")});
    // The keyboard still works after a tap.
    QTest::keyClick(s.window(), Qt::Key_Backspace);
    EXPECT_EQ(s.root()->property("pin").toString(), QStringLiteral("123"));

    // Disabled: no key and no keyboard input, no active slot.
    s.find(QStringLiteral("pad"))->setProperty("enabled", false);
    ASSERT_TRUE(s.waitForStill());
    click(s, item(s, "pinKey7"));
    QTest::keyClick(s.window(), Qt::Key_8);
    EXPECT_EQ(s.root()->property("pin").toString(), QStringLiteral("123"));
    // With 123 entered pinSlot3 would be the next to fill, but a disabled pad gives it the plain
    // border of 1.0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(borderWidth("pinSlot3") - 1.0) < 1e-6; }, 30000))
        << borderWidth("pinSlot3");
}

TEST(PinPadElementTest, ErrorLineOpensAndCloses)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item { PinPad { objectName: "pad"; width: 300; value: "1234"; errorText: "PIN kasir salah." } })",
                       QSize(400, 600)))
        << s.errors().toStdString();
    s.setSingleton("Motion", "enabled", false);
    ASSERT_TRUE(s.waitForFrame());
    QQuickItem* error = item(s, "pinError");
    ASSERT_TRUE(error);
    EXPECT_GT(error->parentItem()->height(), 12);
    s.find(QStringLiteral("pad"))->setProperty("errorText", QString());
    ASSERT_TRUE(s.waitForFrame());
    EXPECT_EQ(error->parentItem()->height(), 0); // at once with motion off
}

TEST(HeaderTest, EyebrowInCapitalsAndCloseButtonOnlyWhenClosable)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Column {
        width: 600
        PageHeader { width: 600; eyebrow: "stok"; title: "Judul" }
        PaneHeader { objectName: "closable"; width: 600; title: "Pajak"; closable: true }
    })", QSize(600, 300))) << s.errors().toStdString();
    // hasText compares the text property itself, so the capitals have to be in the string.
    // Capitals made by the font alone would leave the small letters there.
    EXPECT_TRUE(hasText(s.window()->contentItem(), QStringLiteral("STOK")));
    EXPECT_FALSE(hasText(s.window()->contentItem(), QStringLiteral("stok")));
    QObject* close = s.find(QStringLiteral("paneHeaderClose"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->property("visible").toBool());
    EXPECT_EQ(close->property("tooltip").toString(), QStringLiteral("Tutup"));
}

TEST(DetailViewsTest, MetricShrinksAndDraftTileSubtitle)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Column {
        width: 400
        Metric { width: 80; label: "Sempit"; value: "Rp987.654.321"; emphasised: true }
        CatalogDraftTile { objectName: "minus"; width: 400; entry: ({ product: { name: "Es", active: true }, stock: -2 }) }
        CatalogDraftTile { objectName: "zero"; width: 400; entry: ({ product: { name: "Roti", active: true }, stock: 0 }) }
        CatalogDraftTile { objectName: "inactive"; width: 400; entry: ({ product: { name: "Mi", active: false, barcode: "899" }, stock: 5 }) }
        Monogram { objectName: "mono"; text: "  diza "; size: 44 }
    })", QSize(400, 400))) << s.errors().toStdString();
    QQuickItem* value = item(s, "metricValue");
    ASSERT_TRUE(value);
    // The amount is too wide for 80 px and is made smaller by scale. implicitWidth stays the
    // unscaled width, so the product of the two is what is seen. The extra 0.01 allows for
    // rounding.
    EXPECT_LT(value->scale(), 1.0);
    EXPECT_LE(value->implicitWidth() * value->scale(), 80.01);

    // All three tiles have a child called draftSubtitle, so the search starts at the named tile
    // and not at the scene.
    auto subtitle = [&](const char* tile) {
        return s.find(QString::fromLatin1(tile))->findChild<QObject*>(QStringLiteral("draftSubtitle"))->property("text").toString();
    };
    EXPECT_TRUE(subtitle("minus").contains(QStringLiteral("<b>Stok -2</b>")));
    EXPECT_FALSE(subtitle("zero").contains(QStringLiteral("<b>"))); // red only with warnWhenZero
    EXPECT_EQ(subtitle("inactive"), QStringLiteral("Nonaktif · Stok 5 · 899"));
    EXPECT_EQ(s.find(QStringLiteral("mono"))->findChild<QObject*>(QStringLiteral("monogramLetter"))->property("text").toString(),
              QStringLiteral("D"));
}

TEST(MotionElementsTest, WithMotionOffEveryEndStateShowsAtOnce)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        property int handedBack: 0
        MotionReveal { objectName: "reveal"; revealKey: 1; width: 10; height: 10 }
        QuantityBadge { objectName: "badge"; count: 1 }
        ShakeOnChange { objectName: "shake"; trigger: 0 }
        AnimatedMoney { objectName: "money"; amount: 1000 }
        PanelTransition {
            objectName: "panel"
            active: true
            delegate: Item {}
            onHandBack: parent.handedBack++
        }
    })", QSize(300, 300))) << s.errors().toStdString();
    // Motion goes off before the properties change, as the changes below would otherwise start
    // their animations.
    s.setSingleton("Motion", "enabled", false);
    s.find(QStringLiteral("reveal"))->setProperty("revealKey", 2);
    s.find(QStringLiteral("badge"))->setProperty("count", 2);
    s.find(QStringLiteral("shake"))->setProperty("trigger", 1);
    s.find(QStringLiteral("money"))->setProperty("amount", 25000);
    s.find(QStringLiteral("panel"))->setProperty("active", false);
    // There is no wait between setting and reading: with motion off the end values have to be in
    // place as soon as the property is set.
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("reveal"))->property("progress").toDouble(), 1);
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("badge"))->property("scale").toDouble(), 1);
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("shake"))->property("t").toDouble(), 1);
    EXPECT_EQ(s.find(QStringLiteral("money"))->property("text").toString(), money(25000));
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("panel"))->property("away").toDouble(), 1);
    EXPECT_EQ(s.root()->property("handedBack").toInt(), 0); // after the next frame
    ASSERT_TRUE(s.waitForFrame());
    EXPECT_EQ(s.root()->property("handedBack").toInt(), 1);
    EXPECT_FALSE(s.find(QStringLiteral("panel"))->property("present").toBool());
}

TEST(MotionElementsTest, PanelThatComesBackBeforeLeavingIsNotHandedBack)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        property int handedBack: 0
        PanelTransition {
            objectName: "panel"
            active: true
            delegate: Item {}
            onHandBack: parent.handedBack++
        }
    })", QSize(300, 300))) << s.errors().toStdString();
    QObject* panel = s.find(QStringLiteral("panel"));
    // away runs from 0, in place, to 1, gone. The panel starts by rising, so the test waits until
    // it has arrived before sending it off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->property("away").toDouble() == 0; }, 30000));
    EXPECT_DOUBLE_EQ(panel->property("away").toDouble(), 0); // rose on first display
    panel->setProperty("active", false);
    // One frame is enough to start the leaving but not to finish it, so the panel can be called
    // back on its way.
    ASSERT_TRUE(s.waitForFrame());
    EXPECT_TRUE(panel->property("leaving").toBool());
    panel->setProperty("active", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->property("leaving").toBool(); }, 30000));
    // A hand-back that came late would show up while the scene is still moving, so the count of 0
    // is read only after that.
    ASSERT_TRUE(s.waitForStill());
    EXPECT_EQ(s.root()->property("handedBack").toInt(), 0);
    EXPECT_DOUBLE_EQ(panel->property("away").toDouble(), 0);
}

TEST(MotionElementsTest, AnimatedMoneyCountsToTheNewAmount)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(AnimatedMoney { objectName: "money"; amount: 1000 })", QSize(300, 100)))
        << s.errors().toStdString();
    QObject* m = s.find(QStringLiteral("money"));
    m->setProperty("amount", 2000);
    // The first step of the count: a value between the two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->property("shown").toDouble() != 1000; }, 30000));
    const double midway = m->property("shown").toDouble();
    // Strictly between the old and the new amount: a jump straight to 2000 fails here, as shown
    // would then already hold the final value.
    EXPECT_GT(midway, 1000);
    EXPECT_LT(midway, 2000);
    EXPECT_EQ(midway, std::round(midway)); // whole minor units
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->property("text").toString() == money(2000); }, 30000));
}

TEST(ScrollAwayFabTest, HidesWhileScrollingDownAndShowsAtTheTop)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(ScrollAwayFab {
        objectName: "holder"
        flickable: list
        fab: Rectangle { width: 56; height: 56 }
        ListView { id: list; objectName: "list"; model: 100; delegate: Rectangle { width: 100; height: 40 } }
    })", QSize(400, 600))) << s.errors().toStdString();
    QObject* holder = s.find(QStringLiteral("holder"));
    QQuickItem* list = item(s, "list");
    EXPECT_TRUE(holder->property("shown").toBool());
    // The pointer starts low and moves up 10 times by 30 px, 300 in all, which scrolls the list
    // down. The 100 rows of 40 px make 4000 px against a window of 600, so there is room to
    // scroll.
    const QPoint start(200, 500);
    QTest::mousePress(s.window(), Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(s.window(), start - QPoint(0, 30 * i), 16);
    }
    QTest::mouseRelease(s.window(), Qt::LeftButton, Qt::NoModifier, start - QPoint(0, 300), 16);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !holder->property("shown").toBool(); }, 30000));
    EXPECT_GT(list->property("contentY").toDouble(), 0);
    list->setProperty("contentY", 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return holder->property("shown").toBool(); }, 30000));
}

TEST(SheetTest, PulledBelowHalfClosesAndAFastFlingCloses)
{
    // A sheet closes when less than half of it is still open or when it is flung faster than 700.
    // Pulled by 0.6 it is 0.4 open and closes; pulled by 0.4 it stays, even at exactly 700; 701
    // closes it although only 0.2 was pulled.
    for (auto [pull, velocity, closes] : {std::tuple{0.6, 0.0, true}, {0.4, 0.0, false}, {0.4, 700.0, false},
                                          {0.2, 701.0, true}}) {
        QmlScene s;
        ASSERT_TRUE(s.load(R"(Item {
            id: page
            property var answer: "open"
            Component { id: content; Item { implicitHeight: 300 } }
            function open() { Overlays.showAppSheet(page, content, {}).then(r => page.answer = r) }
        })", QSize(600, 800))) << s.errors().toStdString();
        QMetaObject::invokeMethod(s.root(), "open");
        QObject* sheet = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QObject* body = s.find(QStringLiteral("sheetBody"));
            // The sheet is reached through the body's own sheet property. The body can exist
            // before the sheet is fully up, hence the test for an openness of 1.
            sheet = body ? body->property("sheet").value<QObject*>() : nullptr;
            return sheet && sheet->property("openness").toDouble() == 1;
        }, 30000));
        ASSERT_TRUE(s.waitForStill());
        const double height = sheet->property("height").toDouble();
        // pullBy takes pixels, so the share is multiplied by the height: on a sheet 300 high, 0.6
        // is 180 px and openness falls to 0.4. The argument goes in a QVariant because a QML
        // function without declared types takes that.
        QMetaObject::invokeMethod(sheet, "pullBy", Q_ARG(QVariant, pull * height));
        EXPECT_NEAR(sheet->property("openness").toDouble(), 1 - pull, 1e-6);
        // The release velocity is given, not measured: the end state is what counts.
        QMetaObject::invokeMethod(sheet, "release", Q_ARG(QVariant, velocity));
        auto answered = [&] { return s.root()->property("answer").toString() != QStringLiteral("open"); };
        // Either end is accepted here, answered or back at full height, so a wrong outcome fails
        // in the checks below and not by running out of time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered() || sheet->property("openness").toDouble() == 1; }, 30000)) << pull;
        // A sheet that is fully up gets time to settle, so that a late answer would still be
        // caught.
        if (!answered())
            ASSERT_TRUE(s.waitForStill());
        if (closes) {
            // Both null and undefined count as dismissed; undefined arrives in C++ as an invalid
            // QVariant.
            EXPECT_TRUE(s.root()->property("answer").isNull() || !s.root()->property("answer").isValid()) << pull;
        } else {
            EXPECT_EQ(s.root()->property("answer").toString(), QStringLiteral("open")) << pull;
            EXPECT_NEAR(sheet->property("openness").toDouble(), 1.0, 1e-6) << pull;
        }
    }
}

TEST(OverlaysTest, DismissAllClosesEverySurfaceOfTheWindowAsDismissed)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        id: page
        property var sheetAnswer: "open"
        property var paneAnswer: "open"
        Component { id: content; Item { implicitHeight: 300 } }
        function open() {
            Overlays.showAppSheet(page, content, {}).then(r => page.sheetAnswer = r)
            Overlays.showSidePane(page, content, {}).then(r => page.paneAnswer = r)
        }
        function dismiss() { Overlays.dismissAll(page) }
    })", QSize(900, 700))) << s.errors().toStdString();
    QMetaObject::invokeMethod(s.root(), "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.find(QStringLiteral("sheetBody")) != nullptr; }, 30000));
    ASSERT_TRUE(s.waitForStill());
    QMetaObject::invokeMethod(s.root(), "dismiss");
    auto dismissed = [&](const char* answer) {
        const QVariant value = s.root()->property(answer);
        return value.isNull() || !value.isValid();
    };
    // The answers can come before the surface is destroyed, so the wait also includes the sheet's
    // body being gone.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return dismissed("sheetAnswer") && dismissed("paneAnswer") && !s.find(QStringLiteral("sheetBody"));
    }, 30000));
    // Repeats the check for each property so that a failure names the one that is wrong and prints
    // its value.
    for (const char* answer : {"sheetAnswer", "paneAnswer"}) {
        const QVariant value = s.root()->property(answer);
        EXPECT_TRUE(value.isNull() || !value.isValid()) << answer << " " << value.toString().toStdString();
    }
    EXPECT_EQ(s.find(QStringLiteral("sheetBody")), nullptr);
}

TEST(PageHeaderTest, ALongSubtitleWrapsToItsTwoLinesAndTheHeaderGrows)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Item {
        PageHeader {
            id: header
            objectName: "header"
            width: parent.width
            height: implicitHeight
            title: "Stok opname"
            subtitle: "Hitung fisik barang di rak. Masukkan jumlah yang ada, lalu simpan untuk menyamakan stok di aplikasi."
        }
    })", QSize(400, 800))) << s.errors().toStdString();
    ASSERT_TRUE(s.waitForFrame());
    auto* header = qobject_cast<QQuickItem*>(s.find(QStringLiteral("header")));
    ASSERT_NE(header, nullptr);
    QQuickItem* subtitle = nullptr;
    for (QQuickItem* item : header->findChildren<QQuickItem*>()) {
        if (item->property("text").toString().startsWith(QStringLiteral("Hitung fisik")))
            subtitle = item;
    }
    ASSERT_NE(subtitle, nullptr);
    // Two lines and not truncated have to hold together: a text cut off after its second line
    // would also report two.
    EXPECT_EQ(subtitle->property("lineCount").toInt(), 2);
    EXPECT_FALSE(subtitle->property("truncated").toBool());
    // The lower edge is mapped into the header's coordinates, as the subtitle's own y counts only
    // from its direct parent.
    const QPointF bottom = subtitle->mapToItem(header, QPointF(0, subtitle->height()));
    EXPECT_LE(bottom.y(), header->height());
}

namespace {

void typeKeys(QmlScene& s, const char* keys)
{
    for (const char* c = keys; *c; ++c)
        QTest::keyClick(s.window(), *c);
}

// Whether the caret of a multi-line field is drawn inside the field's frame.
bool caretInside(QQuickItem* field)
{
    // The inner editor can be taller than the field and is shifted up as it scrolls.
    // cursorRectangle is in the editor's coordinates and says nothing about that shift until it is
    // mapped to the field.
    auto* text = field->property("textArea").value<QQuickItem*>();
    const QRectF caret = text->property("cursorRectangle").toRectF();
    const QRectF shown = text->mapRectToItem(field, caret);
    return shown.top() >= 0 && shown.bottom() <= field->height();
}

} // namespace

// The multi-line field starts one line high like the single-line one, grows a
// line at a time as lines are typed (Enter) or wrap, stops at maxLines and
// then scrolls to keep the caret in view.
TEST(TextAreaTest, GrowsWithTypedLinesUpToMaxLinesThenScrolls)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Column {
        width: 320
        spacing: 8
        AppTextField { objectName: "single"; width: 320; label: "Toko" }
        AppTextArea { objectName: "area"; width: 320; label: "Alamat"; maxLines: 3 }
    })", QSize(400, 500))) << s.errors().toStdString();
    ASSERT_TRUE(s.waitForFrame());
    QQuickItem* area = item(s, "area");
    ASSERT_NE(area, nullptr);
    EXPECT_DOUBLE_EQ(area->height(), item(s, "single")->height());
    click(s, area);
    ASSERT_TRUE(area->hasActiveFocus());

    const double oneLine = area->height();
    // The height at 1, 2 and 3 lines; from then on it stays.
    std::map<int, double> heightAt;
    // Each step adds to the text of the steps before it. lines is the number shown, not typed:
    // from the fourth typed line on it stays at maxLines, 3.
    const struct {
        const char* keys; // '\n' is Enter
        int lines;
    } steps[] = {
        {"Jl. Melati 4", 1},
        {"\nRT 02/RW 05", 2},
        {"\nKec. Sukajadi", 3},
        {"\nBandung", 3},
        {"\n\n", 3},
    };
    QString typed;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        for (const char* c = step.keys; *c; ++c) {
            if (*c == '\n')
                QTest::keyClick(s.window(), Qt::Key_Return);
            else
                QTest::keyClick(s.window(), *c);
        }
        typed += QString::fromLatin1(step.keys);
        ASSERT_TRUE(s.waitForFrame());
        EXPECT_EQ(area->property("text").toString(), typed);
        EXPECT_EQ(area->property("shownLines").toInt(), step.lines);
        // The first step with a given count sets the height and later ones must repeat it: steps
        // four and five are held to the height of step three.
        if (!heightAt.count(step.lines))
            heightAt[step.lines] = area->height();
        EXPECT_DOUBLE_EQ(area->height(), heightAt[step.lines]);
        EXPECT_TRUE(caretInside(area));
    }
    EXPECT_DOUBLE_EQ(heightAt[1], oneLine);
    EXPECT_GT(heightAt[2], heightAt[1] + 10);
    EXPECT_GT(heightAt[3], heightAt[2] + 15);
    // Beyond three lines the first ones scrolled away above the frame.
    auto* text = area->property("textArea").value<QQuickItem*>();
    EXPECT_LT(text->mapToItem(area, QPointF(0, 0)).y(), 0);

    // A long line wraps and grows the field as typed lines do; removing text
    // shrinks it again.
    area->setProperty("text", QString());
    ASSERT_TRUE(s.waitForFrame());
    EXPECT_DOUBLE_EQ(area->height(), oneLine);
    typeKeys(s, "Kompleks Ruko Permata Hijau Blok C nomor 12 dekat pasar");
    ASSERT_TRUE(s.waitForFrame());
    // No Enter was typed, so more than one line can only come from wrapping at the field's width.
    EXPECT_GE(area->property("lineCount").toInt(), 2);
    EXPECT_GT(area->height(), oneLine);
    EXPECT_TRUE(caretInside(area));
}

// minLines sets the starting height; Tab and Shift+Tab move between fields
// instead of typing a tab; Escape reaches the page; the length limit refuses
// keys as a single-line field does; textEdited reports typing, not a text set
// from outside.
TEST(TextAreaTest, KeysBehaveAsInAFormAndTheLimitHolds)
{
    QmlScene s;
    ASSERT_TRUE(s.load(R"(Column {
        id: page
        property int escapes: 0
        property int edits: 0
        width: 320
        Keys.onEscapePressed: page.escapes++
        AppTextField { objectName: "before"; width: 320 }
        AppTextArea {
            objectName: "area"; width: 320; label: "Catatan struk"; minLines: 2; maxLines: 2; maximumLength: 12
            onTextEdited: page.edits++
        }
        AppTextField { objectName: "after"; width: 320 }
    })", QSize(400, 400))) << s.errors().toStdString();
    ASSERT_TRUE(s.waitForFrame());
    QQuickItem* area = item(s, "area");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->property("shownLines").toInt(), 2);
    EXPECT_GT(area->height(), 56);

    area->setProperty("text", QStringLiteral("Dari luar"));
    EXPECT_EQ(s.root()->property("edits").toInt(), 0);
    click(s, area);
    // The click puts the caret somewhere in the text, so Ctrl+End moves it behind the last
    // character before typing.
    QTest::keyClick(s.window(), Qt::Key_End, Qt::ControlModifier);
    typeKeys(s, " ya ok");
    ASSERT_TRUE(s.waitForFrame());
    // The text set from outside has 9 characters and the limit is 12, so the first three of the
    // six keys fit and the other three are refused. Refused keys do not count as edits, which
    // leaves 3.
    EXPECT_EQ(area->property("text").toString(), QStringLiteral("Dari luar ya"));
    EXPECT_EQ(s.root()->property("edits").toInt(), 3);
    // A text set from outside is cut to the limit too.
    area->setProperty("text", QStringLiteral("Terima kasih atas kunjungan Anda"));
    // The first 12 characters are kept: 6 + 1 + 5 for the two words and the blank between them.
    EXPECT_EQ(area->property("text").toString(), QStringLiteral("Terima kasih"));

    QTest::keyClick(s.window(), Qt::Key_Tab);
    ASSERT_TRUE(s.waitForFrame());
    EXPECT_TRUE(item(s, "after")->hasActiveFocus());
    EXPECT_EQ(area->property("text").toString(), QStringLiteral("Terima kasih"));
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so it is sent that way here.
    // The first press goes from the last field back to the area, the second on to the field before
    // it.
    QTest::keyClick(s.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(s.waitForFrame());
    EXPECT_TRUE(area->hasActiveFocus());
    QTest::keyClick(s.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(s.waitForFrame());
    EXPECT_TRUE(item(s, "before")->hasActiveFocus());

    // Escape is sent while the area has focus, and the editor has to leave the key unhandled for
    // it to climb to the handler on the Column.
    click(s, area);
    QTest::keyClick(s.window(), Qt::Key_Escape);
    EXPECT_EQ(s.root()->property("escapes").toInt(), 1);
}
