#include "ScreenDriver.h"
#include "StockFixture.h"

#include "data/db/ProductDraft.h"
#include "features/scanner/BarcodeScanController.h"
#include "features/stock/AppStockNeighbours.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QTemporaryDir>

namespace varnoq::testing {
namespace {

// The catalogue's wizard page as the stock page loads it, reduced to its
// answer: the test says which product it made.
const char* kWizardPage = "import QtQuick\n"
                          "Rectangle { objectName: 'wizardStandIn'; color: 'white'; visible: false\n"
                          "  property QtObject catalog; property var options: ({})\n"
                          "  signal finished(string productId)\n"
                          "  function openWith(o) { options = o; visible = true; forceActiveFocus() }\n"
                          "  function finish(id) { visible = false; finished(id) } }";

// The part of the context object `shell` that the stock page reaches for
// the wizard.
const char* kShell = "import QtQml\n"
                     "QtObject { property url wizardUrl\n"
                     "  function createController(name, owner) { return Qt.createQmlObject('import QtQml; QtObject {}', owner) }\n"
                     "  function screenUrl(name) { return name === 'ProductWizard' ? wizardUrl : '' } }";

// The receiving and counting pages over the application's neighbours: their
// scan button opens checkout's scanner route, and what it answers joins the
// draft.
class StockScanRouteTest : public StockFixture
{
protected:
    void SetUp() override
    {
        product(QStringLiteral("kopi"), QStringLiteral("Kopi Bubuk Robusta"), 15000, QStringLiteral("8991001"));
        product(QStringLiteral("susu"), QStringLiteral("Susu Kental Manis"), 12000, QStringLiteral("8991004"));
        ASSERT_TRUE(dir.isValid());
        // The QFile closes at the end of SetUp, which flushes the text, so the page is complete on
        // disk before a scene loads it by URL.
        QFile page(dir.filePath(QStringLiteral("WizardPage.qml")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(kWizardPage);
    }

    // `withWizard`: the catalogue's wizard page exists (a stand-in).
    template <class Page>
    std::unique_ptr<Page> appPage(bool withWizard)
    {
        const QString wizardUrl = QUrl::fromLocalFile(dir.filePath(QStringLiteral("WizardPage.qml"))).toString();
        StockPageServices s = services();
        // Put in place before the controller is constructed, since the services are moved into it
        // right after. The fixture's own neighbours would answer a scan at once and never open a
        // route.
        s.neighbours = std::make_shared<AppStockNeighbours>(strings, withWizard ? wizardUrl : QString(), QString());
        auto made = std::make_unique<Page>(std::move(s));
        settleUntil([&] { return made->productList().loaded(); });
        return made;
    }

    // Builds the scene around one screen, with `shell` and `stockPage` as context properties. On a
    // QML error a failure is added and null returned, because ASSERT macros cannot be used in a
    // function that returns a value. `page` is only referenced, so it must outlive the scene.
    template <class Page>
    std::unique_ptr<QmlScene> show(Page& page, const char* screen)
    {
        auto scene = std::make_unique<QmlScene>();
        QQmlComponent component(&scene->engine());
        component.setData(kShell, QUrl());
        shell.reset(component.create());
        if (!shell) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        shell->setProperty("wizardUrl", QUrl::fromLocalFile(dir.filePath(QStringLiteral("WizardPage.qml"))));
        // Both names are set before load() so that the screen's bindings find them on their first
        // evaluation.
        scene->engine().rootContext()->setContextProperty(QStringLiteral("shell"), shell.get());
        scene->engine().rootContext()->setContextProperty(QStringLiteral("stockPage"), &page);
        const QString body = QStringLiteral("import \"qrc:/varnoq/features/stock/qml\"\n"
                                            "Item { %1 { anchors.fill: parent; page: stockPage } }")
                                 .arg(QString::fromLatin1(screen));
        if (!scene->load(body, QSize(1280, 720))) {
            ADD_FAILURE() << scene->errors().toStdString();
            return nullptr;
        }
        if (!scene->waitForStill())
            ADD_FAILURE() << "the page never stood still";
        return scene;
    }

    // The route is up when its code field is on screen.
    static bool routeShown(QmlScene& scene)
    {
        // A missing field counts as not shown, so the same check serves to wait for the opening
        // and for the closing.
        QQuickItem* field = itemNamed(scene, QStringLiteral("codeField"));
        return field && field->isVisible();
    }
    static QString routeTitle(StockPageController& page)
    {
        // The session is found as a QObject child of the bridge; with no session running the title
        // is empty.
        auto* session = page.scanBridge()->findChild<BarcodeScanController*>();
        return session ? session->title() : QString();
    }

    QTemporaryDir dir;
    // Owned here because a context property does not take ownership; each show() replaces it.
    std::unique_ptr<QObject> shell;
};

TEST_F(StockScanRouteTest, TheScanButtonOpensTheRouteAndItsCodesJoinTheDraft)
{
    struct Case {
        bool counting;
        const char* closeWith;
        QString title;
    };
    // The two cases also take different ways out of the route: one presses `finishSession`, the
    // other `scanClose`, and both must hand over the scanned codes.
    const Case cases[] = {
        {false, "finishSession", QStringLiteral("Scan barcode")},
        {true, "scanClose", QStringLiteral("Scan untuk hitung")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counting ? "count" : "receive");
        // The scene is declared after the controllers and so is destroyed before them, while its
        // bindings still refer to a live page.
        std::unique_ptr<IncomingController> incoming;
        std::unique_ptr<OpnameController> opname;
        std::unique_ptr<QmlScene> scene;
        StockPageController* page = nullptr;
        if (c.counting) {
            opname = appPage<OpnameController>(false);
            scene = show(*opname, "OpnameScreen");
            page = opname.get();
        } else {
            incoming = appPage<IncomingController>(false);
            scene = show(*incoming, "IncomingScreen");
            page = incoming.get();
        }
        ASSERT_TRUE(scene);
        ASSERT_TRUE(page->scannerAvailable());

        ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockScan")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return routeShown(*scene); }, 30000));
        ASSERT_TRUE(scene->waitForStill());
        // Looked at again after the animations, since a route that appeared and closed itself
        // would pass the wait above.
        ASSERT_TRUE(routeShown(*scene));
        EXPECT_EQ(routeTitle(*page), c.title);
        EXPECT_TRUE(page->covered()) << "the page's own wedge scan rests under the route";

        // Typed as a wedge scanner types: each code once into the route only.
        for (const char* code : {"8991001", "8991001", "404", "8991004"}) {
            typeText(*scene, QString::fromLatin1(code));
            pressKey(*scene, Qt::Key_Return);
        }
        EXPECT_FALSE(itemNamed(*scene, QStringLiteral("unknownStrip"))->isVisible())
            << "without the wizard no product is offered for an unknown code";
        ASSERT_TRUE(clickOn(*scene, QString::fromLatin1(c.closeWith)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !routeShown(*scene); }, 30000));
        ASSERT_TRUE(scene->waitForStill());

        EXPECT_FALSE(routeShown(*scene));
        EXPECT_FALSE(page->covered());
        if (c.counting) {
            EXPECT_TRUE(opname->draft().contains(QStringLiteral("kopi")));
            EXPECT_TRUE(opname->draft().contains(QStringLiteral("susu")));
        } else {
            // 8991001 was typed twice and 8991004 once, which gives 2 and 1; 404 belongs to no
            // product of SetUp and raises neither.
            EXPECT_EQ(incoming->draft().quantityOf(QStringLiteral("kopi")), 2);
            EXPECT_EQ(incoming->draft().quantityOf(QStringLiteral("susu")), 1);
        }

        // The page has the keys again: its wedge scan adds as before.
        typeText(*scene, QStringLiteral("8991004"));
        pressKey(*scene, Qt::Key_Return);
        if (!c.counting) {
            // One more than the 1 from the route; keys still caught by the closed route would
            // leave it at 1.
            EXPECT_EQ(incoming->draft().quantityOf(QStringLiteral("susu")), 2);
        }
    }
}

TEST_F(StockScanRouteTest, AProductMadeForAnUnknownCodeInTheRouteJoinsTheDraft)
{
    auto page = appPage<IncomingController>(true);
    auto scene = show(*page, "IncomingScreen");
    ASSERT_TRUE(scene);
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("stockScan")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return routeShown(*scene); }, 30000));
    ASSERT_TRUE(scene->waitForStill());
    ASSERT_TRUE(routeShown(*scene));

    typeText(*scene, QStringLiteral("8990000"));
    pressKey(*scene, Qt::Key_Return);
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("addUnknown")));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* shown = itemNamed(*scene, QStringLiteral("wizardStandIn"));
        return shown && shown->isVisible();
    }, 30000));
    ASSERT_TRUE(scene->waitForStill());

    // The wizard lies over the route, started for the code.
    QQuickItem* wizard = itemNamed(*scene, QStringLiteral("wizardStandIn"));
    ASSERT_TRUE(wizard && wizard->isVisible());
    EXPECT_EQ(wizard->property("options").toMap().value("initialBarcode").toString(), QStringLiteral("8990000"));
    // isVisible() says nothing about stacking order, so a pixel is sampled, at half the width and
    // a third of the height.
    const QImage shot = scene->grab();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 3), QColor(Qt::white))
        << "the wizard is drawn over the black route";

    ProductDraft made;
    made.id = QStringLiteral("baru");
    made.name = QStringLiteral("Kerupuk Udang");
    made.barcode = QStringLiteral("8990000");
    made.price = 5000;
    // The product is stored before `finish` reports its id, so it can already be found when the
    // answer reaches the page.
    awaitUi(_dao.saveProduct(made));
    // QML functions with untyped parameters take QVariant arguments, so the id is wrapped in one
    // for the call to match.
    QMetaObject::invokeMethod(wizard, "finish", Q_ARG(QVariant, QStringLiteral("baru")));
    ASSERT_TRUE(settleUntil([&] { return !page->createdIds().isEmpty(); }));
    // Accepts a wizard item that is hidden as well as one that is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { 
        QQuickItem* standIn = itemNamed(*scene, QStringLiteral("wizardStandIn"));
        return routeShown(*scene) && !(standIn && standIn->isVisible());
    }, 30000));
    ASSERT_TRUE(scene->waitForStill());
    ASSERT_TRUE(routeShown(*scene));
    EXPECT_FALSE(itemNamed(*scene, QStringLiteral("unknownStrip"))->isVisible());

    // The route's field has the keys again for the next code.
    typeText(*scene, QStringLiteral("8991001"));
    pressKey(*scene, Qt::Key_Return);
    ASSERT_TRUE(clickOn(*scene, QStringLiteral("finishSession")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !routeShown(*scene); }, 30000));
    ASSERT_TRUE(scene->waitForStill());
    // The unknown code was typed once, and `baru` counts 1 without a second scan.
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("baru")), 1);
    EXPECT_EQ(page->draft().quantityOf(QStringLiteral("kopi")), 1);
}

} // namespace
} // namespace varnoq::testing
