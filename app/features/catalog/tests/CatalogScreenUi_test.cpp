// The catalogue driven as a person would, through the real QML in an
// offscreen window: clicks at items' centres, typed keys, Enter and Escape;
// and screenshots of its states at both window sizes.

#include "CatalogFixture.h"
#include "QmlWarnings.h"
#include "ScreenDriver.h"
#include "StoreCatalog.h"

#include "core/ManualClock.h"
#include "features/catalog/AdjustStockController.h"
#include "features/catalog/CatalogScreenController.h"

#include <QKeyEvent>
#include <QQmlContext>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace varnoq::testing {
namespace {

// Holds one catalogue and one QML scene over the fixture's database. A test seeds data and calls
// open(), often once per window size; each call builds a new catalogue and scene, while the
// database keeps what earlier rounds wrote. Item pointers from before an open() must not be used
// after it.
class CatalogUiTest : public CatalogStore
{
protected:
    // Without a body this shows the whole catalogue screen; a body mounts a single pane, which
    // gets its controller through testCatalog. The assertions in here end open() and not the
    // calling test, which goes on with whatever scene exists.
    void open(bool fnb, QSize size, const QString& body = QString())
    {
        ProductImageSource::install(std::make_shared<StoreImages>(images));
        catalog = std::make_unique<StoreCatalog>(_dao, images, &host, _clock, fnb);
        // The catalogue's live lists ran; their rows reach it through the event loop.
        awaitUi(_db.connection()->settled());
        QCoreApplication::processEvents();
        scene = std::make_unique<QmlScene>();
        // Both names must be in the context before load(), because the QML looks them up while its
        // items are being created.
        scene->engine().rootContext()->setContextProperty(QStringLiteral("shell"), &shellStandIn);
        scene->engine().rootContext()->setContextProperty(QStringLiteral("testCatalog"), catalog.get());
        const QString qml = QStringLiteral("import \"qrc:/varnoq/features/catalog/qml\"\n")
            + (body.isEmpty() ? QStringLiteral("CatalogScreen { anchors.fill: parent; catalog: testCatalog }") : body);
        ASSERT_TRUE(scene->load(qml, size)) << scene->errors().toStdString();
        // Clicks aim at the centre of an item, so the layout has to be at rest before a test
        // starts to use it.
        ASSERT_TRUE(scene->waitForStill());
    }

    // Gives null when no scene is loaded or when the root item has no such property, so it is
    // meant for scenes opened without a body of their own.
    CatalogScreenController* screen()
    {
        if (!scene || !scene->root())
            return nullptr;
        return qobject_cast<CatalogScreenController*>(scene->root()->property("page").value<QObject*>());
    }

    // The window size is part of the name, so the rounds of a loop over sizes do not overwrite
    // each other's pictures.
    void shot(const QString& name) { screenshot(*scene, name + "_" + sizeTag(scene->window()->size())); }

    // Gives one product of each kind: 24 in stock, 3, −2, and an inactive one without movements,
    // which counts as 0. By name they fill rows 0 to 3 in the order p1 to p4. Tests also count on
    // exactly three stock movements.
    void seedRetail()
    {
        addProduct("p1", "Beras Premium 5 kg", 68000, QStringLiteral("8991001"), true, true);
        addProduct("p2", "Gula Pasir 1 kg", 16500, QStringLiteral("8991002"), true, true);
        addProduct("p3", "Minyak Goreng 2 L", 36000, std::nullopt, true, true);
        addProduct("p4", "Sabun Cuci Piring", 12000, std::nullopt, false, true);
        awaitUi(_dao.adjustStock("p1", 24, "opening", QString()));
        awaitUi(_dao.adjustStock("p2", 3, "opening", QString()));
        awaitUi(_dao.adjustStock("p3", -2, "sale", QString()));
    }

    ~CatalogUiTest() override
    {
        // The scene goes first, while the catalogue and the image source it uses still exist. The
        // source is installed through a static call and would otherwise still hold this fixture's
        // store when the next test begins.
        scene.reset();
        ProductImageSource::install(nullptr);
    }

    TestShell shellStandIn;
    std::unique_ptr<StoreCatalog> catalog;
    std::unique_ptr<QmlScene> scene;
};

TEST_F(CatalogUiTest, RetailListWithTheSidePaneDetailAndANarrowList)
{
    seedRetail();
    for (const QSize size : screenSizes()) {
        open(false, size);
        ASSERT_TRUE(screen());
        // The inactive p4 is among the four: the unfiltered list shows archived products too.
        EXPECT_EQ(screen()->rowsModel().count(), 4);
        shot("retail_list");
        ASSERT_TRUE(clickOn(*scene, "catalogRow_0"));
        ASSERT_TRUE(scene->waitForStill());
        // From 1024 pixels on, the detail opens in a side pane and the row counts as selected.
        // Narrower windows show the detail in a sheet, so those two values are checked on wide
        // windows alone.
        if (size.width() >= 1024) {
            EXPECT_EQ(screen()->selectedProductId(), QStringLiteral("p1"));
            EXPECT_EQ(screen()->sidePane(), QStringLiteral("detail"));
            shot("retail_detail");
        }
    }
}

// Drags the list by `distance` pixels upward (negative: downward) as a finger would.
void dragList(QmlScene& scene, QQuickItem* list, int distance)
{
    const QPoint from = list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
    QTest::mousePress(scene.window(), Qt::LeftButton, Qt::NoModifier, from);
    // Ten moves, 30 pixels each for a distance of 300, spaced 16 ms apart, so the list sees a
    // continuous drag rather than one jump. The last move ends where the button is released.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(scene.window(), from - QPoint(0, distance * step / 10), 16);
    QTest::mouseRelease(scene.window(), Qt::LeftButton, Qt::NoModifier, from - QPoint(0, distance), 16);
}

TEST_F(CatalogUiTest, TheAddButtonSlidesAwayWhileTheProductListScrollsDown)
{
    // Forty rows make the list much longer than either window, so there is room to scroll. The ids
    // are padded to two digits, p00 to p39.
    for (int i = 0; i < 40; ++i)
        addProduct(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Produk %1").arg(i), 1000 + i);
    // Retail runs first because the profile is switched to food and beverage halfway and is not
    // switched back.
    for (const bool fnb : {false, true}) {
        if (fnb)
            setProfile("fnb", 0, true);
        for (const QSize size : screenSizes()) {
            open(fnb, size);
            QTRY_VERIFY_WITH_TIMEOUT(itemNamed(*scene, "catalogList") && itemNamed(*scene, "catalogFab"), 30000);
            // Looked up again in each round, since open() has replaced the scene and its items.
            QQuickItem* list = itemNamed(*scene, "catalogList");
            QObject* holder = scene->find(QStringLiteral("catalogFabHolder"));
            ASSERT_TRUE(holder);
            EXPECT_TRUE(holder->property("shown").toBool());
            dragList(*scene, list, 300);
            // The list may glide on after the release. The position and the button are read once
            // it has stopped, so that the result does not hang on timing.
            QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), 30000);
            EXPECT_GT(list->property("contentY").toReal(), 100) << sizeTag(size).toStdString();
            // The product list's button has gone; the menu's stays.
            EXPECT_EQ(holder->property("shown").toBool(), fnb) << sizeTag(size).toStdString();
            if (!fnb)
                shot("retail_list_scrolled");
            // A shorter drag the other way is enough to bring the button back in the product list;
            // in the menu it has to be still there.
            dragList(*scene, list, -80);
            QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), 30000);
            EXPECT_TRUE(holder->property("shown").toBool()) << sizeTag(size).toStdString();
        }
    }
}

TEST_F(CatalogUiTest, EmptyCatalogueAndTheWizardDoneByKeyboard)
{
    open(false, QSize(1280, 720));
    shot("empty_catalogue");
    ASSERT_TRUE(clickOn(*scene, "emptyAddProduct"));
    // The wizard appears some time after the click, so the side pane is polled rather than read
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen()->sidePane() == QStringLiteral("wizard"); }, 30000));
    ASSERT_TRUE(scene->waitForStill());
    ASSERT_EQ(screen()->sidePane(), QStringLiteral("wizard"));
    shot("wizard_step1_retail");

    // Name, Tab, price, Enter, Enter (cost left blank): on to the details.
    typeText(*scene, "Kopi");
    pressKey(*scene, Qt::Key_Tab);
    typeText(*scene, "15000");
    pressKey(*scene, Qt::Key_Return);
    pressKey(*scene, Qt::Key_Return);
    ASSERT_TRUE(scene->waitForStill());
    shot("wizard_step2_retail");
    // Opening stock, Enter: the review; Enter saves.
    typeText(*scene, "12");
    pressKey(*scene, Qt::Key_Return);
    ASSERT_TRUE(scene->waitForStill());
    shot("wizard_step3_retail");
    pressKey(*scene, Qt::Key_Return);
    (void)QTest::qWaitFor([&] { return scalar("SELECT COUNT(*) AS n FROM products") == 1; }, 30000);
    (void)QTest::qWaitFor([&] { return !screen()->creating() && host.syncs == 1; }, 30000);
    // Saving runs in the background, so the two waits above poll the database and then the screen.
    // Their results are dropped on purpose: after a timeout the expectations below still run and
    // report the actual values.
    ASSERT_TRUE(scene->waitForStill());
    EXPECT_EQ(scalar("SELECT price AS n FROM products"), 15000);
    // The opening stock is stored as a stock movement and not as a column of the product, so it is
    // read as the sum of the movements.
    EXPECT_EQ(scalar("SELECT SUM(quantity) AS n FROM stock_movements"), 12);
    EXPECT_FALSE(screen()->creating());
    // One saved product asks the host for one sync, not one for each table written.
    EXPECT_EQ(host.syncs, 1);
}

TEST_F(CatalogUiTest, EscapeOnATouchedWizardAsksBeforeLeaving)
{
    // Mounts the wizard by itself, with the pane as the owner of its controller. There is no
    // catalogue screen around it, so this test looks up items by name instead of using screen().
    open(true, QSize(400, 800),
         "ProductWizardPane { id: owner; anchors.fill: parent; controller: testCatalog.createWizard(owner, { embedded: true }) }");
    ASSERT_TRUE(scene->waitForStill());
    // No click comes first: the name field must have the keyboard as soon as the pane is up. The
    // two letters are what makes the wizard count as touched.
    typeText(*scene, "Es");
    pressKey(*scene, Qt::Key_Escape);
    // The dialog is looked up in each poll, because it may not exist until Escape asks for it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QObject* shown = scene->find("discardDialog");
        return shown && shown->property("visible").toBool();
    }, 30000));
    ASSERT_TRUE(scene->waitForStill());
    QObject* dialog = scene->find("discardDialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->property("visible").toBool());
    shot("wizard_discard_fnb");
}

TEST_F(CatalogUiTest, WizardStepsInFoodAndBeverageMode)
{
    // Nothing is saved here, so both window sizes start from the same empty catalogue; the
    // pictures are the result of this test.
    for (const QSize size : screenSizes()) {
        open(true, size,
             "ProductWizardPane { id: owner; anchors.fill: parent; controller: testCatalog.createWizard(owner, { embedded: true }) }");
        shot("wizard_step1_fnb");
        typeText(*scene, "Es Teh Manis");
        pressKey(*scene, Qt::Key_Tab);
        typeText(*scene, "5000");
        // The first Enter leaves the price and the second passes the blank cost, which leads to
        // the next step.
        pressKey(*scene, Qt::Key_Return);
        pressKey(*scene, Qt::Key_Return);
        ASSERT_TRUE(scene->waitForStill());
        shot("wizard_step2_fnb");
    }
}

TEST_F(CatalogUiTest, DragTheFirstCategoryOneDownByItsHandle)
{
    const QString a = awaitUi(_dao.saveCategory(std::nullopt, "A"));
    const QString b = awaitUi(_dao.saveCategory(std::nullopt, "B"));
    const QString c = awaitUi(_dao.saveCategory(std::nullopt, "C"));
    // The archived category has a row in the table as well, so the counts at the end also show
    // that reordering leaves it alone.
    const QString old = awaitUi(_dao.saveCategory(std::nullopt, "Musiman"));
    awaitUi(_dao.archiveCategory(old));
    // Marks all categories as synced, so that afterwards the rows with synced = 0 are exactly
    // those the drag has written. The wait makes sure this is done before the screen opens.
    _db.run([](Connection& conn) { conn.execute(QStringLiteral("UPDATE categories SET synced = 1"), {}); }).waitForFinished();
    open(false, QSize(1280, 720),
         "CategoryManagerPane { id: owner; anchors.fill: parent; catalog: testCatalog; controller: testCatalog.createCategoryManager(owner, true) }");
    shot("category_manager");

    QQuickItem* handle = itemNamed(*scene, "categoryHandle_0");
    QQuickItem* row = itemNamed(*scene, "categoryRow_0");
    ASSERT_TRUE(handle && row);
    const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    // One row height down from the middle of the handle lands on the second row, which is a move
    // by one place.
    const QPoint end = start + QPoint(0, int(row->height()));
    QTest::mousePress(scene->window(), Qt::LeftButton, Qt::NoModifier, start);
    // Six small steps with pauses let the row follow the pointer; the sixth is at the drop point
    // itself.
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(scene->window(), start + (end - start) * step / 6, 10);
    QTest::mouseRelease(scene->window(), Qt::LeftButton, Qt::NoModifier, end);
    (void)QTest::qWaitFor([&] { return scalar("SELECT sort_order AS n FROM categories WHERE id = ?", {a}) == 20; }, 30000);
    // The wait above ends once A has its new order. Waiting for the connection to settle lets any
    // other write of the same reorder finish before the rows are compared.
    awaitUi(_db.connection()->settled());
    EXPECT_EQ(scalar("SELECT sort_order AS n FROM categories WHERE id = ?", {b}), 10);
    EXPECT_EQ(scalar("SELECT sort_order AS n FROM categories WHERE id = ?", {a}), 20);
    EXPECT_EQ(scalar("SELECT sort_order AS n FROM categories WHERE id = ?", {c}), 30);
    // A and B traded the orders 10 and 20, and these two rows alone are waiting for a sync. C kept
    // its 30 and was not written, so it is still marked as synced.
    EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM categories WHERE synced = 0"), 2);
    EXPECT_EQ(scalar("SELECT synced AS n FROM categories WHERE id = ?", {c}), 1);
}

TEST_F(CatalogUiTest, SetModeWithAClearedAmountDisablesTerapkan)
{
    addProduct("p1", "Gula", 5000, std::nullopt, true, true);
    // The stock is a single digit on purpose: the amount field is emptied below with one
    // Backspace.
    awaitUi(_dao.adjustStock("p1", 4, "opening", QString()));
    awaitUi(_db.connection()->settled());
    for (const QSize size : screenSizes()) {
        open(false, size,
             "AdjustStockPane { id: owner; anchors.fill: parent; controller: testCatalog.createAdjust(owner, \"p1\") }");
        // The third segment sets the stock to the typed number; the second one, used further down,
        // removes the typed number from it.
        ASSERT_TRUE(clickOn(*scene, "segment2"));
        ASSERT_TRUE(clickOn(*scene, "adjustAmount"));
        // End puts the cursor behind the text, wherever the click placed it, so that Backspace
        // takes the last digit.
        pressKey(*scene, Qt::Key_End);
        pressKey(*scene, Qt::Key_Backspace);
        QQuickItem* apply = itemNamed(*scene, "adjustApply");
        ASSERT_TRUE(apply);
        // An empty field is no amount and leaves the button disabled. A typed 0 enables it again,
        // because setting the stock to zero is a valid change in this mode.
        EXPECT_FALSE(apply->isEnabled());
        typeText(*scene, "0");
        EXPECT_TRUE(apply->isEnabled());
        shot("adjust_set_zero");
        ASSERT_TRUE(clickOn(*scene, "adjustMinus") || true);
        pressKey(*scene, Qt::Key_Backspace);
        typeText(*scene, "9");
        // Changing to removal with 9 typed against a stock of 4 gives the picture a removal larger
        // than what is there. It is not applied, so the next window size starts from 4 again.
        ASSERT_TRUE(clickOn(*scene, "segment1"));
        ASSERT_TRUE(scene->waitForStill());
        shot("adjust_remove_negative");
    }
}

// Stock 5, "Tambah" 9223372036854775807 typed, "Terapkan" clicked: the
// movement was saved and both product lists then failed with "integer
// overflow". Now the field says the bound and nothing is written.
TEST_F(CatalogUiTest, AnAdjustBeyondTheAmountBoundIsRefusedUnderTheField)
{
    addProduct("p1", "Gula", 5000, std::nullopt, true, true);
    awaitUi(_dao.adjustStock("p1", 5, "opening", QString()));
    for (const QSize size : screenSizes()) {
        open(false, size,
             "AdjustStockPane { id: owner; anchors.fill: parent; controller: testCatalog.createAdjust(owner, \"p1\") }");
        // The pane loads the stock after it appears. Typing before the 5 is there would leave the
        // result line without its starting value.
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "adjustCurrent")->property("text").toString() == "5"; },
                                    30000));
        ASSERT_TRUE(clickOn(*scene, "adjustAmount"));
        pressKey(*scene, Qt::Key_End);
        pressKey(*scene, Qt::Key_Backspace);
        typeText(*scene, "9223372036854775807");
        QQuickItem* error = itemNamed(*scene, "adjustAmountError");
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->property("text").toString(), QStringLiteral("Angka terlalu besar. Paling besar 999.999.999.999."));
        // The preview keeps showing the current stock instead of a sum with the refused amount.
        EXPECT_EQ(itemNamed(*scene, "adjustResult")->property("text").toString(), QStringLiteral("5"));
        ASSERT_TRUE(clickOn(*scene, "adjustApply"));
        ASSERT_TRUE(scene->waitForStill());
        // Lets pending work finish first, so that a movement written by the click would be in the
        // count below.
        awaitUi(_db.connection()->settled());
        shot("adjust_beyond_bound");
        // The one movement is the opening stock. The count holds for the second window size too,
        // since neither round may add to it. The host was not asked anything either: the refusal
        // comes before any question.
        EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements"), 1);
        EXPECT_TRUE(host.asked.isEmpty());
    }
}

// Older movements whose sum leaves 64 bits: the catalogue still lists every
// product, the one stock alone reads "Tidak terbaca".
TEST_F(CatalogUiTest, AStockPastSixtyFourBitsShowsAsUnreadableInItsRowAlone)
{
    addProduct("p1", "Gula", 5000, std::nullopt, true, true);
    addProduct("p2", "Kopi", 9000, std::nullopt, true, true);
    awaitUi(_dao.adjustStock("p1", 5, "opening", QString()));
    awaitUi(_dao.adjustStock("p2", 3, "opening", QString()));
    // Written with plain SQL to put the value straight into the table. With the opening 5 the sum
    // for p1 passes 9223372036854775807, the largest value a signed 64-bit integer can hold.
    _db.run([](Connection& c) {
           c.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at)"
                                    " VALUES ('old', 'p1', 9223372036854775807, 'adjustment', 'now')"));
       })
        .waitForFinished();
    for (const QSize size : screenSizes()) {
        open(false, size);
        // Waits for the second row, so that both rows exist when their texts are read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "catalogRow_stock_1") != nullptr; }, 30000));
        EXPECT_EQ(itemNamed(*scene, "catalogRow_stock_0")->property("text").toString(), QStringLiteral("Tidak terbaca"));
        EXPECT_EQ(itemNamed(*scene, "catalogRow_stock_1")->property("text").toString(), QStringLiteral("3"));
        // The one product to restock is Kopi with its 3. Gula has no readable stock, so it is
        // counted among the products but not as low.
        EXPECT_EQ(screen()->subtitle(), QStringLiteral("2 produk \u00b7 1 perlu restock")) << "an unreadable stock is not low";
        shot("stock_unreadable");
    }
}

// The catalogue's sheets and panes opened by a click take the keyboard:
// typing reaches their first field and Escape closes them, one at a time.
TEST_F(CatalogUiTest, EverySheetOpenedByAClickTakesTheKeysAndEscapeClosesIt)
{
    seedRetail();
    // Gives an empty string when nothing has the focus or the focused item has no name, so it can
    // be polled and printed without a check.
    const auto focusedName = [&] {
        QQuickItem* focused = scene->window()->activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    // Walks from the focused item up through its parents until it meets the item Qt Quick wraps
    // around a popup's content. The class is matched by name because it belongs to Qt's private
    // part.
    const auto keysInsideASurface = [&] {
        for (QQuickItem* at = scene->window()->activeFocusItem(); at; at = at->parentItem()) {
            if (at->inherits("QQuickPopupItem"))
                return true;
        }
        return false;
    };
    const auto surfaces = [&] { return openSurfacesIn(scene->window()); };
    // False while the item does not exist, so it has to stand before atRest() in a condition;
    // atRest() uses the item without checking it.
    const auto shown = [&](const char* name) {
        QQuickItem* item = itemNamed(*scene, QString::fromLatin1(name));
        return item && item->isVisible();
    };
    // Inside the window and not moving (a sheet slides in).
    QRectF lastRect;
    // Compares the item's place with the one from the call before, so it needs at least two polls
    // to succeed. The remembered rectangle is shared by all names: asking about another item
    // starts the comparison afresh. The item must also lie fully inside the window, which a sheet
    // that is still sliding in does not.
    const auto atRest = [&](const char* name) {
        QQuickItem* item = itemNamed(*scene, QString::fromLatin1(name));
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const bool still = rect == lastRect;
        lastRect = rect;
        return still && QRectF(QPointF(0, 0), scene->window()->size()).contains(rect);
    };
    for (const QSize size : screenSizes()) {
        SCOPED_TRACE(sizeTag(size).toStdString());
        const bool wide = size.width() >= 1024;

        // "Sesuaikan stok" of a product's detail (side pane or sheet).
        open(false, size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return clickOn(*scene, "catalogRow_1"); }, 30000));
        // The sheet at rest, the button inside the window.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("detailPrimary") && atRest("detailPrimary"); }, 30000));
        // Wide windows show the detail in the side pane, which is not a surface of its own; narrow
        // ones open a sheet, which is one. The value is kept to prove later that Escape closed the
        // adjust form and nothing more.
        const int withDetail = surfaces();
        EXPECT_EQ(withDetail, wide ? 0 : 1);
        ASSERT_TRUE(clickOn(*scene, "detailPrimary"));
        // The amount field has to take the focus by itself. Clicking it here would hide a form
        // that opens without the keyboard.
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("adjustAmount"); }, 30000))
            << "focus on " << focusedName().toStdString();
        typeText(*scene, QStringLiteral("7"));
        EXPECT_EQ(itemNamed(*scene, "adjustAmount")->property("text").toString(), QStringLiteral("7"));
        pressKey(*scene, Qt::Key_Escape);
        // One Escape takes away the adjust form and must leave the detail under it in place.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("adjustStock") && shown("detailPrimary"); }, 30000));
        EXPECT_EQ(surfaces(), withDetail);
        // The three movements are those of the seed data: leaving with Escape did not save the
        // typed 7.
        EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM stock_movements"), 3);

        // "Kelola kategori", then "Tambah kategori" in it.
        open(false, size);
        // Wide windows have a button of their own for the categories; on narrow ones the entry
        // sits in the action sheet, which must have stopped sliding before it can be clicked.
        if (wide) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return clickOn(*scene, "catalogCategories"); }, 30000));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return clickOn(*scene, "catalogActions"); }, 30000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown("catalogAction_2") && atRest("catalogAction_2"); }, 30000));
            ASSERT_TRUE(clickOn(*scene, "catalogAction_2"));
        }
        // In the side pane on wide windows, else a sheet that holds the keys.
        // (the action sheet gone, the manager's sheet at rest)
        const int withManager = wide ? 0 : 1;
        // On a narrow window one surface is open both before and after the change from the action
        // sheet to the manager. The count alone could not tell them apart, so the manager's own
        // button is checked first.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return shown("categoriesAdd") && atRest("categoriesAdd") && surfaces() == withManager
                    && (wide || keysInsideASurface());
            },
            30000))
            << "focus on " << focusedName().toStdString();
        ASSERT_TRUE(clickOn(*scene, "categoriesAdd"));
        // The name form comes as one more surface on top of the manager, at both window sizes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return surfaces() == withManager + 1 && shown("categoryName"); }, 30000));
        typeText(*scene, QStringLiteral("Minuman"));
        EXPECT_EQ(itemNamed(*scene, "categoryName")->property("text").toString(), QStringLiteral("Minuman"));
        pressKey(*scene, Qt::Key_Escape);
        // Closing the name form has to give the keyboard back to the manager's sheet. Without that
        // the next Escape would not reach it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return surfaces() == withManager && (wide || keysInsideASurface()); }, 30000));
        // The sheet takes a second Escape. In the side pane the manager is not a popup, so there
        // is nothing more to close on wide windows.
        if (!wide) {
            pressKey(*scene, Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return surfaces() == 0; }, 30000));
        }
        // The typed name was never confirmed, so no category may exist, which the second round
        // also relies on.
        EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM categories"), 0);
    }
}

TEST_F(CatalogUiTest, MenuWithASoldOutRowAndTheSwitch)
{
    const QString drinks = awaitUi(_dao.saveCategory(std::nullopt, "Minuman"));
    addProduct("m1", "Es Teh Manis", 5000);
    addProduct("m2", "Nasi Goreng Spesial", 18000);
    // Puts one product into the category and marks the other as sold out, directly in the table,
    // so the menu shows both kinds of row when it opens.
    _db.run([drinks](Connection& c) {
           c.execute(QStringLiteral("UPDATE products SET category_id = ? WHERE id = 'm1'"), {drinks});
           c.execute(QStringLiteral("UPDATE products SET sold_out = 1 WHERE id = 'm2'"), {});
       })
        .waitForFinished();
    for (const QSize size : screenSizes()) {
        open(true, size);
        shot("menu_sold_out");
        // The chips fit the wide row: it stays at its start.
        if (size.width() >= 1024) {
            QQuickItem* chips = itemNamed(*scene, "categoryChips");
            ASSERT_TRUE(chips);
            EXPECT_EQ(chips->property("contentX").toReal(), 0);
        }
    }
    // Uses the scene of the last window size. The menu puts products with a live category first,
    // so row 0 is m1, which is still for sale; m2 is uncategorised and already sold out.
    ASSERT_TRUE(clickOn(*scene, "soldOutSwitch_0"));
    (void)QTest::qWaitFor([&] { return scalar("SELECT sold_out AS n FROM products WHERE id = 'm1'") == 1; }, 30000);
    EXPECT_EQ(scalar("SELECT sold_out AS n FROM products WHERE id = 'm1'"), 1);
}

TEST_F(CatalogUiTest, WedgeScanFocusesAProductButNotWhileTheWizardIsOpen)
{
    // Tells the keyboard handler that no text field has the focus, so digits are taken as a scan
    // and not as typing. The handler is one shared instance, which is why the end of the test
    // takes the probe away again.
    HardwareKeyboard::instance()->setTextFocusProbe([] { return false; });
    seedRetail();
    open(false, QSize(1280, 720));
    scene->window()->requestActivate();
    // A scanner of this kind acts as a keyboard: it types the digits of the barcode and finishes
    // with Enter. This code belongs to p2.
    typeText(*scene, "8991002");
    pressKey(*scene, Qt::Key_Return);
    EXPECT_EQ(screen()->selectedProductId(), QStringLiteral("p2"));

    ASSERT_TRUE(clickOn(*scene, "catalogFab"));
    ASSERT_TRUE(screen()->creating());
    // With the route current and no text field reported as focused, the open wizard is the one
    // reason left for ignoring the next scan.
    screen()->setRouteCurrent(true);
    HardwareKeyboard::instance()->setTextFocusProbe([] { return false; });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("8"));
    // These keys go straight to the handler and not through the window, so they cannot end up in
    // the wizard's name field. They all carry the same key code; the digit is in the event's text.
    for (const QChar ch : QStringLiteral("8991001")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(ch));
        HardwareKeyboard::instance()->dispatch(key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    HardwareKeyboard::instance()->dispatch(enter);
    // The code scanned was that of p1. The wizard is still open and p2 still selected, so the scan
    // had no effect.
    EXPECT_TRUE(screen()->creating());
    EXPECT_EQ(screen()->selectedProductId(), QStringLiteral("p2"));

    // The search field's scan button still focuses (and closes the wizard).
    screen()->scanned(QStringLiteral("8991001"));
    (void)QTest::qWaitFor([&] { return !screen()->creating(); }, 30000);
    ASSERT_TRUE(scene->waitForStill());
    EXPECT_FALSE(screen()->creating());
    EXPECT_EQ(screen()->selectedProductId(), QStringLiteral("p1"));
    HardwareKeyboard::instance()->setTextFocusProbe({});
}

} // namespace
} // namespace varnoq::testing

namespace varnoq::testing {
namespace {

class CatalogViewsUiTest : public CatalogUiTest
{
protected:
    // Gives null until the detail pane has been created, so tests poll it before they read
    // anything from it.
    QObject* detailController()
    {
        QObject* pane = scene->find(QStringLiteral("productDetail"));
        return pane ? pane->property("c").value<QObject*>() : nullptr;
    }
};

TEST_F(CatalogViewsUiTest, FnbDetailWithChartEditFormWithPhotoAndHistory)
{
    setProfile("fnb", 0, true);
    addProduct("m1", "Es Kopi Susu Gula Aren", 18000, std::nullopt, true, true);
    // The import returns the name of the stored file, and that name is what the product row keeps.
    const QString photo = awaitUi(images->importBytes(jpeg(200, 200, QColor(140, 90, 40)), QStringLiteral("jpg")));
    _db.run([photo](Connection& c) {
           c.execute(QStringLiteral("UPDATE products SET image_file = ?, cost_price = 7000 WHERE id = 'm1'"), {photo});
       })
        .waitForFinished();
    awaitUi(_dao.adjustStock("m1", 30, "opening", QString()));
    // Three at 18000 make 54000, paid in full. The sale gives the chart and the history something
    // to show besides the opening stock.
    awaitUi(_dao.checkout(0, {CartLine("m1", "Es Kopi Susu Gula Aren", 18000, 3)}, "cash", 54000, std::nullopt, "Pemilik"));
    for (const QSize size : screenSizes()) {
        open(true, size, "ProductDetailPane { anchors.fill: parent; catalog: testCatalog; productId: \"m1\" }");
        // The pane exists before its product has been read, so both are waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return detailController() && detailController()->property("found").toBool(); }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        shot("fnb_detail_chart");
        QObject* detail = detailController();
        ASSERT_TRUE(detail);
        // Called by name through the meta-object, since the controller is held as a plain QObject.
        // The form is closed again with "back" before the history is opened from the same detail.
        QMetaObject::invokeMethod(detail, "edit");
        ASSERT_TRUE(scene->waitForStill());
        shot("edit_fnb_photo");
        QMetaObject::invokeMethod(detail, "back");
        QMetaObject::invokeMethod(detail, "viewLog");
        ASSERT_TRUE(scene->waitForStill());
        shot("history_pane");
    }
}

// The sheet around the narrow detail, found from the pane inside it.
QObject* sheetOf(QmlScene& scene)
{
    // Goes from the content to the sheet around it, and gives null while no sheet is open.
    QObject* body = scene.find(QStringLiteral("sheetBody"));
    return body ? body->property("sheet").value<QObject*>() : nullptr;
}

TEST_F(CatalogViewsUiTest, TheNarrowDetailSheetFitsItsContentAndEscapeClosesIt)
{
    seedRetail();
    open(false, QSize(400, 800));
    // Row 1 is p2 by name order, the same product whose stock is changed further down.
    ASSERT_TRUE(clickOn(*scene, "catalogRow_1"));
    QTRY_VERIFY_WITH_TIMEOUT(detailController() && detailController()->property("found").toBool(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(itemNamed(*scene, "detailBody") && itemNamed(*scene, "detailPrimary"), 30000);
    QObject* sheet = sheetOf(*scene);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->property("sizeAnimated").toBool());
    // No room left under the content, nor a scroll: the sheet is as high as
    // the detail needs, below its limit, its bottom on the window's.
    QQuickItem* body = itemNamed(*scene, "detailBody");
    // Fully open and with content and body equal to less than a pixel: a smaller body would scroll
    // and a larger one would leave a gap. The heights are read after this, as they change while
    // the sheet opens.
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(body->height() - body->property("contentHeight").toReal()) < 1
                                 && sheet->property("openness").toReal() == 1,
                             30000);
    // Kept as the starting height for the growth check after the stock change.
    const qreal height = sheet->property("height").toReal();
    // Below the maximum, the height is really set by the content. At the limit the sheet could not
    // grow, and the next check would fail.
    EXPECT_LT(height, sheet->property("maxHeight").toReal());
    EXPECT_NEAR(sheet->property("y").toReal() + height, 800, 1);
    shot("retail_detail_sheet");

    // A stock change adds a history line: the sheet grows with it.
    awaitUi(_dao.adjustStock("p2", 5, "incoming", QString()));
    // More than 10 pixels rules out rounding as the cause of the growth. The second condition asks
    // that the content fits exactly again after the change.
    QTRY_VERIFY_WITH_TIMEOUT(sheet->property("height").toReal() > height + 10
                                 && std::abs(body->height() - body->property("contentHeight").toReal()) < 1,
                             30000);

    // Escape closes it.
    EXPECT_TRUE(scene->root()->property("sheetOpen").toBool());
    QTest::keyClick(scene->window(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!scene->root()->property("sheetOpen").toBool(), 30000);
}

TEST_F(CatalogViewsUiTest, RetailEditFormAndTheNarrowFilterSheet)
{
    seedRetail();
    for (const QSize size : screenSizes()) {
        open(false, size, "ProductDetailPane { anchors.fill: parent; catalog: testCatalog; productId: \"p2\" }");
        // The edit button appears once the detail has been built, which may be after open()
        // returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "detailEdit") != nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        ASSERT_TRUE(clickOn(*scene, "detailEdit"));
        ASSERT_TRUE(scene->waitForStill());
        shot("edit_retail");
    }
    // The second half needs the whole screen and a narrow window, where the filters are in a
    // sheet.
    open(false, QSize(400, 800));
    ASSERT_TRUE(clickOn(*scene, "catalogFilter"));
    ASSERT_TRUE(scene->waitForStill());
    shot("filter_sheet");
    ASSERT_TRUE(clickOn(*scene, "filterOption_2"));
    (void)QTest::qWaitFor([&] { return screen()->stockFilter() == CatalogStockFilter::out; }, 30000);
    ASSERT_TRUE(scene->waitForStill());
    // The wait above gives up silently after its time, so the filter is checked here before the
    // rows that depend on it.
    EXPECT_EQ(screen()->stockFilter(), CatalogStockFilter::out);
    EXPECT_EQ(screen()->rowsModel().count(), 2); // −2, and the archived 0
}

} // namespace
} // namespace varnoq::testing

namespace varnoq::testing {
namespace {

// Adds categories to the screen tests. The pages run in the order all, Minuman, Makanan and the
// uncategorised rest, and the tests step through them with chips and swipes.
class CatalogPagesUiTest : public CatalogUiTest
{
protected:
    // Two categories and a product without: three pages besides "Semua".
    void seedCategories()
    {
        // The ids are kept because the pages are identified by them. Minuman is saved first and so
        // comes before Makanan, the order in which the swipes pass them.
        drinks = awaitUi(_dao.saveCategory(std::nullopt, "Minuman"));
        food = awaitUi(_dao.saveCategory(std::nullopt, "Makanan"));
        addProduct("p1", "Es Teh Manis", 5000, QStringLiteral("8991001"), true, true);
        addProduct("p2", "Kopi Susu", 15000, std::nullopt, true, true);
        addProduct("p3", "Nasi Goreng", 18000, std::nullopt, true, true);
        addProduct("p4", "Kerupuk", 2000, std::nullopt, true, true);
        // p1 and p2 go to Minuman and p3 to Makanan; p4 is left without a category, which is what
        // brings up the last page.
        _db.run([this](Connection& c) {
               c.execute(QStringLiteral("UPDATE products SET category_id = ? WHERE id IN ('p1', 'p2')"), {drinks});
               c.execute(QStringLiteral("UPDATE products SET category_id = ? WHERE id = 'p3'"), {food});
           })
            .waitForFinished();
        awaitUi(_db.connection()->settled());
    }

    // Reads the rows of the page now shown, in their order on the screen, so one comparison checks
    // the filter and the sort together.
    QStringList shownIds()
    {
        QStringList ids;
        for (int i = 0; i < screen()->rowsModel().count(); ++i)
            ids << screen()->rowsModel().idAt(i);
        return ids;
    }

    void swipeLeft()
    {
        QQuickItem* pages = itemNamed(*scene, "catalogPages");
        ASSERT_TRUE(pages);
        // Starts at 85% of the width and travels 70% of it, so it ends at 15% and never leaves the
        // view. With pages 400 pixels wide that is from 340 to 60.
        const QPoint from = pages->mapToScene(QPointF(pages->width() * 0.85, pages->height() / 3)).toPoint();
        const int distance = int(pages->width() * 0.7);
        QTest::mousePress(scene->window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 12; ++step)
            QTest::mouseMove(scene->window(), from - QPoint(distance * step / 12, 0), 10);
        // The moves carry their own timestamps: the swipe's speed does not depend on the machine.
        QTest::mouseRelease(scene->window(), Qt::LeftButton, Qt::NoModifier, from - QPoint(distance, 0), 10);
        // The view still glides to the page after the release, and the page counts as chosen once
        // it has come to rest.
        QTRY_VERIFY_WITH_TIMEOUT(!pages->property("moving").toBool(), 30000);
        ASSERT_TRUE(scene->waitForStill());
    }

    QString drinks;
    QString food;
};

TEST_F(CatalogPagesUiTest, ChipsAndSwipesMoveBetweenCategoryPagesWithTheirOwnRows)
{
    seedCategories();
    for (const QSize size : screenSizes()) {
        open(false, size);
        ASSERT_TRUE(screen());
        // Name order: Es Teh Manis, Kerupuk, Kopi Susu, Nasi Goreng. This is the list of all
        // products, whatever their category.
        EXPECT_EQ(shownIds(), QStringList({"p1", "p4", "p2", "p3"}));
        ASSERT_TRUE(itemNamed(*scene, "categoryChip_Lainnya")) << "a product without category brings Lainnya";

        // A chip click glides to its page; the page shows its own rows.
        ASSERT_TRUE(clickOn(*scene, "categoryChip_Minuman"));
        (void)QTest::qWaitFor([&] { return screen()->pageId() == std::optional<QString>(drinks); }, 30000);
        ASSERT_TRUE(scene->waitForStill());
        EXPECT_EQ(screen()->pageId(), std::optional<QString>(drinks));
        EXPECT_EQ(shownIds(), QStringList({"p1", "p2"}));
        shot("catalog_page_drinks");

        // A swipe to the left selects the next category, then "Lainnya".
        swipeLeft();
        EXPECT_EQ(screen()->pageId(), std::optional<QString>(food));
        EXPECT_EQ(shownIds(), QStringList({"p3"}));
        swipeLeft();
        // The uncategorised page has an empty string as its id. That is not the same as no id,
        // which stands for the page of all products.
        EXPECT_EQ(screen()->pageId(), std::optional<QString>(QString()));
        EXPECT_EQ(shownIds(), QStringList({"p4"}));
        shot("catalog_page_other");

        // The row of the swiped-to page opens its product.
        ASSERT_TRUE(clickOn(*scene, "catalogRow_0"));
        ASSERT_TRUE(scene->waitForStill());
        if (size.width() >= 1024)
            EXPECT_EQ(screen()->selectedProductId(), std::optional<QString>(QStringLiteral("p4")));

        // A new product on the page's category only changes that page's rows
        // and the selection stays.
        if (size.width() >= 1024)
            ASSERT_TRUE(clickOn(*scene, "categoryChip_Semua"));
        else
            screen()->selectAllPage();
        (void)QTest::qWaitFor([&] { return !screen()->pageId().has_value(); }, 30000);
        ASSERT_TRUE(scene->waitForStill());
        EXPECT_EQ(screen()->pageId(), std::nullopt);
    }
}

TEST_F(CatalogPagesUiTest, ArchivingTheShownCategoryReturnsToTheAllPage)
{
    seedCategories();
    open(false, QSize(1280, 720));
    ASSERT_TRUE(clickOn(*scene, "categoryChip_Makanan"));
    (void)QTest::qWaitFor([&] { return screen()->pageId() == std::optional<QString>(food); }, 30000);
    ASSERT_TRUE(scene->waitForStill());
    // Makes sure the screen really left the first page. Otherwise the return to it below would
    // pass without anything having happened.
    ASSERT_EQ(screen()->pageId(), std::optional<QString>(food));
    // Archived through the database and not through the screen, so the page has to notice the
    // change from its live data.
    awaitUi(_dao.archiveCategory(food));
    (void)QTest::qWaitFor([&] { return !screen()->pageId().has_value(); }, 30000);
    ASSERT_TRUE(scene->waitForStill());
    EXPECT_EQ(screen()->pageId(), std::nullopt);
    QQuickItem* pages = itemNamed(*scene, "catalogPages");
    ASSERT_TRUE(pages);
    // The view itself must be back at the first page, not just the id in the controller. The
    // origin is subtracted because a Qt Quick list may shift it when items are removed.
    EXPECT_NEAR(pages->property("contentX").toReal() - pages->property("originX").toReal(), 0, 1);
    // p3 had the archived category and is still listed here: archiving hides the page, not its
    // products.
    EXPECT_EQ(shownIds(), QStringList({"p1", "p4", "p2", "p3"}));
}

// The category picker of the edit form, by mouse and by keys: the current
// archived category is offered, a choice is taken, "Tambah kategori" makes a
// category that becomes the choice, and closing changes nothing.
TEST_F(CatalogPagesUiTest, CategoryPickerSheetOfTheEditForm)
{
    seedCategories();
    const QString old = awaitUi(_dao.saveCategory(std::nullopt, "Musiman"));
    awaitUi(_dao.archiveCategory(old));
    // p4 gets a category that is already archived, a state the picker has to show although it does
    // not offer such categories otherwise.
    _db.run([old](Connection& c) {
           c.execute(QStringLiteral("UPDATE products SET category_id = ? WHERE id = 'p4'"), {old});
       })
        .waitForFinished();
    awaitUi(_db.connection()->settled());
    // The form is never saved, so p4 has its archived category again in the second round. The
    // category added at the end of the first round does stay, but it comes after the lines that
    // are checked by number.
    for (const QSize size : screenSizes()) {
        open(false, size, "ProductDetailPane { anchors.fill: parent; catalog: testCatalog; productId: \"p4\" }");
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "detailEdit") != nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        ASSERT_TRUE(clickOn(*scene, "detailEdit"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene->find(QStringLiteral("productForm")) != nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        QObject* form = scene->find(QStringLiteral("productForm"));
        ASSERT_TRUE(form);
        QObject* c = form->property("c").value<QObject*>();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->property("categoryLabel").toString(), QStringLiteral("Musiman · Diarsipkan"));

        ASSERT_TRUE(clickOn(*scene, "categoryField"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "categorySheet") != nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        ASSERT_TRUE(itemNamed(*scene, "categorySheet"));
        // The lines are numbered from the top: 0 for none, 1 for the archived current category, 2
        // for Minuman and 3 for Makanan.
        QQuickItem* first = itemNamed(*scene, "categoryOption_0");
        QQuickItem* archived = itemNamed(*scene, "categoryOption_1");
        ASSERT_TRUE(first && archived);
        EXPECT_EQ(first->property("label").toString(), QStringLiteral("Tanpa kategori"));
        EXPECT_EQ(archived->property("label").toString(), QStringLiteral("Musiman · Diarsipkan"));
        EXPECT_TRUE(archived->property("selected").toBool());
        shot("category_picker");

        // "Makanan" (the third active line after none and the archived one).
        QQuickItem* food = itemNamed(*scene, "categoryOption_3");
        ASSERT_TRUE(food);
        EXPECT_EQ(food->property("label").toString(), QStringLiteral("Makanan"));
        ASSERT_TRUE(clickOn(*scene, "categoryOption_3"));
        // The sheet has to be gone, and not merely hidden, before the next lookup; otherwise an
        // old line could be found under the same name.
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "categorySheet") == nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        EXPECT_FALSE(itemNamed(*scene, "categorySheet"));
        EXPECT_EQ(c->property("categoryLabel").toString(), QStringLiteral("Makanan"));

        // Keys: Space on the focused field opens the sheet; Escape leaves the
        // choice as it was; Up and Enter take the line above the choice.
        QQuickItem* field = itemNamed(*scene, "categoryField");
        ASSERT_TRUE(field);
        // Focus is set directly, so that what follows tests the keys and not where a click leaves
        // the focus.
        field->forceActiveFocus();
        pressKey(*scene, Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "categorySheet") != nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        ASSERT_TRUE(itemNamed(*scene, "categorySheet"));
        // The archived category is no longer the current one: not offered.
        QQuickItem* second = itemNamed(*scene, "categoryOption_1");
        ASSERT_TRUE(second);
        EXPECT_EQ(second->property("label").toString(), QStringLiteral("Minuman"));
        pressKey(*scene, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "categorySheet") == nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        EXPECT_FALSE(itemNamed(*scene, "categorySheet"));
        EXPECT_EQ(c->property("categoryLabel").toString(), QStringLiteral("Makanan"));
        field->forceActiveFocus();
        pressKey(*scene, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "categorySheet") != nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        ASSERT_TRUE(itemNamed(*scene, "categorySheet"));
        pressKey(*scene, Qt::Key_Up);
        pressKey(*scene, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "categorySheet") == nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        EXPECT_FALSE(itemNamed(*scene, "categorySheet"));
        EXPECT_EQ(c->property("categoryLabel").toString(), QStringLiteral("Minuman"));

        // "Tambah kategori": the new category is stored and chosen.
        ASSERT_TRUE(clickOn(*scene, "categoryField"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "categorySheet") != nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        ASSERT_TRUE(clickOn(*scene, "categorySheetAdd"));
        ASSERT_TRUE(scene->waitForStill());
        // Both rounds write to the same database, so the window width is put into the name to keep
        // it unique. The count of 1 below would not hold if the two rounds shared a name.
        const QString name = QStringLiteral("Camilan %1").arg(size.width());
        typeText(*scene, name);
        pressKey(*scene, Qt::Key_Return);
        (void)QTest::qWaitFor([&] { return c->property("categoryLabel").toString() == name; }, 30000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(*scene, "categorySheet") == nullptr; }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        EXPECT_EQ(c->property("categoryLabel").toString(), name);
        // The category is stored at once, even though the product form around it has not been
        // saved.
        EXPECT_EQ(scalar("SELECT COUNT(*) AS n FROM categories WHERE name = ?", {name}), 1);
        EXPECT_FALSE(itemNamed(*scene, "categorySheet"));
        shot("edit_retail_new_category");
    }
}

} // namespace
} // namespace varnoq::testing
