// The settings screen and its panes driven as a person would, through the
// real QML in an offscreen window: clicks at an item's centre, typed keys,
// Enter and Escape. Screenshots of every state go to the screenshot folder.
#include "SettingsFixture.h"
#include "QmlWarnings.h"
#include "ScreenDriver.h"
#include "StandIns.h"

#include "data/db/CartLine.h"
#include "data/db/engine/Connection.h"
#include "features/auth/QmlSheetHost.h"
#include "features/scanner/ScannerScreens.h"
#include "features/settings/SettingsScreenController.h"
#include "features/shell/ShellRoot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickWindow>

namespace varnoq::settingstest {

namespace {

using varnoq::testing::clickOn;
using varnoq::testing::itemNamed;
using varnoq::testing::QmlScene;
using varnoq::testing::screenSizes;
using varnoq::testing::sizeTag;

// Puts the real settings screen in a window over the fixture's container. The constructor
// registers a factory that the QML calls for its controller, load() builds a fresh window, and the
// helpers then find items by object name. click() waits for an item, scrolls to it and presses its
// centre. Stored data, the shell and the manual timers outlive each load, so a test that loops
// over window sizes has to reset what the previous pass stored.
class SettingsUi : public SettingsFixture {
protected:
    SettingsUi()
    {
        // The shell gets the same manual timers as the services, so timed work built on them moves
        // only when a test advances them.
        shell = std::make_unique<ShellRoot>(*c.container, timers);
        // The scanner route serves the QRIS field's scan button.
        registerScannerScreens(*shell);
        // Has to be registered before load(), because the screen asks for its controller while the
        // QML is being created. services() is called inside, so each load gets a newly built set.
        shell->setControllerFactory(QStringLiteral("SettingsScreen"), [this](ShellRoot&, QObject* owner) -> QObject* {
            auto* qmlHost = new QmlSheetHost(qobject_cast<QQuickItem*>(owner), owner);
            SettingsServices s = services();
            // Sign-in succeeds at once with a fixed token and opens no surface.
            s.ownerSignIn = [](SheetHost&) { return QtFuture::makeReadyFuture(std::optional<QString>(QStringLiteral("tok"))); };
            // Replaces the fixture's prepared scan result with the real scanner route, which the
            // QRIS scan test drives by keys.
            s.scanCode = [](SheetHost& h) { return scanOneCode(h); };
            auto* page = new SettingsScreenController(*c.container, s, *qmlHost, owner);
            // The controller takes the host by reference, so the host is made first and then
            // handed over as its child. QObject children are deleted after the parent's own
            // destructor body, which keeps the reference valid until then.
            qmlHost->setParent(page);
            controller = page;
            return page;
        });
    }
    ~SettingsUi() override
    {
        // The window goes first, while the shell and container its QML refers to still exist.
        // Deletions it queued are then run before the base fixture closes the stores.
        scene.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The window at rest: no animation runs, a frame drawn after the events before.
    bool still() { return testing::waitForStill(scene->window()); }
    bool load(QSize size)
    {
        // Assigning the new scene destroys the previous one, so item pointers taken before a
        // load() must not be used after it.
        scene = std::make_unique<QmlScene>();
        // Set before loading, because the Binding in the QML below reads shell as soon as it is
        // created.
        scene->engine().rootContext()->setContextProperty(QStringLiteral("shell"), shell.get());
        scene->setSingleton("Motion", "enabled", false);
        // The wrapper ties Theme to the shell's brand colour. Without that binding a new colour
        // would be stored but the screen would not be redrawn in it.
        const bool ok = scene->load(QStringLiteral(R"(import "qrc:/varnoq/features/settings/qml"
            Item {
                Binding { target: Theme; property: "brandColor"; value: shell.app.brandColor }
                SettingsScreen { anchors.fill: parent }
            })"), size);
        EXPECT_TRUE(ok) << scene->errors().toStdString();
        // Waits for rest only after a successful load, since a failed one has no screen to settle.
        EXPECT_TRUE(ok && still());
        return ok;
    }
    // Waits up to 30 seconds for an item to be visible and to have a width. The wait's own outcome
    // is dropped: the result is null only if no item has the name, so callers that need it wrap
    // the call in ASSERT_TRUE.
    QQuickItem* shown(const QString& name)
    {
        QQuickItem* item = nullptr;
        (void)waitUntil([&] {
            item = itemNamed(*scene, name);
            return item && item->isVisible() && item->width() > 0;
        }, 30000);
        EXPECT_TRUE(still());
        return item;
    }
    bool click(const QString& name)
    {
        QQuickItem* item = shown(name);
        if (!item)
            return false;
        // Scrolling comes before the click, because a press on an item's centre reaches nothing
        // when that centre lies outside the window.
        reveal(item);
        return clickOn(*scene, name);
    }
    // Scrolls the page or pane that holds the item until the item is in the
    // window, as a person scrolls before tapping.
    void reveal(QQuickItem* item)
    {
        // Climbs from the item to the nearest scroller whose content holds it. Only that one is
        // moved, even if it sits inside another.
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            auto* content = up->property("contentItem").value<QQuickItem*>();
            // An item can belong to a flickable without being part of its scrolled content; moving
            // contentY would not bring such an item into view.
            if (!content || !content->isAncestorOf(item))
                continue;
            const QRectF view = up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            // An item already fully in view is left alone, so a click does not shift the page
            // needlessly.
            if (box.top() >= view.top() && box.bottom() <= view.bottom())
                return;
            const double top = item->mapToItem(content, QPointF(0, 0)).y();
            // The furthest scroll position, or 0 when the content is shorter than the view. With
            // content 1500 high in a view of 700 it is 800: an item at 1000 asks for 920 and gets
            // 800, and one at 50 asks for -30 and gets 0.
            const double maxY = std::max(0.0, up->property("contentHeight").toDouble() - up->height());
            up->setProperty("contentY", std::clamp(top - 80, 0.0, maxY));
            EXPECT_TRUE(still());
            return;
        }
    }
    void type(const QString& text)
    {
        // Sends one key click per character to whatever has the focus. toLatin1() gives 0 for
        // characters outside Latin-1, so texts must stay within that set, and line breaks are sent
        // with key() instead.
        for (const QChar ch : text)
            QTest::keyClick(scene->window(), ch.toLatin1());
        EXPECT_TRUE(testing::waitForFrame(scene->window()));
    }
    // Selects all and deletes in the focused field, so the field has to be clicked or focused
    // first.
    void clearField()
    {
        QTest::keyClick(scene->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(scene->window(), Qt::Key_Backspace);
        EXPECT_TRUE(testing::waitForFrame(scene->window()));
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(scene->window(), k);
        // A single key can open or close a surface, so this waits for the window to come to rest,
        // where type() waits for one frame only.
        EXPECT_TRUE(still());
    }
    void shot(const QString& name)
    {
        EXPECT_TRUE(still()) << name.toStdString();
        const QImage image = scene->grab();
        EXPECT_FALSE(image.isNull());
        // Guards against a blank picture: more than 500 pixels must differ from the top left one.
        EXPECT_GT(testing::pixelsUnlike(image, image.pixel(0, 0)), 500) << name.toStdString();
        // The size is part of the file name, so the passes over different window sizes do not
        // overwrite each other's pictures.
        const QString tag = sizeTag(scene->window()->size());
        varnoq::testing::screenshot(*scene, QStringLiteral("%1-%2").arg(name, tag));
    }
    void resizeWindow(QSize size)
    {
        scene->window()->resize(size);
        // The root item is resized by hand together with the window, so that the layout sees the
        // new width.
        scene->root()->setSize(size);
        EXPECT_TRUE(waitUntil([&] { return scene->window()->contentItem()->size() == QSizeF(size); }));
        EXPECT_TRUE(still());
    }
    // The account as the cloud would give it (after the container's own read).
    void setAccount(std::optional<AuthUser> user)
    {
        (void)waitUntil([&] { return !c.container->read(accountProvider).loading; }, 30000);
        // Sets the provider directly, so an open screen reacts without a reload; nullopt stands
        // for nobody signed in.
        c.container->set(accountProvider, AsyncValue<std::optional<AuthUser>>::data(std::move(user)));
        if (scene) {
            EXPECT_TRUE(still());
        } else {
            // Before the first load there is no window to wait for, so pending events are run once
            // instead.
            QCoreApplication::processEvents();
        }
    }
    int columns() { return itemNamed(*scene, QStringLiteral("settingsGrid"))->property("columns").toInt(); }
    // Whether an item of that name is on screen now.
    bool showing(const QString& name)
    {
        // Looks once and does not wait, which suits checks that something is absent. Wrap it in
        // waitUntil when the change may still be under way.
        QQuickItem* item = itemNamed(*scene, name);
        return item && item->isVisible() && item->width() > 0;
    }
    // The side pane's frame on screen (x, width, height), or an empty rect.
    QRectF sidePane()
    {
        QQuickItem* body = itemNamed(*scene, QStringLiteral("sidePaneBody"));
        if (!body || !body->isVisible())
            return {};
        // The body starts one pixel inside the pane, so the frame is widened by one pixel to the
        // left. In a 1280 px window a body at x 833 and 447 wide gives a frame at 832 that is 448
        // wide.
        return QRectF(body->mapToScene(QPointF(-1, 0)), QSizeF(body->width() + 1, body->height()));
    }

    // Declared before the scene and so destroyed after it, because the scene's QML holds a pointer
    // to the shell.
    std::unique_ptr<ShellRoot> shell;
    std::unique_ptr<QmlScene> scene;
    SettingsScreenController* controller = nullptr;
};

// An account with a verified email; the phone number is present either way and only its
// verification depends on the argument.
AuthUser owner(bool phoneVerified)
{
    AuthUser u;
    u.email = QStringLiteral("sari@warung.id");
    u.emailVerifiedAt = QStringLiteral("2026-01-02T00:00:00Z");
    u.phone = QStringLiteral("+62 812 3456 7890");
    if (phoneVerified)
        u.phoneVerifiedAt = QStringLiteral("2026-01-02T00:00:00Z");
    return u;
}

TEST_F(SettingsUi, TheScreenAsOwnerCashierAndDemoInBothLayouts)
{
    saveProfile(QStringLiteral("Warung Makan Sederhana"), QStringLiteral("Jl. Melati No. 4, Bandung"),
                QStringLiteral("0812 3456 7890"), std::nullopt, 1100, false);
    awaitFuture(dao().saveStaff(std::nullopt, QStringLiteral("Ani"), true, QStringLiteral("1111")));
    for (const QSize size : screenSizes()) {
        // Account and demo mode live in the container and survive a load, so each pass puts them
        // back before building the window.
        setAccount(owner(false));
        c.container->set(demoModeProvider, false);
        ASSERT_TRUE(load(size));
        EXPECT_EQ(columns(), size.width() >= 1024 ? 2 : 1);
        ASSERT_TRUE(shown(QStringLiteral("accountCard")));
        // "Impor produk" shows while the import page is registered.
        EXPECT_EQ(itemNamed(*scene, QStringLiteral("rowImport"))->isVisible(),
            !shell->screenUrl(QStringLiteral("CatalogueImport")).isEmpty());
        shot(QStringLiteral("settings-owner"));
        // Scrolled to the end.
        auto* scroller = itemNamed(*scene, QStringLiteral("settingsScroller"));
        // The largest contentY is the content height less the visible height, held at 0 when the
        // page fits the window.
        scroller->setProperty("contentY", std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
        shot(QStringLiteral("settings-owner-end"));

        // The same window is kept from here on: the cards must appear and vanish through bindings
        // and not because the screen was rebuilt.
        setAccount(std::nullopt);
        EXPECT_FALSE(itemNamed(*scene, QStringLiteral("accountCard"))->isVisible());
        scroller->setProperty("contentY", 0);
        shot(QStringLiteral("settings-cashier-no-account"));

        c.container->set(demoModeProvider, true);
        EXPECT_TRUE(still());
        // Demo mode hides staff access and the danger zone but keeps ordinary rows such as tax.
        EXPECT_FALSE(itemNamed(*scene, QStringLiteral("accessCard"))->isVisible());
        EXPECT_FALSE(itemNamed(*scene, QStringLiteral("dangerCard"))->isVisible());
        EXPECT_TRUE(itemNamed(*scene, QStringLiteral("rowTax"))->isVisible());
        shot(QStringLiteral("settings-demo"));
        c.container->set(demoModeProvider, false);
    }
    // Exactly 1024 px: two columns; 1023: one, group A first.
    ASSERT_TRUE(load(QSize(1024, 720)));
    EXPECT_EQ(columns(), 2);
    // Shrinks the open window by one pixel past the limit, so the grid has to follow a live resize
    // as well as the width it was loaded with.
    resizeWindow(QSize(1023, 720));
    EXPECT_EQ(columns(), 1);
    EXPECT_LT(itemNamed(*scene, QStringLiteral("settingsGroupA"))->y(), itemNamed(*scene, QStringLiteral("settingsGroupB"))->y());
}

TEST_F(SettingsUi, ANewUserTypesACustomColourAndTriesPresets)
{
    for (const QSize size : screenSizes()) {
        // The previous pass left teal stored. Without an entry the pane opens on preset 0, which
        // the check mark below expects.
        awaitFuture(system().deleteMeta(QStringLiteral("brandColor")));
        ASSERT_TRUE(load(size));
        ASSERT_TRUE(click(QStringLiteral("rowAppearance")));
        ASSERT_TRUE(shown(QStringLiteral("preset0")));
        EXPECT_TRUE(itemNamed(*scene, QStringLiteral("presetCheck0"))->isVisible());
        shot(QStringLiteral("brand-pane"));

        ASSERT_TRUE(click(QStringLiteral("colorCode")));
        clearField();
        // The trailing "x" is no hex digit and would also be the eighth character, so the field
        // must stop at "#1d4ed8".
        type(QStringLiteral("#1d4ed8x"));
        ASSERT_TRUE(waitUntil([&] { return entry("brandColor") == QStringLiteral("#1d4ed8"); }));
        EXPECT_EQ(itemNamed(*scene, QStringLiteral("colorCode"))->property("text").toString(), QStringLiteral("#1d4ed8"));
        EXPECT_FALSE(itemNamed(*scene, QStringLiteral("presetCheck1"))->isVisible());
        shot(QStringLiteral("brand-custom"));

        clearField();
        type(QStringLiteral("12345"));
        ASSERT_TRUE(shown(QStringLiteral("colorError")));
        // Five digits are no colour, so the last good code must remain stored while the error is
        // shown.
        EXPECT_EQ(entry("brandColor"), QStringLiteral("#1d4ed8"));
        shot(QStringLiteral("brand-invalid"));

        // A preset recolours the application: the check mark is drawn in
        // the new primary colour.
        ASSERT_TRUE(click(QStringLiteral("preset5")));
        ASSERT_TRUE(waitUntil([&] { return entry("brandColor") == QStringLiteral("#b91c1c"); }));
        ASSERT_TRUE(waitUntil([&] { return shell->app()->property("brandColor").value<QColor>() == QColor(0xB9, 0x1C, 0x1C); }));
        // The recolouring has run its course.
        ASSERT_TRUE(still());
        // Pixels close to a colour, over the whole window (the preset
        // circles stay the same; themed elements follow the brand).
        auto near = [&](QColor target) {
            // Samples every second pixel in both directions, a quarter of the window, and counts
            // those whose red, green and blue differences add up to less than 90. Red and teal are
            // 170 + 90 + 82 = 342 apart, so no pixel can count for both.
            const QImage image = scene->grab();
            int n = 0;
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2) {
                    const QColor p = image.pixelColor(x, y);
                    if (std::abs(p.red() - target.red()) + std::abs(p.green() - target.green())
                            + std::abs(p.blue() - target.blue()) < 90)
                        ++n;
                }
            return n;
        };
        const QColor red(0xB9, 0x1C, 0x1C), teal(0x0F, 0x76, 0x6E);
        // Both counts are taken while the application is red, as the baseline for the comparison
        // after the switch to teal.
        const int redWhileRed = near(red), tealWhileRed = near(teal);
        ASSERT_TRUE(click(QStringLiteral("preset8")));
        ASSERT_TRUE(waitUntil([&] { return entry("brandColor") == QStringLiteral("#0f766e"); }));
        ASSERT_TRUE(waitUntil([&] { return shell->app()->property("brandColor").value<QColor>() == teal; }));
        ASSERT_TRUE(still());
        shot(QStringLiteral("brand-teal"));
        // The preset circles show both colours in either state, so absolute counts prove nothing.
        // Red must have shrunk and teal must have grown.
        EXPECT_GT(redWhileRed, near(red));
        EXPECT_GT(near(teal), tealWhileRed);
        EXPECT_FALSE(itemNamed(*scene, QStringLiteral("colorError"))->isVisible());
        key(Qt::Key_Escape);
    }
}

TEST_F(SettingsUi, ANewUserSwitchesTaxOnAndSavesElevenAndAQuarter)
{
    for (const QSize size : screenSizes()) {
        // Writes rate 0 along with the name, which undoes the 1125 saved by the previous pass so
        // the switch starts off again.
        saveProfile(QStringLiteral("Warung Sari"));
        ASSERT_TRUE(load(size));
        ASSERT_TRUE(click(QStringLiteral("rowTax")));
        ASSERT_TRUE(shown(QStringLiteral("taxSwitch")));
        shot(QStringLiteral("tax-off"));
        ASSERT_TRUE(click(QStringLiteral("taxSwitch")));
        ASSERT_TRUE(shown(QStringLiteral("taxMessage")));
        // Switching on alone is not enough: with no rate typed the save button stays disabled.
        EXPECT_FALSE(itemNamed(*scene, QStringLiteral("taxSave"))->isEnabled());
        ASSERT_TRUE(click(QStringLiteral("taxRate")));
        // The dot is read as a thousands separator, so this is 115 and out of range, not eleven
        // and a half.
        type(QStringLiteral("11.5"));
        EXPECT_EQ(itemNamed(*scene, QStringLiteral("taxMessage"))->property("text").toString(),
                  QStringLiteral("Tarif harus antara 0 dan 100."));
        shot(QStringLiteral("tax-error"));
        clearField();
        type(QStringLiteral("11,25"));
        EXPECT_TRUE(itemNamed(*scene, QStringLiteral("taxSave"))->isEnabled());
        shot(QStringLiteral("tax-on"));
        ASSERT_TRUE(click(QStringLiteral("taxSave")));
        ASSERT_TRUE(waitUntil([&] { return profile().taxRateBp == 1125; }));
        // The inclusive choice was never touched, so the default of adding tax at payment has to
        // be saved with the rate.
        EXPECT_FALSE(profile().taxInclusive);
        // The row is refreshed from the stored profile after the write, so its subtitle is awaited
        // separately from the profile itself.
        ASSERT_TRUE(waitUntil([&] {
            return itemNamed(*scene, QStringLiteral("rowTax"))->property("subtitle").toString()
                == QStringLiteral("11,25% · Ditambahkan saat bayar");
        }));
    }
}

TEST_F(SettingsUi, AFooterTypedJustBeforeClosingTheReceiptPageIsKept)
{
    saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), QStringLiteral("0812"));
    for (const QSize size : screenSizes()) {
        ASSERT_TRUE(load(size));
        ASSERT_TRUE(click(QStringLiteral("rowReceipt")));
        ASSERT_TRUE(shown(QStringLiteral("samplePaper")));
        shot(QStringLiteral("receipt-made-up"));
        ASSERT_TRUE(click(QStringLiteral("receiptFooter")));
        clearField();
        // The width makes the text different for each pass, so a footer left over from the
        // previous size cannot satisfy the wait below.
        const QString footer = QStringLiteral("Sampai jumpa %1").arg(size.width());
        type(footer);
        // The back arrow closes the page at once; the waiting save runs.
        ASSERT_TRUE(click(QStringLiteral("receiptBack")));
        // The manual timers were not advanced, so the delay after typing has not run out. The
        // footer can only have been saved by closing the page.
        ASSERT_TRUE(waitUntil([&] { return profile().footer == footer; }));
        // Either outcome is accepted after closing: the paper item is gone, or it still exists but
        // is hidden.
        EXPECT_FALSE(itemNamed(*scene, QStringLiteral("samplePaper")) && itemNamed(*scene, QStringLiteral("samplePaper"))->isVisible());
    }
    // A real sale, 80 mm paper, a chosen printer.
    awaitFuture(dao().checkout(0, {CartLine(QStringLiteral("custom:1"), QStringLiteral("Nasi Goreng Spesial"), 25000, 2)},
                               QStringLiteral("cash"), 50000, std::nullopt, QStringLiteral("Sari")));
    awaitFuture(system().writePrinter(QStringLiteral("POS-80"), QStringLiteral("POS-80")));
    for (const QSize size : screenSizes()) {
        // The previous pass ends at 48 columns, so each pass returns to 32 to have a narrow paper
        // to start from.
        awaitFuture(system().writeMeta(QStringLiteral("receiptColumns"), QStringLiteral("32")));
        ASSERT_TRUE(load(size));
        ASSERT_TRUE(click(QStringLiteral("rowReceipt")));
        ASSERT_TRUE(shown(QStringLiteral("samplePaper")));
        shot(QStringLiteral("receipt-sale"));
        // The paper follows the footer once it is saved, and the paper width.
        auto paperText = [&] { return itemNamed(*scene, QStringLiteral("receiptText"))->property("text").toString(); };
        ASSERT_TRUE(click(QStringLiteral("receiptFooter")));
        clearField();
        const QString footer = QStringLiteral("Terima kasih %1").arg(size.width());
        type(footer);
        // Moves the manual clock past the delay of the footer field, so here the save happens with
        // the page still open.
        timers.advance(600);
        ASSERT_TRUE(waitUntil([&] { return paperText().contains(footer); }));
        // Measured before the switch to the wider paper, as the width the new one has to exceed.
        const double narrowWidth = itemNamed(*scene, QStringLiteral("receiptText"))->width();
        ASSERT_TRUE(click(QStringLiteral("segment1")));
        ASSERT_TRUE(waitUntil([&] { return entry("receiptColumns") == QStringLiteral("48"); }));
        ASSERT_TRUE(waitUntil([&] { return itemNamed(*scene, QStringLiteral("receiptText"))->width() > narrowWidth; }));
        // Changing the paper width lays the receipt out again, and neither the sold item nor the
        // saved footer may get lost in that.
        EXPECT_TRUE(paperText().contains(QStringLiteral("Nasi Goreng Spesial")));
        EXPECT_TRUE(paperText().contains(footer));
        EXPECT_EQ(itemNamed(*scene, QStringLiteral("paperHint"))->property("text").toString(),
                  QStringLiteral("80 mm untuk printer kasir."));
        shot(QStringLiteral("receipt-48"));

        ASSERT_TRUE(click(QStringLiteral("logoTips")));
        ASSERT_TRUE(shown(QStringLiteral("promptCopy")));
        shot(QStringLiteral("receipt-tips"));
        ASSERT_TRUE(click(QStringLiteral("promptCopy")));
        // The clipboard must hold the localised prompt itself, while the button's text changes to
        // confirm the copy.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), strings->tipsPrompt());
        EXPECT_TRUE(itemNamed(*scene, QStringLiteral("promptCopy"))->property("text").toString().contains(QStringLiteral("Prompt tersalin")));
        ASSERT_TRUE(click(QStringLiteral("tipsDone")));
        // The tips were closed by their own button, so this Escape is meant for the receipt page
        // beneath them.
        key(Qt::Key_Escape);
    }
}

TEST_F(SettingsUi, TheThresholdSheetByKeys)
{
    for (const QSize size : screenSizes()) {
        ASSERT_TRUE(load(size));
        ASSERT_TRUE(click(QStringLiteral("rowLowStock")));
        ASSERT_TRUE(shown(QStringLiteral("lowStockField")));
        shot(QStringLiteral("low-stock"));
        // Focus is set directly, so this part does not depend on whether opening the sheet moved
        // it; the last test of the file covers that.
        itemNamed(*scene, QStringLiteral("lowStockField"))->forceActiveFocus();
        clearField();
        ASSERT_TRUE(shown(QStringLiteral("lowStockError")));
        EXPECT_FALSE(itemNamed(*scene, QStringLiteral("lowStockSave"))->isEnabled());
        shot(QStringLiteral("low-stock-empty"));
        // The field stops at three digits: "0071" becomes "007" and is stored as 7, not 71.
        type(QStringLiteral("0071"));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return meta(QStringLiteral("lowStockThreshold")) == QStringLiteral("7"); }));
        // Removes the stored 7, so the next pass has to write it again for its wait to succeed.
        awaitFuture(dao().deleteMeta(QStringLiteral("lowStockThreshold")));
    }
}

TEST_F(SettingsUi, AStaffMemberIsAddedWithThePinPadByKeys)
{
    for (const QSize size : screenSizes()) {
        // Each pass needs the empty state, whose add button is shown only while there is no staff.
        sql(QStringLiteral("DELETE FROM staff"));
        ASSERT_TRUE(load(size));
        const bool wide = size.width() >= 1024;
        ASSERT_TRUE(click(QStringLiteral("rowStaff")));
        ASSERT_TRUE(shown(QStringLiteral("staffEmptyAdd")));
        // Wide: a side pane with its own header; else a page with an app bar.
        EXPECT_EQ(!sidePane().isEmpty(), wide);
        EXPECT_EQ(showing(QStringLiteral("staffPaneHeader")), wide);
        EXPECT_EQ(showing(QStringLiteral("staffBack")), !wide);
        shot(QStringLiteral("staff-empty"));
        ASSERT_TRUE(click(QStringLiteral("staffEmptyAdd")));
        ASSERT_TRUE(shown(QStringLiteral("staffName")));
        if (wide) {
            // The form takes the list's place; its back button returns to the list.
            EXPECT_FALSE(showing(QStringLiteral("staffEmptyAdd")));
            EXPECT_FALSE(showing(QStringLiteral("sheetBody")));
            // On a wide window list and form share one pane, so going back has to bring the list's
            // content back without closing the pane.
            ASSERT_TRUE(click(QStringLiteral("staffFormBack")));
            ASSERT_TRUE(waitUntil([&] { return showing(QStringLiteral("staffEmptyAdd")); }));
            EXPECT_FALSE(showing(QStringLiteral("staffName")));
            // Escape in the form also returns to the list, saving nothing.
            ASSERT_TRUE(click(QStringLiteral("staffPaneAdd")));
            ASSERT_TRUE(click(QStringLiteral("staffName")));
            type(QStringLiteral("Tidak Disimpan"));
            key(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return showing(QStringLiteral("staffEmptyAdd")); }));
            // The first Escape leaves only the form; the pane itself must still be there.
            EXPECT_FALSE(sidePane().isEmpty());
            EXPECT_EQ(syncs, 0);
            ASSERT_TRUE(click(QStringLiteral("staffPaneAdd")));
            ASSERT_TRUE(shown(QStringLiteral("staffName")));
        } else {
            EXPECT_TRUE(showing(QStringLiteral("sheetBody")));
        }
        ASSERT_TRUE(click(QStringLiteral("staffName")));
        type(QStringLiteral("Budi Santoso"));
        // Tab moves the focus out of the name field, so the digits that follow reach the PIN pad
        // and do not end up in the name.
        key(Qt::Key_Tab);
        for (const auto k : {Qt::Key_4, Qt::Key_3, Qt::Key_2, Qt::Key_1})
            key(k);
        shot(QStringLiteral("staff-form"));
        auto* body = itemNamed(*scene, QStringLiteral("staffSave"));
        ASSERT_NE(body, nullptr);
        body->setProperty("focus", true);
        ASSERT_TRUE(click(QStringLiteral("staffSave")));
        ASSERT_TRUE(shown(QStringLiteral("staff-0")));
        EXPECT_TRUE(waitUntil([&] { return syncs > 0; }));
        shot(QStringLiteral("staff-list"));
        ASSERT_TRUE(click(QStringLiteral("staffSwitch-0")));
        ASSERT_TRUE(waitUntil([&] {
            // Reads the column straight from the store on its worker, so the check does not rest
            // on what the switch shows. The table was emptied at the start, so the one row is the
            // person just added.
            return awaitFuture(dao().database().run([](Connection& conn) {
                return conn.selectOne(QStringLiteral("SELECT active FROM staff"))->integer(u"active");
            })) == 0;
        }));
        key(Qt::Key_Escape);
    }
}

TEST_F(SettingsUi, CashierAccessAndTheShopPaneByMouse)
{
    saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), QStringLiteral("0812"));
    for (const QSize size : screenSizes()) {
        // Clears the permissions from the previous pass, so the click on the stock switch turns it
        // on and not off.
        c.writeMeta(QStringLiteral("cashierAccess"), QString());
        ASSERT_TRUE(load(size));
        ASSERT_TRUE(click(QStringLiteral("rowCashierAccess")));
        ASSERT_TRUE(click(QStringLiteral("accessSwitch-stock")));
        ASSERT_TRUE(waitUntil([&] { return meta(QStringLiteral("cashierAccess")) == QStringLiteral("stock"); }));
        shot(QStringLiteral("cashier-access"));
        key(Qt::Key_Escape);
        // Loads a fresh window, so the shop pane is tested without anything left over from the
        // access pane.
        ASSERT_TRUE(load(size));

        ASSERT_TRUE(click(QStringLiteral("shopEdit")));
        ASSERT_TRUE(click(QStringLiteral("shopQris")));
        type(QStringLiteral("0002"));
        // An invalid code is caught on saving, and the pane stays open with the error under the
        // field.
        ASSERT_TRUE(click(QStringLiteral("shopSave")));
        EXPECT_EQ(itemNamed(*scene, QStringLiteral("shopQrisError"))->property("text").toString(),
                  QStringLiteral("Kode QRIS tidak valid."));
        shot(QStringLiteral("shop-qris-error"));
        ASSERT_TRUE(click(QStringLiteral("shopQrisClear")));
        ASSERT_TRUE(click(QStringLiteral("shopAddress")));
        type(QStringLiteral(" B"));
        // Only a change of the QRIS needs the owner. With the field cleared again and just the
        // address edited, the count must not move.
        const int asked = gate->ownerAsked;
        ASSERT_TRUE(click(QStringLiteral("shopSave")));
        ASSERT_TRUE(waitUntil([&] { return profile().address.value_or(QString()).endsWith(QStringLiteral(" B")); }));
        EXPECT_EQ(gate->ownerAsked, asked);
        // Puts the address back without " B"; otherwise the next pass would find the ending
        // already stored and prove nothing.
        saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), QStringLiteral("0812"));
    }
}

// The address grows to three lines and the receipt footer to two as lines
// are typed: Enter starts a new line there (it saves nothing), the fields
// below move down, and the lines are stored as typed.
TEST_F(SettingsUi, AddressAndFooterFieldsGrowWithTheLinesTyped)
{
    const QString address = QStringLiteral("Jl. Melati 4, RT 02/RW 05\nKel. Sukamaju, Kec. Sukajadi\nKota Bandung 40161");
    const QString footer = QStringLiteral("Terima kasih, sampai jumpa lagi\nBarang tidak dapat ditukar");
    // Sends a Return between the lines but none after the last, so the three address lines take
    // two Returns and no empty line is added at the end.
    auto typeLines = [&](const QString& lines) {
        const QStringList parts = lines.split(u'\n');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                key(Qt::Key_Return);
            type(parts[i]);
        }
    };
    // Both helpers give scene coordinates, so items nested at different depths can be compared
    // with each other and with the window height.
    auto bottomOf = [&](const char* name) {
        QQuickItem* item = itemNamed(*scene, QString::fromLatin1(name));
        return item->mapToScene(QPointF(0, item->height())).y();
    };
    auto topOf = [&](const char* name) { return itemNamed(*scene, QString::fromLatin1(name))->mapToScene(QPointF(0, 0)).y(); };
    for (const QSize size : screenSizes()) {
        SCOPED_TRACE(size.width());
        saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), QStringLiteral("0812"));
        ASSERT_TRUE(load(size));
        ASSERT_TRUE(click(QStringLiteral("shopEdit")));
        ASSERT_TRUE(click(QStringLiteral("shopAddress")));
        QQuickItem* field = itemNamed(*scene, QStringLiteral("shopAddress"));
        // Taken while the field holds the short stored address, as the height that growth is
        // measured against.
        const double oneLine = field->height();
        EXPECT_EQ(field->property("shownLines").toInt(), 1);
        clearField();
        typeLines(address);
        EXPECT_EQ(field->property("text").toString(), address);
        EXPECT_EQ(field->property("shownLines").toInt(), 3);
        // The two added lines must make the field more than 30 px taller; a field that only
        // scrolled its text inside would keep its height.
        EXPECT_GT(field->height(), oneLine + 30);
        // The phone field has to start at or below the end of the taller address field, which
        // shows that it moved down and is not covered.
        EXPECT_GE(topOf("shopPhone"), bottomOf("shopAddress"));
        // "Simpan" stays in the window; the pane's body scrolls instead.
        EXPECT_LE(bottomOf("shopSave"), size.height());
        shot(QStringLiteral("shop-address-lines"));
        ASSERT_TRUE(click(QStringLiteral("shopSave")));
        ASSERT_TRUE(waitUntil([&] { return profile().address == address; }));

        ASSERT_TRUE(load(size));
        ASSERT_TRUE(click(QStringLiteral("rowReceipt")));
        ASSERT_TRUE(shown(QStringLiteral("samplePaper")));
        ASSERT_TRUE(click(QStringLiteral("receiptFooter")));
        // The second load() destroyed the shop pane's items, so the pointer has to be looked up
        // again in the new window.
        field = itemNamed(*scene, QStringLiteral("receiptFooter"));
        clearField();
        typeLines(footer);
        EXPECT_EQ(field->property("text").toString(), footer);
        EXPECT_EQ(field->property("shownLines").toInt(), 2);
        // Lets the delayed footer save run; the page stays open so that the sample receipt can be
        // seen to follow.
        timers.advance(600);
        ASSERT_TRUE(waitUntil([&] { return profile().footer == footer; }));
        ASSERT_TRUE(waitUntil([&] {
            return itemNamed(*scene, QStringLiteral("receiptText"))->property("text").toString().contains(QStringLiteral("Barang tidak dapat ditukar"));
        }));
        EXPECT_GE(topOf("segment0"), bottomOf("receiptFooter"));
        shot(QStringLiteral("receipt-footer-lines"));
        key(Qt::Key_Escape);
    }
}

// On a window 1024 px wide and wider the shop, colour, tax and cashier
// access panes slide in at the right, full height and as wide as the
// detail pane rule gives; below 1024 px the same content is a bottom sheet.
TEST_F(SettingsUi, PanesOpenAtTheRightOfWideWindowsAndAsSheetsOnNarrowOnes)
{
    saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), QStringLiteral("0812"));
    // row is the item clicked on the settings page; inside is an item of the opened content, used
    // to tell that it is there and later that it is gone.
    struct Pane {
        const char* row;
        const char* inside;
    };
    const Pane panes[] = {
        {"shopEdit", "shopSave"},
        {"rowAppearance", "preset0"},
        {"rowTax", "taxSwitch"},
        {"rowCashierAccess", "accessSwitch-stock"},
    };
    // 1024 and 1023 sit on either side of the limit, so an off-by-one in the comparison would
    // show. The other two are well away from it.
    for (const QSize size : {QSize(1280, 720), QSize(1024, 720), QSize(1023, 720), QSize(400, 800)}) {
        const bool wide = size.width() >= 1024;
        ASSERT_TRUE(load(size));
        for (const Pane& pane : panes) {
            SCOPED_TRACE(std::string(pane.row) + " at " + std::to_string(size.width()));
            const QString inside = QString::fromLatin1(pane.inside);
            ASSERT_TRUE(click(QString::fromLatin1(pane.row)));
            ASSERT_TRUE(shown(inside));
            // Once the pane has slid in.
            if (wide)
                (void)waitUntil([&] { return sidePane().right() == size.width(); }, 2000);
            const QRectF frame = sidePane();
            EXPECT_EQ(!frame.isEmpty(), wide);
            EXPECT_EQ(showing(QStringLiteral("sheetBody")), !wide);
            if (wide) {
                // 35% of the window, held between 420 and 800: 1280 gives 448, while 1024 gives
                // 358,4 and is raised to 420. The upper bound would need a window more than 2285
                // px wide.
                EXPECT_DOUBLE_EQ(frame.width(), std::clamp(size.width() * 0.35, 420.0, 800.0));
                EXPECT_DOUBLE_EQ(frame.right(), size.width());
                EXPECT_DOUBLE_EQ(frame.height(), size.height());
                // The content has to lie inside the frame measured above, not on the page behind
                // it.
                EXPECT_GE(itemNamed(*scene, inside)->mapToScene(QPointF(0, 0)).x(), frame.left());
            }
            if (inside == QStringLiteral("shopSave")) {
                // The name takes the focus in a sheet only.
                EXPECT_EQ(itemNamed(*scene, QStringLiteral("shopName"))->hasActiveFocus(), !wide);
                if (size.width() == 1280)
                    shot(QStringLiteral("shop-side-pane"));
            }
            // The window is loaded once for all four panes, so each must be fully closed before
            // the next row is clicked.
            key(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return !showing(inside); }));
        }
    }
}

// The scan button of the QRIS field opens the scanner route over the pane;
// the code it reads fills the field, closing it changes nothing, and the
// new QRIS still needs the owner on "Simpan".
TEST_F(SettingsUi, TheQrisScanButtonReadsOneCodeThroughTheScannerRoute)
{
    saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), QStringLiteral("0812"));
    for (const QSize size : screenSizes()) {
        // Removes the code saved by the previous pass, so the scanned one counts as new and needs
        // the owner again.
        awaitFuture(dao().saveQris(std::nullopt));
        ASSERT_TRUE(load(size));
        ASSERT_TRUE(click(QStringLiteral("shopEdit")));
        ASSERT_TRUE(click(QStringLiteral("shopQris")));
        type(QStringLiteral("0002"));
        ASSERT_TRUE(click(QStringLiteral("shopSave")));
        // Starts from a visible error on purpose, so the scan must not only fill the field but
        // also clear the message.
        ASSERT_EQ(itemNamed(*scene, QStringLiteral("shopQrisError"))->property("text").toString(),
                  QStringLiteral("Kode QRIS tidak valid."));

        ASSERT_TRUE(click(QStringLiteral("shopQrisScan")));
        ASSERT_TRUE(shown(QStringLiteral("codeField")));
        // A keyboard-wedge scanner only sends key presses, so the route works with one only if
        // this field already has the focus.
        EXPECT_TRUE(itemNamed(*scene, QStringLiteral("codeField"))->hasActiveFocus());
        shot(QStringLiteral("shop-qris-scanner"));
        // A keyboard-wedge scanner types the payload and Enter.
        type(testing::sampleQris());
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !showing(QStringLiteral("codeField")); }));
        ASSERT_TRUE(waitUntil([&] {
            return itemNamed(*scene, QStringLiteral("shopQris"))->property("text").toString() == testing::sampleQris();
        }));
        // The same text item serves as hint and as error; once a valid code is in the field the
        // hint returns.
        EXPECT_EQ(itemNamed(*scene, QStringLiteral("shopQrisError"))->property("text").toString(),
                  QStringLiteral("Scan QRIS statis dari bank, atau tempel teksnya."));

        // Closed without a code: the field keeps what it had.
        ASSERT_TRUE(click(QStringLiteral("shopQrisScan")));
        ASSERT_TRUE(shown(QStringLiteral("codeField")));
        ASSERT_TRUE(click(QStringLiteral("scanClose")));
        ASSERT_TRUE(waitUntil([&] { return !showing(QStringLiteral("codeField")); }));
        // A scanner closed by hand gives no code, and that must not be taken as an empty one that
        // wipes the field.
        EXPECT_EQ(itemNamed(*scene, QStringLiteral("shopQris"))->property("text").toString(), testing::sampleQris());
        shot(QStringLiteral("shop-qris-scanned"));

        const int asked = gate->ownerAsked;
        ASSERT_TRUE(click(QStringLiteral("shopSave")));
        ASSERT_TRUE(waitUntil([&] { return profile().qris == testing::sampleQris(); }));
        // Scanning twice and closing once ask nobody; only saving the new code does, and exactly
        // once.
        EXPECT_EQ(gate->ownerAsked, asked + 1);
    }
}

TEST_F(SettingsUi, TheResetDialogAcceptsTheWordTypedLoosely)
{
    ASSERT_TRUE(load(QSize(1280, 720)));
    auto* scroller = itemNamed(*scene, QStringLiteral("settingsScroller"));
    // The reset row is near the end of the page, so the page is scrolled down before the row is
    // clicked.
    scroller->setProperty("contentY", std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
    ASSERT_TRUE(click(QStringLiteral("rowReset")));
    ASSERT_TRUE(shown(QStringLiteral("typedConfirmField")));
    ASSERT_TRUE(click(QStringLiteral("typedConfirmField")));
    // The word arrives in two parts with a space at either end. "hapu" must not unlock the button,
    // and " hapus " must, so the surrounding spaces are ignored.
    type(QStringLiteral(" hapu"));
    EXPECT_FALSE(itemNamed(*scene, QStringLiteral("typedConfirmButton"))->isEnabled());
    type(QStringLiteral("s "));
    EXPECT_TRUE(itemNamed(*scene, QStringLiteral("typedConfirmButton"))->isEnabled());
    shot(QStringLiteral("reset-dialog"));
    ASSERT_TRUE(click(QStringLiteral("typedConfirmButton")));
    // The fixture counts the calls instead of erasing anything, so this shows that the confirmed
    // dialog reached the reset service once.
    ASSERT_TRUE(waitUntil([&] { return resets == 1; }));
}

// Every sheet and pane opened by a click takes the keyboard: typing reaches
// its first field (where it has one) and Escape closes it. A click used to
// leave the keys on the row behind the surface.
TEST_F(SettingsUi, EverySheetOpenedByAClickTakesTheKeysAndEscapeClosesIt)
{
    const struct {
        const char* row;
        const char* field; // the field that takes the keys in a sheet, or none
        const char* typed;
    } cases[] = {
        {"rowLowStock", "lowStockField", "7"},
        // A side pane on wide windows: its content keeps its own focus.
        {"rowAppearance", "colorCode", "1"},
        {"rowTax", nullptr, nullptr},
        {"rowCashierAccess", nullptr, nullptr},
        {"rowPrinter", nullptr, nullptr},
    };
    const auto openSurfaces = [&] { return varnoq::testing::openSurfacesIn(scene->window()); };
    // Climbs from the focused item through its parents until it meets the item in which Qt Quick
    // places a popup's content. Focus left on the row behind the surface never meets one, so the
    // answer is false.
    const auto keysInside = [&] {
        for (QQuickItem* at = scene->window()->activeFocusItem(); at; at = at->parentItem()) {
            if (at->inherits("QQuickPopupItem"))
                return true;
        }
        return false;
    };
    // Serves the comparison below and the failure messages, which then tell where the focus went
    // instead.
    const auto focusedName = [&] {
        QQuickItem* focused = scene->window()->activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    for (const QSize size : screenSizes()) {
        // Inside this loop c is the case and hides the fixture's container of the same name.
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.row) + " " + sizeTag(size).toStdString());
            ASSERT_TRUE(load(size));
            ASSERT_TRUE(click(QString::fromLatin1(c.row)));
            // Both conditions must hold at the same moment: exactly one surface is open, and the
            // focus is inside it.
            ASSERT_TRUE(waitUntil([&] { return openSurfaces() == 1 && keysInside(); }, 30000))
                << "focus on " << focusedName().toStdString();
            // Of the rows that name a field, only the colour pane becomes a side pane on wide
            // windows. There the check for the first field is skipped, while focus inside the
            // surface and Escape are still tested.
            const bool sidePane = size.width() >= 1024 && QLatin1String(c.row) == QLatin1String("rowAppearance");
            if (c.field && !sidePane) {
                ASSERT_TRUE(waitUntil([&] { return focusedName() == QLatin1String(c.field); }, 30000))
                    << "focus on " << focusedName().toStdString();
                QQuickItem* field = itemNamed(*scene, QString::fromLatin1(c.field));
                const QString before = field->property("text").toString();
                type(QString::fromLatin1(c.typed));
                // Both checks are needed: a colour code such as 185b43 already contains "1", so
                // finding the character does not prove that the key arrived, and a changed text
                // alone does not show which key did.
                EXPECT_NE(field->property("text").toString(), before);
                EXPECT_TRUE(field->property("text").toString().contains(QString::fromLatin1(c.typed)));
            }
            key(Qt::Key_Escape);
            // Counting down to zero shows that Escape closed the surface itself and left no other
            // one open behind it.
            EXPECT_TRUE(waitUntil([&] { return openSurfaces() == 0; }, 30000));
        }
    }
}

} // namespace

} // namespace varnoq::settingstest
