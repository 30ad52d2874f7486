/*
 * Drives the checkout screen's controller as the view would and checks what it shows, emits and
 * stores. The controller sits on top of the checkout flow and adds the questions, messages,
 * search, scanning and panel state around it. Products and settings travel through the database
 * and reach the catalogue later, so many tests wait for a value before they act on it. Messages,
 * sounds and recorded failures are collected by the fixture and compared as a whole. The later
 * tests cover the animated cart line model and amounts too large to show.
 */
#include "CheckoutScreenFixture.h"

#include "container/Providers.h"
#include "data/db/engine/Connection.h"
#include "features/catalog/CategoryPager.h"
#include "features/checkout/CartLineModel.h"
#include "features/checkout/CheckoutCatalogue.h"
#include "features/checkout/OversellQuestion.h"
#include "features/checkout/PaymentController.h"
#include "features/checkout/ProductPageModel.h"
#include "features/scanner/BarcodeScanController.h"
#include "features/session/SessionAvatarFlight.h"
#include "ui/feedback/Haptics.h"

#include <QSignalSpy>
#include <QTest>

namespace varnoq::testing {

using shelltest::awaitFuture;

namespace {

// Gives 0 for a product without a line, so a test can compare quantities before the first add.
qint64 quantityOf(CheckoutScreenController& s, const QString& id)
{
    const CartLine* line = s.flow().draft().line(id);
    return line ? line->quantity() : 0;
}

} // namespace

// The question comes when a tracked product has nothing left after what the cart already holds,
// that is when stock minus quantity in the cart is 0 or less.
TEST_F(CheckoutScreenTest, OversellIsAskedOnlyWhenATrackedProductRunsOut)
{
    // `left` is stock minus `inCart`, the number named in the question: 3 - 3 = 0, and -2 - 0 = -2
    // for a product that is already oversold.
    struct Case {
        bool tracked;
        qint64 stock;
        qint64 inCart;
        bool asks;
        qint64 left;
    };
    const std::vector<Case> cases{
        {true, 0, 0, true, 0}, {true, 3, 3, true, 0}, {true, 5, 2, false, 0},
        {true, -2, 0, true, -2}, {false, 0, 0, false, 0}};
    CheckoutScreenController& s = screen();
    int n = 0;
    for (const Case& c : cases) {
        const QString id = product(QStringLiteral("Barang %1").arg(++n), 1000, std::nullopt, c.tracked, c.stock);
        // The product is written to the store and reaches the catalogue some time later. Adding
        // before that would find no product, or one with an old stock.
        waitFor([&] { return s.catalogue().product(id) && s.catalogue().product(id)->stock() == c.stock; });
        // Fills the cart through the flow, which does not ask, so the question under test can come
        // from s.add() alone.
        for (qint64 i = 0; i < c.inCart; ++i)
            s.flow().add(*s.catalogue().product(id));
        QObject* asked = nullptr;
        auto connection = QObject::connect(&s, &CheckoutScreenController::oversellRequested,
                                           [&](QObject* question) { asked = question; });
        s.add(id);
        // The handler refers to `asked` of this round of the loop. Left connected, it would write
        // to a variable that no longer exists when a later case asks.
        QObject::disconnect(connection);
        EXPECT_EQ(asked != nullptr, c.asks) << "case " << n;
        if (asked) {
            EXPECT_EQ(asked->property("body").toString(),
                      QStringLiteral("Barang %1 tinggal %2. Stok akan tercatat minus.").arg(n).arg(c.left));
            // Cancels first and then asks again and accepts, so a case with a question also ends
            // with exactly one unit more, like those without.
            s.answerOversell(false);
            EXPECT_EQ(quantityOf(s, id), c.inCart) << "cancelling adds nothing";
            s.add(id);
            s.answerOversell(true);
        }
        EXPECT_EQ(quantityOf(s, id), c.inCart + 1) << "case " << n;
    }
    // A scanned code adds without asking, whatever the stock.
    const QString out = product(QStringLiteral("Habis Stok"), 500, QStringLiteral("777"), true, 0);
    QSignalSpy asked(&s, &CheckoutScreenController::oversellRequested);
    // The spaces around the code are dropped before the lookup. The product has no stock, yet no
    // question appears.
    EXPECT_TRUE(s.submitSearch(QStringLiteral(" 777 ")));
    EXPECT_EQ(asked.count(), 0);
    EXPECT_EQ(quantityOf(s, out), 1);
}

TEST_F(CheckoutScreenTest, EnterTakesTheTextAsABarcodeNeverAsAName)
{
    CheckoutScreenController& s = screen();
    const QString kopi = product(QStringLiteral("Kopi Susu"), 18000, QStringLiteral("8991001"));
    QSignalSpy selectAll(&s, &CheckoutScreenController::searchSelectAll);
    QSignalSpy cleared(&s, &CheckoutScreenController::searchCleared);

    // The text would match the product as a search, but Enter looks it up as a barcode. The miss
    // gives a message and the alert sound, and asks the view to select the text so the next input
    // can replace it.
    s.searchEdited(QStringLiteral("Kopi Susu"));
    EXPECT_FALSE(s.submitSearch(QStringLiteral("Kopi Susu")));
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Barcode \"Kopi Susu\" tidak ditemukan.")});
    EXPECT_EQ(selectAll.count(), 1);
    EXPECT_TRUE(s.cartEmpty());
    EXPECT_EQ(sounds.played, QStringList{"alert"});

    EXPECT_TRUE(s.submitSearch(QStringLiteral("8991001")));
    EXPECT_EQ(quantityOf(s, kopi), 1);
    // A hit clears the field and the query, ready for the next scan; the miss before did not clear
    // them.
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(s.query(), QString());
    EXPECT_EQ(sounds.played.last(), QStringLiteral("click"));

    // Bad input: a huge paste, emoji and combining marks filter without harm.
    s.searchEdited(QString(100000, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80\xCC\x81"));
    EXPECT_FALSE(s.submitSearch(QString::fromUtf8("\xF0\x9F\x98\x80")));
}

TEST_F(CheckoutScreenTest, NothingIsAddedDuringPaymentAndTheSaleIsRecordedOnce)
{
    CheckoutScreenController& s = screen();
    const QString teh = product(QStringLiteral("Teh Manis"), 5000, QStringLiteral("111"));
    s.add(teh);
    s.pay();
    ASSERT_EQ(s.stage(), CartStage::payment);
    ASSERT_TRUE(s.payment());
    // Every way of adding is tried during payment: a tap, a typed barcode and a scan. The quantity
    // must still be 1 afterwards.
    s.add(teh);
    EXPECT_FALSE(s.submitSearch(QStringLiteral("111")));
    EXPECT_FALSE(s.applyScan({QStringLiteral("111")}));
    EXPECT_EQ(quantityOf(s, teh), 1);
    EXPECT_FALSE(s.focusSearch());

    s.complete(Payment{0, QStringLiteral("cash"), 5000});
    // A double tap on the button. The second call arrives while the first sale is still being
    // recorded and is dropped, so the trigger runs once.
    s.complete(Payment{0, QStringLiteral("cash"), 5000});
    ASSERT_TRUE(waitFor([&] { return s.stage() == CartStage::success; }));
    EXPECT_EQ(trigger.calls, 1);
    EXPECT_TRUE(s.success());
    // No operator has been set in this test, so the sale goes under the owner's label and without
    // a staff id.
    EXPECT_EQ(s.flow().lastSale()->sale().staffName, QStringLiteral("Pemilik"));
    EXPECT_EQ(s.flow().lastSale()->sale().staffId, std::nullopt);
    EXPECT_EQ(s.pager().selectedId(), std::nullopt);
    s.back();
    EXPECT_EQ(s.stage(), CartStage::cart);
}

TEST_F(CheckoutScreenTest, AStoreRefusalShowsItsOwnWordsAndKeepsThePayment)
{
    CheckoutScreenController& s = screen();
    // An empty cart reaches the store only by this road; it refuses in words.
    s.complete(Payment{0, QStringLiteral("cash"), 0});
    ASSERT_TRUE(waitFor([&] { return !snacks.isEmpty(); }));
    EXPECT_EQ(snacks.last(), QStringLiteral("Keranjang masih kosong."));
    // The flag has to drop after a refusal too; otherwise the next attempt would be ignored as a
    // double tap.
    EXPECT_FALSE(s.completing());
    // A refusal with its own words is an expected answer and is not recorded as a failure, unlike
    // the closed database in the next test.
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(CheckoutScreenTest, AnUnexpectedFailureWhileRecordingIsShownAndRecorded)
{
    CheckoutScreenController& s = screen();
    const QString teh = product(QStringLiteral("Teh Manis"), 5000);
    s.add(teh);
    s.pay();
    // The store file goes away under the till.
    awaitFuture(app.session->database().close());
    // With the database closed the recording fails for a reason the cashier cannot act on. So the
    // message is a general one, the failure is recorded once, and the stage stays at payment,
    // where a retry is possible.
    s.complete(Payment{0, QStringLiteral("cash"), 5000});
    ASSERT_TRUE(waitFor([&] { return !snacks.isEmpty(); }));
    EXPECT_EQ(snacks.last(), QStringLiteral("Terjadi kesalahan. Coba lagi."));
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(s.completing());
    EXPECT_EQ(s.stage(), CartStage::payment);
}

TEST_F(CheckoutScreenTest, TheScannerRouteNamesTheProductThatTheCodeAdds)
{
    CheckoutScreenController& s = screen();
    // Two active products with one code (another till's import, or a sync):
    // the store itself refuses a second one, so the value comes as it would
    // from the live query.
    auto row = [](const QString& id, const QString& name) {
        ProductRow p;
        p.id = id;
        p.name = name;
        p.price = 3000;
        p.barcode = QStringLiteral("8990");
        p.active = true;
        return StockedProduct(p, 0, false, std::nullopt);
    };
    // Puts the two rows into the catalogue directly, in the order a, b. The order decides the
    // outcome, because the later product with the same barcode wins.
    s.catalogue().setProducts(AsyncValue<ProductList>::data(ProductList(
        {row(QStringLiteral("a"), QStringLiteral("Aqua Baru")), row(QStringLiteral("b"), QStringLiteral("Aqua Lama"))})));
    BarcodeScanController* session = nullptr;
    // The controller hands the scan session over in a signal, as an object for the view to show.
    // The test keeps the pointer and plays the part of that view.
    QObject::connect(&s, &CheckoutScreenController::scanRouteRequested,
                     [&](QObject* route) { session = qobject_cast<BarcodeScanController*>(route); });
    s.scan();
    ASSERT_TRUE(session);
    session->record(QStringLiteral("8990"));
    ASSERT_TRUE(session->flash());
    // Copied out before the session is finished, to be compared with the cart line afterwards.
    const QString named = *session->flash()->name;
    QSignalSpy finished(session, &BarcodeScanController::finished);
    session->finishSession();
    // Passes on the first argument of the first `finished` signal, the scanned codes, as the view
    // does when the scan page closes.
    s.scanFinished(finished.at(0).at(0));
    ASSERT_EQ(s.flow().draft().lines().size(), 1u);
    EXPECT_EQ(s.flow().draft().lines()[0].name(), named) << "the route shows what the cart gets";
    // The later row, "b", is both named by the scan page and added to the cart, so the cashier is
    // not shown one product and charged for another.
    EXPECT_EQ(s.flow().draft().lines()[0].productId(), QStringLiteral("b"));
}

TEST_F(CheckoutScreenTest, EscapeClearsTheQueryElseClosesTheNarrowPanel)
{
    CheckoutScreenController& s = screen(false);
    const QString id = product(QStringLiteral("Roti"), 8000);
    s.add(id);
    s.setCartOpen(true);
    EXPECT_TRUE(app.container->read(cartPanelOpenProvider));
    // A query of nothing but spaces filters nothing, so Escape skips it and closes the panel
    // instead.
    s.searchEdited(QStringLiteral("   "));
    s.escape();
    EXPECT_FALSE(s.cartOpen()) << "spaces only: the panel closes";
    EXPECT_FALSE(app.container->read(cartPanelOpenProvider));

    s.setCartOpen(true);
    // With a real query Escape clears that and leaves the panel open: one press undoes one thing.
    // back() then closes the panel.
    s.searchEdited(QStringLiteral("ro"));
    s.escape();
    EXPECT_EQ(s.query(), QString());
    EXPECT_TRUE(s.cartOpen());
    s.back();
    EXPECT_FALSE(s.cartOpen());
}

TEST_F(CheckoutScreenTest, TheLastLineLeavingLetsThePanelGoAndMarksItClosed)
{
    CheckoutScreenController& s = screen(false);
    const QString id = product(QStringLiteral("Roti"), 8000);
    s.add(id);
    s.setCartOpen(true);
    s.setQuantity(id, 0);
    EXPECT_TRUE(s.cartEmpty());
    // The test reports the end of the panel's leaving itself, as there is no view to do so. After
    // it the open flag must be off, or the panel would come back by itself with the next line.
    s.panelLeft();
    EXPECT_FALSE(s.cartOpen());
}

TEST_F(CheckoutScreenTest, TheCashiersFaceFliesIntoTheSessionPageFromWhereItWasLaidOut)
{
    CheckoutScreenController& s = screen(false);
    // `origin` is empty where no flight is expected. The session page has to open in all cases; a
    // missing face costs the animation, not the page.
    struct Case {
        const char* what;
        bool signedIn;
        QRectF face;
        bool compact;
        std::optional<SessionAvatarOrigin> origin;
    };
    const Case cases[] = {
        {"the header's chip", true, QRectF(288, 14, 26, 26), false, SessionAvatarOrigin::tillHeader},
        {"the compact header's face", true, QRectF(12, 18, 32, 32), true, SessionAvatarOrigin::compactHeader},
        {"a face not laid out", true, QRectF(), true, std::nullopt},
        {"a face of no width", true, QRectF(12, 18, 0, 32), false, std::nullopt},
        {"nobody signed in", false, QRectF(12, 18, 32, 32), true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.writeMeta(QStringLiteral("activeOperator"),
                      c.signedIn ? QStringLiteral(R"({"staffId":"st-1","name":"Budi Santoso","at":"2026-03-02T01:05:00.000Z"})")
                                 : QString());
        // The operator is stored first and reaches the screen later, so the tap has to wait until
        // the change has arrived.
        ASSERT_TRUE(waitFor([&] { return s.hasOperator() == c.signedIn; }));
        // Clears what the previous case left behind; otherwise its flight or open page could
        // satisfy this one.
        app.container->set(sessionAvatarFlightProvider, QVariant());
        app.container->set(sessionPageOpenProvider, false);

        s.operatorTapped(c.face, c.compact);

        EXPECT_TRUE(app.container->read(sessionPageOpenProvider));
        const QVariant flight = app.container->read(sessionAvatarFlightProvider);
        if (!c.origin) {
            EXPECT_FALSE(flight.isValid());
            continue;
        }
        // Needed before the cast below: static_cast on the raw data does not check the type, so a
        // different value would be read as a flight.
        ASSERT_EQ(flight.metaType(), QMetaType::fromType<SessionAvatarFlight>());
        const auto& f = *static_cast<const SessionAvatarFlight*>(flight.constData());
        EXPECT_EQ(f.sourceRect, c.face);
        EXPECT_EQ(f.origin, *c.origin);
        EXPECT_EQ(f.op.name(), QStringLiteral("Budi Santoso"));
    }
}

TEST_F(CheckoutScreenTest, TheFaceThatFliesStaysAwayUntilTheFlightIsOver)
{
    CheckoutScreenController& s = screen(false);
    // Counts changes over all rounds: three origins, each set once and cleared once, make the six
    // signals expected at the end.
    QSignalSpy spy(&s, &CheckoutScreenController::flyingFromChanged);
    EXPECT_EQ(s.flyingFrom(), QString());
    const auto op = *ActiveOperator::decode(QStringLiteral(R"({"staffId":null,"name":"Sari"})"));
    const std::pair<SessionAvatarOrigin, QString> origins[] = {
        {SessionAvatarOrigin::compactHeader, QStringLiteral("compactHeader")},
        {SessionAvatarOrigin::tillHeader, QStringLiteral("tillHeader")},
        {SessionAvatarOrigin::rail, QStringLiteral("rail")},
    };
    for (const auto& [origin, name] : origins) {
        app.container->set(sessionAvatarFlightProvider,
                           QVariant::fromValue(*SessionAvatarFlight::start(QRectF(8, 8, 32, 32), op, origin)));
        // Read without waiting: the name of the hidden face must change together with the
        // provider, or the face would be seen twice for a moment.
        EXPECT_EQ(s.flyingFrom(), name);
        // Landed, or the session page closed.
        app.container->set(sessionAvatarFlightProvider, QVariant());
        EXPECT_EQ(s.flyingFrom(), QString());
    }
    EXPECT_EQ(spy.count(), 6);
}

TEST_F(CheckoutScreenTest, HeldCartsDescribeThemselvesAndResumeOpensThePanel)
{
    setBusinessMode(QStringLiteral("fnb"));
    CheckoutScreenController& s = screen(false);
    ASSERT_TRUE(waitFor([&] { return s.fnb(); }));
    const QString a = product(QStringLiteral("Nasi"), 10000);
    const QString b = product(QStringLiteral("Es Teh"), 4000);
    // Three of each product make two lines and six units. That tells the two counts apart: the
    // panel's text counts units, the held tile's title counts lines.
    s.add(a);
    s.add(a);
    s.add(a);
    s.add(b);
    s.add(b);
    s.add(b);
    s.setOrderType(QStringLiteral("takeaway"));
    // Spaces around the note are trimmed before it is stored and shown.
    s.noteSheetClosed(QStringLiteral("  tanpa sambal "));
    EXPECT_EQ(s.panelLineText(), QString::fromUtf8("Bungkus \u00b7 tanpa sambal \u00b7 6 item"));
    s.hold();
    ASSERT_EQ(s.heldCount(), 1);
    const QVariantMap tile = s.heldCarts().at(0).toMap();
    EXPECT_TRUE(tile.value("title").toString().startsWith(QString::fromUtf8("2 \u00b7 "))) << "lines, not units";
    EXPECT_TRUE(tile.value("subtitle").toString().startsWith(QString::fromUtf8("Bungkus \u00b7 Ditahan ")));
    EXPECT_EQ(s.heldText(), QStringLiteral("1 ditahan"));
    EXPECT_FALSE(s.cartOpen());
    // The tile carries the id of its held cart, and resuming by it also opens the panel, so the
    // cashier sees what came back.
    s.resume(tile.value("id").toString());
    EXPECT_TRUE(s.cartOpen());
    EXPECT_EQ(s.flow().draft().lines().size(), 2u);

    // The note sheet: closed leaves the note, an empty text clears it.
    s.noteSheetClosed(QVariant());
    // An invalid QVariant means the sheet was closed without an answer, which differs from an
    // empty text: the first keeps the note, the second removes it.
    EXPECT_EQ(s.note(), QStringLiteral("tanpa sambal"));
    s.noteSheetClosed(QStringLiteral("   "));
    EXPECT_FALSE(s.hasNote());
    // A text past the limit (pasted around the sheet's own cut) is cut.
    s.noteSheetClosed(QString(250, QLatin1Char('x')));
    EXPECT_EQ(s.note(), QString(CheckoutScreenController::kNoteMaxLength, QLatin1Char('x')));
}

TEST_F(CheckoutScreenTest, RetailHeldCartSaysOnlyWhenItWasHeld)
{
    CheckoutScreenController& s = screen();
    s.add(product(QStringLiteral("Sabun"), 4000));
    s.hold();
    // The business mode is not set to "fnb" here, so the order type is left out and with it the
    // separating dot.
    const QString subtitle = s.heldCarts().at(0).toMap().value("subtitle").toString();
    EXPECT_TRUE(subtitle.startsWith(QStringLiteral("Ditahan "))) << subtitle.toStdString();
    EXPECT_FALSE(subtitle.contains(QString::fromUtf8(" \u00b7 ")));
}

TEST_F(CheckoutScreenTest, TheMenuViewIsRememberedOnTheDevice)
{
    {
        CheckoutScreenController& s = screen();
        s.setMenuList(true);
        // The setting is written in the background. The screen may go away only once the value is
        // in the store, or the second half would test nothing.
        ASSERT_TRUE(waitFor([&] {
            return awaitFuture(app.container->read(systemDaoProvider).readMeta(QStringLiteral("menuList"))) ==
                   QStringLiteral("1");
        }));
        // Destroys the controller, so the next screen() builds a new one that has to read the
        // setting back. `s` refers to the old one and ends with this block.
        _screen.reset();
    }
    CheckoutScreenController& again = screen();
    EXPECT_TRUE(waitFor([&] { return again.menuList(); }));
    again.setMenuList(false);
    EXPECT_TRUE(waitFor([&] {
        return awaitFuture(app.container->read(systemDaoProvider).readMeta(QStringLiteral("menuList"))) ==
               QStringLiteral("0");
    }));
}

TEST_F(CheckoutScreenTest, ArchivingTheSelectedCategoryFallsBackToAll)
{
    CheckoutScreenController& s = screen();
    const QString drinks = category(QStringLiteral("Minuman"));
    const QString food = category(QStringLiteral("Makanan"));
    // Two categories give four pages. Selecting before the pager knows them would have nothing to
    // select.
    ASSERT_TRUE(waitFor([&] { return s.pager().pageCount() == 4; }));
    s.pager().select(drinks);
    // Attached after the selection, so the one signal counted is the fall back to all, though the
    // list of pages changes at the same time.
    QSignalSpy changed(&s.pager(), &CategoryPager::changed);
    awaitFuture(dao().archiveCategory(drinks));
    ASSERT_TRUE(waitFor([&] { return s.pager().selectedId() == std::nullopt; }));
    EXPECT_EQ(changed.count(), 1);
    (void)food;
}

TEST_F(CheckoutScreenTest, MenuPagesSortByCategoryOrderAndArchivedCategoriesComeLast)
{
    setBusinessMode(QStringLiteral("fnb"));
    CheckoutScreenController& s = screen();
    const QString first = category(QStringLiteral("Minuman"));
    const QString second = category(QStringLiteral("Makanan"));
    const QString gone = category(QStringLiteral("Lama"));
    // The names are chosen against the alphabet: Zebra Cake comes first because its category does.
    // Bakso belongs to the category archived below, Cendol has none and is sold out, and Donat is
    // inactive and must not show.
    product(QStringLiteral("Zebra Cake"), 10000, std::nullopt, false, 0, first);
    product(QStringLiteral("Apel"), 8000, std::nullopt, false, 0, second);
    product(QStringLiteral("Bakso"), 15000, std::nullopt, false, 0, gone);
    product(QStringLiteral("Cendol"), 7000, std::nullopt, false, 0, std::nullopt, true, true);
    product(QStringLiteral("Donat"), 5000, std::nullopt, false, 0, std::nullopt, false);
    awaitFuture(dao().archiveCategory(gone));
    ASSERT_TRUE(waitFor([&] { return s.fnb() && s.pager().pageCount() == 4; }));
    // An invalid id stands for the page of all products.
    auto* all = qobject_cast<ProductPageModel*>(s.catalogue().pageModel(QVariant(), nullptr));
    ASSERT_TRUE(waitFor([&] { return all->rowCount() == 4; }));
    QStringList names;
    for (int i = 0; i < all->rowCount(); ++i)
        names << all->data(all->index(i), ProductPageModel::NameRole).toString();
    EXPECT_EQ(names, (QStringList{"Zebra Cake", "Apel", "Bakso", "Cendol"}));
    // The archived category's own name is gone from the menu; its product is listed under the
    // general heading instead.
    EXPECT_EQ(all->data(all->index(2), ProductPageModel::CategoryNameRole).toString(), QStringLiteral("Lainnya"));
    EXPECT_TRUE(all->data(all->index(3), ProductPageModel::SoldOutRole).toBool());

    s.searchEdited(QStringLiteral("tidak ada"));
    EXPECT_EQ(all->state(), QStringLiteral("noMatch"));
    EXPECT_EQ(all->emptyTitle(), QStringLiteral("Menu tidak ditemukan"));
}

TEST_F(CheckoutScreenTest, RetailPagesSayWhatIsMissing)
{
    CheckoutScreenController& s = screen();
    auto* all = qobject_cast<ProductPageModel*>(s.catalogue().pageModel(QVariant(), nullptr));
    // Follows one page through its states: no products at all, then an inactive one alone, then an
    // active one that the search does not match. The offer to open the catalogue belongs to the
    // first.
    ASSERT_TRUE(waitFor([&] { return all->state() == QStringLiteral("empty"); }));
    EXPECT_EQ(all->emptyTitle(), QStringLiteral("Belum ada produk"));
    EXPECT_TRUE(all->offerCatalogue());
    s.openCatalogue();
    EXPECT_EQ(app.container->read(activeShellTabProvider), 1);

    product(QStringLiteral("Gula"), 15000, std::nullopt, true, 3, std::nullopt, false);
    EXPECT_EQ(all->state(), QStringLiteral("inactive"));
    EXPECT_EQ(all->emptyTitle(), QStringLiteral("Tidak ada produk aktif"));
    product(QStringLiteral("Garam"), 3000);
    s.searchEdited(QStringLiteral("kopi"));
    EXPECT_EQ(all->state(), QStringLiteral("noMatch"));
    EXPECT_EQ(all->emptyTitle(), QStringLiteral("Belum ada produk"));
    EXPECT_FALSE(all->offerCatalogue()) << "the button only for a store without products";
}

TEST_F(CheckoutScreenTest, StockLeftTurnsRedWhenTheCartHoldsAllOfIt)
{
    CheckoutScreenController& s = screen();
    const QString id = product(QStringLiteral("Minyak"), 20000, std::nullopt, true, 3);
    auto* all = qobject_cast<ProductPageModel*>(s.catalogue().pageModel(QVariant(), nullptr));
    ASSERT_TRUE(waitFor([&] { return all->rowCount() == 1 && s.catalogue().product(id)->stock() == 3; }));
    // Before the third add one unit is still left, so no oversell question interrupts the loop.
    for (int i = 0; i < 3; ++i)
        s.add(id);
    // Shows the stock minus what the cart holds, 3 - 3 = 0, so the tile warns before the sale is
    // recorded.
    EXPECT_EQ(all->data(all->index(0), ProductPageModel::StockTextRole).toString(), QStringLiteral("Sisa 0"));
    EXPECT_TRUE(all->data(all->index(0), ProductPageModel::StockLowRole).toBool());
    EXPECT_EQ(all->data(all->index(0), ProductPageModel::InCartRole).toLongLong(), 3);
}

TEST_F(CheckoutScreenTest, TaxAddedAtPaymentShowsInTotalsAndThePayButton)
{
    // 1100 stands for 11 %, and `false` means the prices do not include the tax: 100000 + 11000 =
    // 111000 due.
    setBusinessMode(QStringLiteral("retail"), 1100, false);
    CheckoutScreenController& s = screen();
    const QString id = product(QStringLiteral("Beras"), 100000);
    // With an empty cart there is no tax to mention; the note appears with the first line.
    ASSERT_TRUE(waitFor([&] { return s.taxNote().isEmpty(); }));
    s.add(id);
    EXPECT_EQ(s.due(), 111000);
    EXPECT_EQ(s.taxNote(), QString::fromUtf8("PPN 11% \u00b7 +Rp11.000"));
    EXPECT_TRUE(s.payLabel().startsWith(QStringLiteral("Bayar ")));
}

TEST_F(CheckoutScreenTest, AWedgeScanAddsOnlyWhileTheScreenIsUpAndUnpaid)
{
    CheckoutScreenController& s = screen();
    const QString id = product(QStringLiteral("Indomie"), 3500, QStringLiteral("8996001"));
    // Imitates a scanner that types like a keyboard: digits 15 ms apart on the test's clock,
    // closed by Return. The key is worked out from the digit, so codes must consist of 0 to 9.
    auto burst = [&](const QString& code) {
        for (const QChar c : code) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
            keyboard.dispatch(press);
            scanClock.advance(std::chrono::milliseconds(15));
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        keyboard.dispatch(enter);
    };
    burst(QStringLiteral("8996001"));
    EXPECT_EQ(quantityOf(s, id), 1);

    // Must be paired with overlayClosed(); while a sheet is open a scan belongs to it and not to
    // the cart behind it.
    s.overlayOpened();
    burst(QStringLiteral("8996001"));
    EXPECT_EQ(quantityOf(s, id), 1) << "a sheet lies over the screen";
    s.overlayClosed();

    app.container->set(activeShellTabProvider, 2);
    burst(QStringLiteral("8996001"));
    EXPECT_EQ(quantityOf(s, id), 1) << "another tab is shown";
    // Returns to the first tab, so that in the last burst paying is the one thing standing in the
    // way.
    app.container->set(activeShellTabProvider, 0);

    s.pay();
    burst(QStringLiteral("8996001"));
    EXPECT_EQ(quantityOf(s, id), 1) << "paying";
}

TEST(CartLineModelTest, ReorderedLinesResetWithoutAnimationAndRemovalsEndOnTime)
{
    CartLineModel model(lookupAppLocalizations(QStringLiteral("id")));
    const CartLine a(QStringLiteral("a"), QStringLiteral("A"), 1000, 1);
    const CartLine b(QStringLiteral("b"), QStringLiteral("B"), 2000, 2);
    model.sync({a, b}, std::nullopt, 0);
    // The spies start after the first sync, so its inserts are not counted.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy replaced(&model, &CartLineModel::rowsReplaced);

    // A changed order is reported as one replacement, without removals or inserts, so that the
    // view does not animate rows that merely moved.
    model.sync({b, a}, std::nullopt, 0);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);

    // Both rows leave (a held cart) and no view draws them: the empty state
    // still follows once their collapse would have ended.
    model.sync({}, std::nullopt, 0);
    // Both rows leave the model at once, but the empty state waits until their collapse is over;
    // pendingRemovals() counts those still under way.
    EXPECT_EQ(removed.count(), 2);
    EXPECT_FALSE(model.showEmpty());
    EXPECT_EQ(model.pendingRemovals(), 2);
    // The wait ends as soon as the state changes; the 30 seconds are an upper limit for slow
    // machines.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.showEmpty(); }, 30000));

    // A second add of a product flashes its row only.
    model.sync({a}, QStringLiteral("a"), 1);
    // The add count rises from 1 to 2 with "a" as the last product, so its row flashes again. The
    // new row "b" arrives in the same sync and does not flash.
    model.sync({a.copyWith(2), b}, QStringLiteral("a"), 2);
    EXPECT_EQ(model.flashesOf(QStringLiteral("a")), 2);
    EXPECT_EQ(model.flashesOf(QStringLiteral("b")), 0);
    EXPECT_EQ(model.data(model.index(0), CartLineModel::MinusTooltipRole).toString(), QStringLiteral("Kurangi satu"));
    EXPECT_EQ(model.data(model.index(1), CartLineModel::MinusTooltipRole).toString(), QStringLiteral("Kurangi satu"));
    // The add count stays at 2, so this is a change without an add. At quantity 1 another step
    // down would remove the line, so the button's tooltip changes from reducing to deleting.
    model.sync({a, b.copyWith(1)}, QStringLiteral("a"), 2);
    EXPECT_EQ(model.data(model.index(1), CartLineModel::MinusTooltipRole).toString(), QStringLiteral("Hapus"));
}

} // namespace varnoq::testing

namespace varnoq::testing {

namespace {

// The one message for the amount bound, shown when an add, a new quantity or the step to payment
// is refused for it.
const QString kCartTooLarge = QStringLiteral("Total keranjang terlalu besar. Paling besar Rp999.999.999.999.");

} // namespace

// Retail, tax 11 % added at payment: a product stored at
// 9.000.000.000.000.000.000 once made `dueFor` throw out of due() and
// payLabel() (the event loop died) after the add had written the "cart"
// note, so every later start crashed. The add is refused with a sentence;
// nothing is written; every figure of the screen reads.
TEST_F(CheckoutScreenTest, AProductBeyondTheAmountBoundIsRefusedAtTheAddAndNothingIsWritten)
{
    setBusinessMode(QStringLiteral("retail"), 1100, false);
    CheckoutScreenController& s = screen();
    // A product stored before the bound (the form took 19 digits then).
    const QString id = product(QStringLiteral("Emas"), 1000);
    // Writes the price straight into the table, past any check the normal way of saving a product
    // makes.
    PosDatabase db = app.session->database();
    db.run([id](Connection& c) {
          c.execute(QStringLiteral("UPDATE products SET price = 9000000000000000000 WHERE id = ?"), {id});
      })
        .waitForFinished();
    // Waits for the new price to reach the catalogue; an earlier add would succeed with the old
    // price of 1000.
    ASSERT_TRUE(waitFor([&] {
        const auto* p = s.catalogue().product(id);
        return p && p->product().price == 9'000'000'000'000'000'000;
    }));
    s.add(id);
    EXPECT_TRUE(s.cartEmpty());
    EXPECT_EQ(snacks, QStringList{kCartTooLarge});
    EXPECT_EQ(s.due(), 0);
    EXPECT_EQ(s.payLabel(), QStringLiteral("Bayar Rp0"));
    // The note is missing altogether, not an empty array: the refused add did not write, so a
    // restart has nothing to trip over.
    EXPECT_EQ(awaitFuture(dao().readLocal(QStringLiteral("cart"))), std::nullopt);

    // One line may reach the bound, not pass it.
    const QString big = product(QStringLiteral("Mobil"), 999'999'999'999);
    s.add(big);
    // The bound applies to the goods, not to the amount due. 11 % of 999,999,999,999 rounds to
    // 110,000,000,000, so the customer owes 1,109,999,999,999.
    EXPECT_EQ(s.due(), 1'109'999'999'999);
    s.add(big);
    EXPECT_EQ(quantityOf(s, big), 1);
    EXPECT_EQ(snacks.size(), 2);
    s.setQuantity(big, 2);
    EXPECT_EQ(quantityOf(s, big), 1);
    // The refused second add and the refused quantity each gave one more message, and the line
    // stayed at one unit.
    EXPECT_EQ(snacks.size(), 3);
}

// A "cart" note written before the bound, holding such lines, opens without
// a crash: the amount due and the item count show as unreadable, the pay
// button says so, and paying is refused until a line is taken out.
TEST_F(CheckoutScreenTest, ACartNoteBeyondTheBoundOpensWithItsFiguresUnreadable)
{
    setBusinessMode(QStringLiteral("retail"), 1100, false);
    // Written before screen() creates the controller, so these lines come in through the restore
    // and not through an add, which would refuse them.
    awaitFuture(dao().writeLocal(
        QStringLiteral("cart"),
        QStringLiteral(R"([{"productId":"p1","name":"Emas","price":9000000000000000000,"quantity":1},)"
                       R"({"productId":"p2","name":"Pasir","price":1000,"quantity":9000}])")));
    CheckoutScreenController& s = screen();
    ASSERT_EQ(s.flow().draft().lines().size(), 2u);
    EXPECT_TRUE(s.dueUnreadable());
    // Zero here stands for an amount that cannot be shown, the same value an empty cart gives.
    // dueUnreadable() tells the two apart and has to be asked first. With tax the amount would be
    // about 9.99e18, more than a qint64 holds.
    EXPECT_EQ(s.due(), 0);
    EXPECT_EQ(s.payLabel(), QStringLiteral("Bayar Tidak terbaca"));
    EXPECT_EQ(s.taxNote(), QString());
    s.pay();
    // Refused at the door to payment, so the cashier does not get to a payment page without an
    // amount.
    EXPECT_EQ(s.stage(), CartStage::cart);
    EXPECT_EQ(snacks, QStringList{kCartTooLarge});

    // Taking a line out mends it.
    s.setQuantity(QStringLiteral("p1"), 0);
    EXPECT_FALSE(s.dueUnreadable());
    // What is left is 9000 x 1000 = 9,000,000, and 11 % tax makes it 9,990,000.
    EXPECT_EQ(s.payLabel(), QStringLiteral("Bayar Rp9.990.000"));
    s.pay();
    EXPECT_EQ(s.stage(), CartStage::payment);
}

// Two held carts of 5e18 each once showed a held total of
// -Rp8.446.744.073.709.551.616; a cart of two lines of 9e18 units a
// negative item count (cut to int besides).
TEST_F(CheckoutScreenTest, HeldCartsBeyondTheBoundShowTheirTotalAsUnreadable)
{
    // A template for both held carts; just the id is filled in. Each is worth 5e18, which fits in
    // 64 bits, while the two together make 1e19, which does not.
    const QString cart = QStringLiteral(R"({"id":"%1","at":"2024-03-15T10:00:00.000Z","orderType":"dine_in",)"
                                        R"("tableLabel":null,"note":null,)"
                                        R"("items":[{"productId":"p1","name":"Emas","price":5000000000000000000,"quantity":1}]})");
    awaitFuture(dao().writeLocal(QStringLiteral("heldCarts"),
                                 QLatin1Char('[') + cart.arg(QStringLiteral("h1")) + QLatin1Char(',')
                                     + cart.arg(QStringLiteral("h2")) + QLatin1Char(']')));
    awaitFuture(dao().writeLocal(
        QStringLiteral("cart"),
        QStringLiteral(R"([{"productId":"p1","name":"Paku","price":0,"quantity":9000000000000000000},)"
                       R"({"productId":"p2","name":"Baut","price":0,"quantity":9000000000000000000}])")));
    CheckoutScreenController& s = screen();
    ASSERT_EQ(s.heldCount(), 2);
    EXPECT_EQ(s.heldTotalText(), QStringLiteral("Tidak terbaca"));
    // A single held cart can still be shown with its own amount; it is the sum over both that
    // cannot.
    EXPECT_EQ(s.heldCarts().at(0).toMap().value("title").toString(),
              QString::fromUtf8("1 \u00b7 Rp5.000.000.000.000.000.000"));
    // Two lines of 9e18 units make 1.8e19, beyond 64 bits, so the count shows as unreadable
    // although the price of both is 0.
    EXPECT_EQ(s.itemsText(), QStringLiteral("Tidak terbaca"));

    // Within 64 bits the count is no longer cut to int.
    s.setQuantity(QStringLiteral("p2"), 0);
    EXPECT_EQ(s.itemsText(), QStringLiteral("9000000000000000000 item"));
}

} // namespace varnoq::testing
