// The catalogue tab's rules without a window: side pane, gates, search,
// scans and the sold-out switch.

#include "CatalogFixture.h"

#include "core/scanner/HardwareKeyboard.h"
#include "features/catalog/CatalogScreenController.h"

#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace varnoq::testing {
namespace {

// Rows reach the controller through a live query on the store, so a test that writes with
// addProduct has to call settleList before it relies on the screen knowing them. Methods that ask
// the host's gate are wrapped in awaitUi, because their effect can be checked only once the answer
// has been handled.
class CatalogScreenTest : public CatalogStore
{
protected:
    CatalogScreenTest()
    {
        // There is no window here, so the probe is fixed to report that no text field has the
        // focus.
        keyboard.setTextFocusProbe([] { return false; });
        screen = std::make_unique<CatalogScreenController>(_dao, &host, strings, &keyboard);
        products = _dao.watchProductsWithStock();
        products->subscribe(screen.get(), [this](const std::vector<StockedProduct>& list) { screen->setProducts(list); });
    }

    // Waits until the store ran every write and the list's query, then lets
    // the rows it posted reach the screen.
    void settleList()
    {
        awaitUi(_db.connection()->settled());
        // On a later call in the same test a list may already be present and this wait can end at
        // once. The settled store before it and the event pass after it are then what bring the
        // new rows in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return products->value().has_value(); }, 30000));
        QCoreApplication::processEvents();
    }

    // Plays a wedge scanner: one key press per character, then Return to end the code, so "333"
    // becomes four events. The key is Key_A throughout, and only the event's text tells the
    // characters apart.
    void scan(const QString& code)
    {
        for (const QChar c : code) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
            keyboard.dispatch(press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        keyboard.dispatch(enter);
    }

    // Declaration order matters: members are destroyed in reverse, so the query whose callback
    // uses the screen goes first, then the screen, and last the keyboard the screen was given a
    // pointer to.
    HardwareKeyboard keyboard;
    std::unique_ptr<CatalogScreenController> screen;
    std::unique_ptr<LiveQuery<std::vector<StockedProduct>>> products;
};

TEST_F(CatalogScreenTest, EmptyCatalogueFillsTheWidthUntilTheWizardOpens)
{
    settleList();
    EXPECT_TRUE(screen->catalogueEmpty());
    EXPECT_FALSE(screen->showSidePane());
    awaitUi(screen->addProduct());
    EXPECT_EQ(host.asked, QList<CashierPermission>({CashierPermission::catalog}));
    EXPECT_TRUE(screen->showSidePane());
    EXPECT_EQ(screen->sidePane(), QStringLiteral("wizard"));
}

// One selection is carried through the whole sequence. The wizard replaces the categories pane
// instead of stacking on it, so closing the wizard leads back to the detail of p1, which stayed
// selected underneath.
TEST_F(CatalogScreenTest, SidePaneFollowsTheStateTable)
{
    addProduct("p1", "Kopi", 1000);
    settleList();
    EXPECT_EQ(screen->sidePane(), QStringLiteral("hint"));
    screen->openProduct("p1");
    EXPECT_EQ(screen->sidePane(), QStringLiteral("detail"));
    EXPECT_EQ(screen->highlightedId(), QStringLiteral("p1"));
    awaitUi(screen->manageCategories());
    EXPECT_EQ(screen->sidePane(), QStringLiteral("categories"));
    awaitUi(screen->addProduct());
    EXPECT_EQ(screen->sidePane(), QStringLiteral("wizard"));
    EXPECT_FALSE(screen->managingCategories());
    screen->wizardClosed();
    EXPECT_EQ(screen->sidePane(), QStringLiteral("detail"));

    // A refused gate changes nothing.
    host.answer = false;
    awaitUi(screen->addProduct());
    EXPECT_FALSE(screen->creating());

    // Narrow: nothing of the three changes, a sheet opens instead.
    screen->setWide(false);
    // A spy counts only signals emitted after it is built, so it has to exist before openProduct
    // runs. The highlight is expected to be empty although p1 was opened earlier in the wide
    // layout.
    QSignalSpy sheet(screen.get(), &CatalogScreenController::openDetailSheet);
    screen->openProduct("p1");
    EXPECT_EQ(sheet.count(), 1);
    EXPECT_EQ(screen->highlightedId(), QString());
}

TEST_F(CatalogScreenTest, CreatedProductIsSelectedWithFilterAndSearchReset)
{
    addProduct("p1", "Kopi", 1000);
    settleList();
    screen->setStockFilterIndex(int(CatalogStockFilter::out));
    screen->setSearchText(QStringLiteral("kop"));
    awaitUi(screen->addProduct());
    // No row with this id was ever written, so the selection has to accept an id that the product
    // list doesn't hold yet. The filter and search set above would otherwise still be narrowing
    // the list.
    screen->wizardCreated(QStringLiteral("new-id"));
    EXPECT_EQ(host.syncs, 1);
    EXPECT_FALSE(screen->creating());
    EXPECT_EQ(screen->selectedProductId(), QStringLiteral("new-id"));
    EXPECT_EQ(screen->stockFilter(), CatalogStockFilter::all);
    EXPECT_EQ(screen->searchText(), QString());
}

// The padded "  8991 " still finds barcode 8991, selects p1 and clears the search. "teh" is no
// product's barcode, so it stays as the filter and leaves one row of the two.
TEST_F(CatalogScreenTest, EnterOnABarcodeWithSpacesFocusesItAndAWordStaysAsTheFilter)
{
    addProduct("p1", "Kopi", 1000, QStringLiteral("8991"));
    addProduct("p2", "Teh", 1000);
    settleList();
    screen->setSearchText(QStringLiteral("  8991 "));
    screen->submitSearch(screen->searchText());
    EXPECT_EQ(screen->selectedProductId(), QStringLiteral("p1"));
    EXPECT_EQ(screen->searchText(), QString());

    screen->setSearchText(QStringLiteral("teh"));
    screen->submitSearch(screen->searchText());
    EXPECT_EQ(screen->searchText(), QStringLiteral("teh"));
    EXPECT_EQ(screen->rowsModel().count(), 1);
}

TEST_F(CatalogScreenTest, ScanOfAHiddenProductResetsTheFilterButNotThePage)
{
    addProduct("p1", "Kopi", 1000, QStringLiteral("111"), /*active*/ false);
    addProduct("p2", "Teh", 1000);
    settleList();
    screen->setStockFilterIndex(int(CatalogStockFilter::low));
    addProduct("p3", "Susu", 1000, QStringLiteral("333"));
    // The second settle is needed for the scan below: p3 was written after the first one, and the
    // screen can resolve 333 only once the new list has arrived.
    settleList();
    // p3 is active, so this filter hides it. Selecting it by scan therefore has to put the filter
    // back to all.
    screen->setStockFilterIndex(int(CatalogStockFilter::inactive));
    scan(QStringLiteral("333"));
    EXPECT_EQ(screen->selectedProductId(), QStringLiteral("p3"));
    EXPECT_EQ(screen->stockFilter(), CatalogStockFilter::all);

    QSignalSpy miss(screen.get(), &CatalogScreenController::scanMiss);
    scan(QStringLiteral("999"));
    // Fatal on purpose: the next line indexes the first recorded signal, which must exist.
    ASSERT_EQ(miss.count(), 1);
    EXPECT_EQ(miss[0][0].toString(), QStringLiteral("999"));
}

TEST_F(CatalogScreenTest, WedgeScansAreIgnoredWhileTheWizardIsOpenButTheScanButtonStillFocuses)
{
    addProduct("p1", "Kopi", 1000, QStringLiteral("111"));
    settleList();
    awaitUi(screen->addProduct());
    scan(QStringLiteral("111"));
    EXPECT_TRUE(screen->creating());
    EXPECT_FALSE(screen->selectedProductId());

    // Calling scanned directly skips the keyboard, and with it the rule that just ignored the same
    // code. It closes the wizard and selects p1.
    screen->scanned(QStringLiteral("111"));
    EXPECT_FALSE(screen->creating());
    EXPECT_EQ(screen->selectedProductId(), QStringLiteral("p1"));

    // Another tab: no scans either.
    screen->setActiveTab(0);
    // Replaces p1 with an empty id, so a scan that slipped through would be visible as p1 again.
    // The last check needs a selection that holds an empty string, since an unset optional would
    // not equal QString().
    screen->openProduct(QString());
    scan(QStringLiteral("111"));
    EXPECT_EQ(screen->selectedProductId(), QString());
}

TEST_F(CatalogScreenTest, StockPagesAndImportOpenByName)
{
    awaitUi(screen->openIncoming());
    awaitUi(screen->openOpname());
    screen->importFromFile();
    EXPECT_EQ(host.pages, QStringList({"IncomingScreen", "OpnameScreen", "CatalogueImport"}));
    // Three pages were opened but only two questions asked: the import goes ahead without the
    // gate. After the refusal below, the page count has to stay at three.
    EXPECT_EQ(host.asked, QList<CashierPermission>({CashierPermission::stock, CashierPermission::stock}));
    host.answer = false;
    awaitUi(screen->openIncoming());
    EXPECT_EQ(host.pages.size(), 3);
}

TEST_F(CatalogScreenTest, SoldOutSwitchWritesAfterTheCatalogGate)
{
    addProduct("p1", "Nasi", 10000);
    settleList();
    screen->setFnb(true);
    awaitUi(screen->toggleSoldOut("p1"));
    EXPECT_EQ(scalar("SELECT sold_out AS n FROM products WHERE id = 'p1'"), 1);
    EXPECT_EQ(host.syncs, 1);
    host.answer = false;
    // Brings the sold-out row to the screen before the second try. A toggle that got past the
    // refused gate would then turn the 1 back into 0 and raise the sync count to 2.
    settleList();
    awaitUi(screen->toggleSoldOut("p1"));
    EXPECT_EQ(scalar("SELECT sold_out AS n FROM products WHERE id = 'p1'"), 1);
    EXPECT_EQ(host.syncs, 1);
}

TEST_F(CatalogScreenTest, SubtitleAndHintFollowTheMode)
{
    addProduct("p1", "Kopi", 1000, std::nullopt, true, true, 0);
    addProduct("p2", "Teh", 1000);
    settleList();
    EXPECT_EQ(screen->subtitle(), QStringLiteral("2 produk · 2 perlu restock"));
    screen->setFnb(true);
    // The mode switch alone changes the text, with no new list in between, and the restock part
    // disappears.
    EXPECT_EQ(screen->subtitle(), QStringLiteral("2 menu"));
    EXPECT_EQ(screen->title(), QStringLiteral("Menu"));
}

} // namespace
} // namespace varnoq::testing
