// The newcomer's walk through the whole application in the demo store, by
// mouse and keys through the real QML: a product made with the wizard and
// saved, goods received, the catalogue's and the checkout's sheets opened and
// closed, a past sale's receipt. Run under the sanitizers, the repeated road
// finds surfaces that a layout still reads after they are gone.
#include "ShellFixture.h"

#include "QmlWarnings.h"
#include "data/db/SystemDao.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QThread>

#include <algorithm>
#include <functional>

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

namespace {

// The headers' text lines of every frame drawn: a page or pane header's
// eyebrow, title and subtitle each stand below the one before, never over it.
class HeaderLines : public QObject {
public:
    explicit HeaderLines(QQuickWindow* window)
        : _window(window)
    {
        connect(window, &QQuickWindow::afterRendering, this, &HeaderLines::check, Qt::DirectConnection);
    }

    QStringList faults() const { return _faults; }
    int frames() const { return _frames; }

private:
    void check()
    {
        // The software renderer draws on the thread that owns the items.
        if (QThread::currentThread() != thread())
            return;
        ++_frames;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            if (item->objectName() == QLatin1String("headerTitle") || item->objectName() == QLatin1String("paneTitle"))
                checkColumn(item->parentItem());
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(_window->contentItem());
    }

    void checkColumn(QQuickItem* column)
    {
        QList<QQuickItem*> lines;
        for (QQuickItem* child : column->childItems()) {
            if (child->isVisible() && child->height() > 0)
                lines << child;
        }
        std::sort(lines.begin(), lines.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        // A line given less height than its text draws its text over the next.
        for (QQuickItem* line : lines) {
            if (line->height() + 0.5 < line->implicitHeight() && _faults.size() < 20) {
                _faults << QStringLiteral("frame %1, window %2x%3: \"%4\" squeezed to %5 of %6")
                               .arg(_frames).arg(_window->width()).arg(_window->height())
                               .arg(textOf(line)).arg(line->height()).arg(line->implicitHeight());
            }
        }
        for (int i = 1; i < lines.size(); ++i) {
            const QRectF above(lines[i - 1]->mapToScene(QPointF(0, 0)), lines[i - 1]->size());
            const QRectF below(lines[i]->mapToScene(QPointF(0, 0)), lines[i]->size());
            if (above.bottom() > below.top() + 0.5 && _faults.size() < 20) {
                _faults << QStringLiteral("frame %1, window %2x%3: \"%4\" (%5-%6) over \"%7\" (%8-%9)")
                               .arg(_frames).arg(_window->width()).arg(_window->height())
                               .arg(textOf(lines[i - 1])).arg(above.top()).arg(above.bottom())
                               .arg(textOf(lines[i])).arg(below.top()).arg(below.bottom());
            }
        }
    }

    static QString textOf(QQuickItem* item)
    {
        if (item->property("text").isValid())
            return item->property("text").toString();
        for (QQuickItem* child : item->childItems()) {
            if (child->property("text").isValid())
                return child->property("text").toString();
        }
        return item->objectName();
    }

    QQuickWindow* _window;
    QStringList _faults;
    int _frames = 0;
};

// A shown item outside its list's view (or under the window's bottom bar)
// scrolled into it, as a person would swipe the list or row.
void bringIntoView(AppUnderTest& app, const QString& name)
{
    QQuickItem* target = reachable(app, name) ? reachable(app, name) : app.find(name);
    if (!target)
        return;
    for (QQuickItem* up = target->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable"))
            continue;
        QQuickItem* content = up->property("contentItem").value<QQuickItem*>();
        const QPointF at = target->mapToItem(content, QPointF(0, 0));
        const qreal maxX = std::max(0.0, up->property("contentWidth").toReal() - up->width());
        const qreal maxY = std::max(0.0, up->property("contentHeight").toReal() - up->height());
        if (at.x() + target->width() > up->property("contentX").toReal() + up->width() || at.x() < up->property("contentX").toReal())
            up->setProperty("contentX", std::clamp(at.x() - 16, 0.0, maxX));
        if (at.y() + target->height() > up->property("contentY").toReal() + up->height() || at.y() < up->property("contentY").toReal())
            up->setProperty("contentY", std::clamp(at.y() - 80, 0.0, maxY));
        return;
    }
}

// The item rests: its place in the window and its opacity have stayed the
// same for a quarter of a second of events and frames (a sheet has risen, a
// page has slid in; an animation moves it on every frame).
bool atRest(AppUnderTest& app, const QString& name)
{
    QRectF last;
    QElapsedTimer still;
    const bool rests = waitUntil([&] {
        QQuickItem* item = reachable(app, name);
        if (!item)
            return false;
        const QRectF now(item->mapToScene(QPointF(0, 0)), item->size());
        if (now != last || item->opacity() < 1.0 || !still.isValid())
            still.start();
        last = now;
        return still.elapsed() >= 250;
    }, 30000);
    if (!rests)
        app.screenshot(QStringLiteral("walk-not-found-%1").arg(name));
    return rests;
}

bool pageOpen(AppUnderTest& app)
{
    return reachable(app, QStringLiteral("settingsOwnPage")) != nullptr;
}

// One stop of the walk: a click on `button` opens a sheet, pane, dialog or
// page (`opened`, when named, is inside it); its screenshot is taken once it
// rests, then Escape closes it and the walk stands where it was.
void visit(AppUnderTest& app, const QString& button, const QString& shot, const QString& opened = {})
{
    SCOPED_TRACE(button.toStdString());
    const int surfaces = varnoq::testing::openSurfacesIn(app.view.get());
    bringIntoView(app, button);
    ASSERT_TRUE(atRest(app, button));
    clickOn(app, button);
    ASSERT_TRUE(waitUntil([&] {
        if (!opened.isEmpty())
            return reachable(app, opened) != nullptr;
        return varnoq::testing::openSurfacesIn(app.view.get()) > surfaces || pageOpen(app);
    }, 30000));
    if (!opened.isEmpty()) {
        ASSERT_TRUE(atRest(app, opened));
    }
    app.screenshot(shot);
    press(app, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] {
        return varnoq::testing::openSurfacesIn(app.view.get()) == surfaces && !pageOpen(app)
            && (opened.isEmpty() || reachable(app, opened) == nullptr);
    }, 30000));
}

// The topmost shown item whose name starts with `prefix` and whose centre
// lies in the window (lists keep rows made ahead below their edge).
void namedIn(QQuickItem* item, const QString& prefix, const QRectF& window, QQuickItem*& top)
{
    if (!item || !item->isVisible())
        return;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (item->objectName().startsWith(prefix) && window.contains(centre)
        && (!top || centre.y() < top->mapToScene(QPointF(0, top->height() / 2)).y()))
        top = item;
    for (QQuickItem* child : item->childItems())
        namedIn(child, prefix, window, top);
}

QString firstName(AppUnderTest& app, const QString& prefix)
{
    QQuickItem* top = nullptr;
    waitUntil([&] {
        namedIn(app.view->contentItem(), prefix, QRectF(QPointF(0, 0), app.view->size()), top);
        return top != nullptr;
    }, 30000);
    return top ? top->objectName() : QString();
}

// A click on the item once it rests (a panel rising from below the window's
// edge is not clicked on its way up).
void clickRested(AppUnderTest& app, const QString& name)
{
    bringIntoView(app, name);
    ASSERT_TRUE(atRest(app, name)) << name.toStdString();
    clickOn(app, name);
}

void openTab(AppUnderTest& app, int tab)
{
    clickRested(app, QStringLiteral("%1%2").arg(app.view->width() >= 1024 ? "railRow" : "navSlot").arg(tab));
}

void walkCheckout(AppUnderTest& app)
{
    openTab(app, 0);
    ASSERT_TRUE(atRest(app, QStringLiteral("checkoutHeader")));
    app.screenshot(QStringLiteral("walk-checkout"));
    visit(app, QStringLiteral("customItem"), QStringLiteral("walk-checkout-custom-item"), QStringLiteral("customName"));
    const QString product = firstName(app, QStringLiteral("product_"));
    ASSERT_FALSE(product.isEmpty());
    clickRested(app, product);
    if (app.view->width() < 600) {
        clickRested(app, QStringLiteral("cartPanelHeader"));
        const bool rests = atRest(app, QStringLiteral("payButton"));
        app.screenshot(QStringLiteral("walk-checkout-cart"));
        ASSERT_TRUE(rests);
    }
    clickRested(app, QStringLiteral("payButton"));
    ASSERT_TRUE(atRest(app, QStringLiteral("keypad")));
    app.screenshot(QStringLiteral("walk-checkout-payment"));
    visit(app, QStringLiteral("discountButton"), QStringLiteral("walk-checkout-discount"), QStringLiteral("discountField"));
    clickRested(app, QStringLiteral("cancelPayment"));
    ASSERT_TRUE(gone(app, QStringLiteral("keypad")));
    if (app.view->width() < 600 && reachable(app, QStringLiteral("cartPanelHeader")) && reachable(app, QStringLiteral("payButton")))
        clickRested(app, QStringLiteral("cartPanelHeader"));
}

void walkCatalogue(AppUnderTest& app)
{
    openTab(app, 1);
    ASSERT_TRUE(atRest(app, QStringLiteral("catalogRow_0")));
    app.screenshot(QStringLiteral("walk-catalogue"));
    const bool wide = app.view->width() >= 1024;
    if (wide) {
        clickRested(app, QStringLiteral("catalogIncoming"));
        ASSERT_TRUE(atRest(app, QStringLiteral("stockBack")));
        app.screenshot(QStringLiteral("walk-catalogue-incoming"));
        clickRested(app, QStringLiteral("stockBack"));
        ASSERT_TRUE(gone(app, QStringLiteral("stockBack")));
        clickRested(app, QStringLiteral("catalogCategories"));
        ASSERT_TRUE(atRest(app, QStringLiteral("categoriesBack")));
        app.screenshot(QStringLiteral("walk-catalogue-categories"));
        clickRested(app, QStringLiteral("categoriesBack"));
        ASSERT_TRUE(gone(app, QStringLiteral("categoryManager")));
    } else {
        visit(app, QStringLiteral("catalogActions"), QStringLiteral("walk-catalogue-actions"), QStringLiteral("sheetBody"));
        visit(app, QStringLiteral("catalogFilter"), QStringLiteral("walk-catalogue-filter"), QStringLiteral("sheetBody"));
    }
    visit(app, QStringLiteral("catalogFab"), QStringLiteral("walk-catalogue-wizard"), QStringLiteral("wizardName"));
    clickRested(app, QStringLiteral("catalogRow_0"));
    ASSERT_TRUE(atRest(app, QStringLiteral("productDetail")));
    app.screenshot(QStringLiteral("walk-catalogue-product"));
    if (!wide) {
        press(app, Qt::Key_Escape);
        ASSERT_TRUE(gone(app, QStringLiteral("productDetail")));
    }
}

void walkHistory(AppUnderTest& app)
{
    openTab(app, 2);
    ASSERT_TRUE(atRest(app, QStringLiteral("historySale0")));
    app.screenshot(QStringLiteral("walk-history"));
    visit(app, QStringLiteral("historyDayButton"), QStringLiteral("walk-history-days"), QStringLiteral("historyDayRow0"));
    clickRested(app, QStringLiteral("historySale0"));
    ASSERT_TRUE(atRest(app, QStringLiteral("saleReceiptButton")));
    app.screenshot(QStringLiteral("walk-history-sale"));
    clickRested(app, QStringLiteral("saleReceiptButton"));
    ASSERT_TRUE(atRest(app, QStringLiteral("receiptPaper")));
    app.screenshot(QStringLiteral("walk-history-receipt"));
    clickRested(app, QStringLiteral("receiptBack"));
    ASSERT_TRUE(gone(app, QStringLiteral("receiptPaper")));
    if (app.view->width() < 1024) {
        // The sale's sheet covers the bottom bar: Escape puts it away.
        ASSERT_TRUE(atRest(app, QStringLiteral("saleReceiptButton")));
        press(app, Qt::Key_Escape);
        ASSERT_TRUE(gone(app, QStringLiteral("saleReceiptButton")));
    }
}

void walkSummary(AppUnderTest& app)
{
    openTab(app, 3);
    ASSERT_TRUE(atRest(app, QStringLiteral("rangeChip0")));
    app.screenshot(QStringLiteral("walk-summary"));
    visit(app, QStringLiteral("monthChip"), QStringLiteral("walk-summary-months"), QStringLiteral("monthCell1"));
    clickRested(app, QStringLiteral("rangeChip1"));
    app.screenshot(QStringLiteral("walk-summary-range"));
}

void walkSettings(AppUnderTest& app)
{
    openTab(app, 4);
    ASSERT_TRUE(atRest(app, QStringLiteral("rowAppearance")));
    app.screenshot(QStringLiteral("walk-settings"));
    // Every row the demo store shows, each opened by a click and closed by Escape.
    for (const char* row : {"rowAppearance", "rowStaff", "rowCashierAccess", "rowTax", "rowLowStock", "rowImport",
                            "rowPrinter", "rowReceipt"}) {
        const QString name = QString::fromLatin1(row);
        if (!app.find(name))
            continue;
        visit(app, name, QStringLiteral("walk-settings-%1").arg(name.mid(3).toLower()));
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace

// A newcomer walks every tab of the demo store and its main sheets and pages,
// by mouse and keys, at both window sizes: the log holds no QML error or
// warning, and no page header draws a line of its text over another in any
// frame (the shop's name used to lie over "Kasir" on the checkout's first
// frames). The walk's stops are saved as screenshots.
TEST(AppWalkTest, EveryTabAndItsSheetsAtBothSizesLogNoQmlWarning)
{
    for (const QSize size : {QSize(1280, 720), QSize(400, 800)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(tag.toStdString());
        varnoq::testing::QmlWarnings warnings;
        AppUnderTest app(size);
        HeaderLines headers(app.view.get());
        app.start();
        enterDemo(app);
        // The checkout as it first shows, the cashier and the shop's name in place.
        ASSERT_TRUE(atRest(app, QStringLiteral("checkoutHeader")));
        app.screenshot(QStringLiteral("walk-first"));
        for (auto walk : {walkCheckout, walkCatalogue, walkHistory, walkSummary, walkSettings}) {
            walk(app);
            if (::testing::Test::HasFatalFailure())
                break;
        }
        EXPECT_GT(headers.frames(), 0);
        EXPECT_EQ(headers.faults().join(QLatin1Char('\n')).toStdString(), std::string());
        EXPECT_EQ(warnings.text().toStdString(), std::string());
        if (::testing::Test::HasFatalFailure())
            return;
    }
}
