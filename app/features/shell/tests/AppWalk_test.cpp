// The newcomer's walk through the whole application in the demo store, by
// mouse and keys through the real QML: a product made with the wizard and
// saved, goods received, the catalogue's and the checkout's sheets opened and
// closed, a past sale's receipt. Run under the sanitizers, the repeated road
// finds surfaces that a layout still reads after they are gone.
#include "ShellFixture.h"

#include "data/db/SystemDao.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::shelltest;

namespace {

bool shown(AppUnderTest& app, const QString& name)
{
    return waitUntil([&] { return app.find(name) != nullptr; }, 30000);
}

bool gone(AppUnderTest& app, const QString& name)
{
    return waitUntil([&] { return app.find(name) == nullptr; }, 30000);
}

// The keys go into the input of that name: the focus has landed in it.
bool focusedIn(AppUnderTest& app, const QString& name)
{
    return waitUntil(
        [&] {
            QQuickItem* item = app.find(name);
            QQuickItem* focused = app.view->activeFocusItem();
            return item && focused && (focused == item || item->isAncestorOf(focused));
        },
        30000);
}

// The shown item of that name whose centre lies inside the window (a sheet
// may still be rising into view; pages of other categories lie beside it).
QQuickItem* reachableItem(QQuickItem* item, const QString& name, const QRectF& window)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name
        && window.contains(item->mapToScene(QPointF(item->width() / 2, item->height() / 2))))
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = reachableItem(child, name, window))
            return found;
    }
    return nullptr;
}

QQuickItem* reachable(AppUnderTest& app, const QString& name)
{
    return reachableItem(app.view->contentItem(), name, QRectF(QPointF(0, 0), app.view->size()));
}

void clickOn(AppUnderTest& app, const QString& name)
{
    ASSERT_TRUE(waitUntil([&] { return reachable(app, name) != nullptr; }, 30000)) << name.toStdString();
    app.click(reachable(app, name));
}

void type(AppUnderTest& app, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(app.view.get(), c.toLatin1());
}

void press(AppUnderTest& app, Qt::Key key)
{
    QTest::keyClick(app.view.get(), key);
}

} // namespace

TEST(AppWalkTest, APastSaleShowsItsReceiptPromptly)
{
    for (const QSize size : {QSize(1280, 720), QSize(400, 800)}) {
        AppUnderTest app(size);
        app.start();
        enterDemo(app);
        clickOn(app, size.width() >= 1024 ? QStringLiteral("railRow2") : QStringLiteral("navSlot2"));
        clickOn(app, QStringLiteral("historySale0"));
        clickOn(app, QStringLiteral("saleReceiptButton"));
        // The receipt is on its paper, and the printer set-up is offered.
        EXPECT_TRUE(shown(app, QStringLiteral("receiptPaper"))) << size.width();
        EXPECT_TRUE(shown(app, QStringLiteral("receiptSetupPrinter"))) << size.width();
        app.screenshot(QStringLiteral("walk-receipt"));
        // With a printer chosen, "Cetak struk" can be pressed.
        awaitFuture(app.container().read(systemDaoProvider)
                        .writeMeta(QString::fromLatin1(SystemDao::keyPrinterAddress), QStringLiteral("Kasir_POS58")));
        ASSERT_TRUE(shown(app, QStringLiteral("receiptPrint"))) << size.width();
        EXPECT_TRUE(waitUntil([&] { return app.find(QStringLiteral("receiptPrint"))->isEnabled(); }, 30000));
    }
}

namespace {

// One round of the walk on the catalogue of a wide window: a product made
// with the wizard and saved with the mouse (its detail takes the side pane),
// then at once "Barang datang" opened and left, the category manager shown.
void wizardRound(AppUnderTest& app, int round)
{
    clickOn(app, QStringLiteral("railRow1"));
    clickOn(app, QStringLiteral("catalogFab"));
    ASSERT_TRUE(shown(app, QStringLiteral("productWizard")));
    ASSERT_TRUE(focusedIn(app, QStringLiteral("wizardName")));
    type(app, QStringLiteral("Kopi %1").arg(round));
    press(app, Qt::Key_Tab);
    type(app, QStringLiteral("15000"));
    press(app, Qt::Key_Return);
    type(app, QStringLiteral("9000"));
    press(app, Qt::Key_Return);
    ASSERT_TRUE(shown(app, QStringLiteral("wizardStock")));
    ASSERT_TRUE(focusedIn(app, QStringLiteral("wizardStock")));
    type(app, QStringLiteral("12"));
    clickOn(app, QStringLiteral("wizardBarcode"));
    type(app, QStringLiteral("8990%1").arg(round, 6, 10, QLatin1Char('0')));
    press(app, Qt::Key_Return);
    // The review step, laid out.
    ASSERT_TRUE(gone(app, QStringLiteral("wizardBarcode")));
    ASSERT_TRUE(app.waitForStill());
    clickOn(app, QStringLiteral("wizardPrimary")); // "Simpan produk"
    ASSERT_TRUE(gone(app, QStringLiteral("productWizard")));
    clickOn(app, QStringLiteral("catalogIncoming")); // "Barang datang"
    clickOn(app, QStringLiteral("stockBack"));
    ASSERT_TRUE(gone(app, QStringLiteral("stockBack")));
    clickOn(app, QStringLiteral("catalogCategories"));
    clickOn(app, QStringLiteral("categoriesBack"));
    ASSERT_TRUE(gone(app, QStringLiteral("categoryManager")));
}

} // namespace

// The wizard's details and review steps, back and forth with a typed
// barcode each time: every key changes the review's rows while the steps'
// layouts are laid out again.
TEST(AppWalkTest, TheWizardsReviewStepBackAndForth)
{
    AppUnderTest app;
    app.start();
    enterDemo(app);
    clickOn(app, QStringLiteral("railRow1"));
    clickOn(app, QStringLiteral("catalogFab"));
    ASSERT_TRUE(shown(app, QStringLiteral("productWizard")));
    ASSERT_TRUE(focusedIn(app, QStringLiteral("wizardName")));
    type(app, QStringLiteral("Kopi"));
    press(app, Qt::Key_Tab);
    type(app, QStringLiteral("15000"));
    press(app, Qt::Key_Return);
    press(app, Qt::Key_Return);
    ASSERT_TRUE(shown(app, QStringLiteral("wizardStock")));
    const int rounds = qEnvironmentVariableIntValue("VARNOQ_WALK_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("VARNOQ_WALK_ROUNDS") : 120;
    for (int round = 0; round < rounds; ++round) {
        clickOn(app, QStringLiteral("wizardBarcode"));
        type(app, QString::number(round % 10));
        press(app, Qt::Key_Return);
        ASSERT_TRUE(gone(app, QStringLiteral("wizardBarcode")));
        clickOn(app, QStringLiteral("wizardBackButton"));
        ASSERT_TRUE(shown(app, QStringLiteral("wizardBarcode")));
    }
}

// The sheets of the narrow window, each opened and closed by its close
// button: the catalogue's actions and filter, the checkout's custom item.
void sheetsRound(AppUnderTest& app)
{
    clickOn(app, QStringLiteral("navSlot1"));
    for (const char* button : {"catalogActions", "catalogFilter"}) {
        clickOn(app, QString::fromLatin1(button));
        clickOn(app, QStringLiteral("paneHeaderClose"));
        ASSERT_TRUE(gone(app, QStringLiteral("sheetBody")));
    }
    clickOn(app, QStringLiteral("navSlot0"));
    clickOn(app, QStringLiteral("customItem"));
    clickOn(app, QStringLiteral("paneHeaderClose"));
    ASSERT_TRUE(gone(app, QStringLiteral("sheetBody")));
}

TEST(AppWalkTest, TheWizardSaveAndTheCataloguesPagesOverAndOver)
{
    AppUnderTest app;
    app.start();
    enterDemo(app);
    // More rounds by hand: VARNOQ_WALK_ROUNDS=40.
    const int rounds = qEnvironmentVariableIntValue("VARNOQ_WALK_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("VARNOQ_WALK_ROUNDS") : 3;
    for (int round = 0; round < rounds; ++round) {
        app.resize(QSize(1280, 720));
        wizardRound(app, round);
        if (::testing::Test::HasFatalFailure())
            return;
        app.resize(QSize(400, 800));
        sheetsRound(app);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}
