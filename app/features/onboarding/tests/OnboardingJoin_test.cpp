// A second till joins the store of the first: the store step, the first pull
// on the prepare-data screen, its failure and "Coba lagi", and a store
// without a till token.
#include "OnboardingFixture.h"

#include "data/db/ProductDraft.h"
#include "data/db/engine/tests/HeldWorker.h"
#include "features/onboarding/OnboardingStoreSetup.h"

#include <nlohmann/json.hpp>

using namespace varnoq;
using namespace varnoq::onboardingtest;

namespace {

class OnboardingJoinTest : public OnboardingFixture {
protected:
    struct FirstTill {
        QString storeId;
        QString productId;
        QString saleId;
    };

    // The first till: creates the store, adds a tracked product with 20 in
    // stock, sells 3 and syncs; then closes.
    FirstTill firstTill(const QString& token)
    {
        FirstTill out;
        startApp();
        out.storeId = createStore(token, QStringLiteral("Warung Sari"));
        ProductDraft draft;
        draft.name = QStringLiteral("Kopi Susu");
        draft.price = 12000;
        draft.tracked = true;
        draft.openingStock = 20;
        out.productId = awaitFuture(dao().saveProduct(draft));
        out.saleId = awaitFuture(dao().checkout(0, { CartLine(out.productId, QStringLiteral("Kopi Susu"), 12000, 3) },
            QStringLiteral("cash"), 36000, std::nullopt, QStringLiteral("Pemilik")));
        const SyncReport report = syncNow();
        EXPECT_FALSE(report.failed()) << report.errorMessage.value_or(QString()).toStdString();
        EXPECT_EQ(awaitFuture(dao().pendingPushCount()), 0);
        stopApp();
        tokens = std::make_shared<TillRefusingTokenStore>();
        return out;
    }
};

TEST_F(OnboardingJoinTest, ASecondTillOpensTheStoreAndPullsTheSameProductsStockAndSales)
{
    const QString token = owner();
    const FirstTill first = firstTill(token);

    startApp();
    signedIn(token);
    OnboardingController* page = onboarding();
    ASSERT_EQ(page->step(), OnboardingStep::gate);
    ASSERT_EQ(page->joinableStores().size(), 1u);
    EXPECT_EQ(page->selectedStoreId(), first.storeId);
    EXPECT_TRUE(showsText("Warung Sari"));
    EXPECT_TRUE(showsText("Toko / Retail · IDR"));
    shot("onboarding-gate-stores");

    // The pull is held so that the loading state shows.
    server.holdNext("/v1/sync");
    click(QStringLiteral("storeCard-%1").arg(first.storeId).toLatin1().constData());
    click("onboardingOpenStore");
    ASSERT_TRUE(app->waitForGate(QStringLiteral("prepareData"), 30000)) << page->error().toStdString();
    EXPECT_TRUE(waitUntil([&] { return showsText("Menyiapkan data toko"); }));
    EXPECT_TRUE(app->waitForStill());
    shot("prepare-data-loading");
    server.releaseHeld();
    ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 30000));

    EXPECT_EQ(meta("storeId"), std::optional<QString>(first.storeId));
    EXPECT_EQ(meta("bootstrapPending"), std::nullopt);
    EXPECT_NE(meta("tillId"), std::nullopt);
    EXPECT_EQ(tillCount(first.storeId, token), 2);
    const auto product = awaitFuture(dao().productById(first.productId));
    ASSERT_TRUE(product);
    EXPECT_EQ(product->name, "Kopi Susu");
    EXPECT_EQ(awaitFuture(dao().stockOf(first.productId)), 17);
    const auto sale = awaitFuture(dao().saleView(first.saleId));
    EXPECT_TRUE(sale.has_value());
    EXPECT_EQ(awaitFuture(dao().profileOnce())->name, "Warung Sari");
}

TEST_F(OnboardingJoinTest, AFailedFirstPullOffersCoba_lagiThatPullsAgain)
{
    const QString token = owner();
    const FirstTill first = firstTill(token);

    startApp(QSize(400, 800));
    signedIn(token);
    shot("onboarding-gate-stores");
    server.failNext(500, "/v1/sync");
    click("onboardingOpenStore");
    ASSERT_TRUE(app->waitForGate(QStringLiteral("prepareData"), 20000));
    PrepareDataController* prepare = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (prepare = prepareData()) && prepare->failed(); }, 30000));
    ASSERT_NE(app->waitForItem(QStringLiteral("prepareDataRetry")), nullptr);
    ASSERT_TRUE(app->waitForStill());
    EXPECT_FALSE(prepare->errorText().isEmpty());
    EXPECT_TRUE(showsText(prepare->errorText()));
    shot("prepare-data-failed");
    app->resize(QSize(1280, 720));
    shot("prepare-data-failed");

    click("prepareDataRetry");
    ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 30000));
    EXPECT_EQ(awaitFuture(dao().stockOf(first.productId)), 17);
}

// A pull that breaks off with something other than a cloud failure (the sync
// engine publishes no failed status for it) still ends: the generic
// sentence and "Coba lagi", which pulls again.
TEST_F(OnboardingJoinTest, APullThatBreaksOffOutsideTheCloudOffersCoba_lagi)
{
    const QString token = owner();
    firstTill(token);
    startApp();
    signedIn(token);
    gateway->breakSync = true;
    click("onboardingOpenStore");
    ASSERT_TRUE(app->waitForGate(QStringLiteral("prepareData"), 20000));
    PrepareDataController* prepare = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (prepare = prepareData()) && prepare->failed(); }, 20000));
    EXPECT_FALSE(prepare->started());
    EXPECT_EQ(prepare->errorText(), "Terjadi kesalahan. Coba lagi.");
    ASSERT_NE(app->waitForItem(QStringLiteral("prepareDataRetry")), nullptr);
    ASSERT_TRUE(app->waitForStill());
    gateway->breakSync = false;
    click("prepareDataRetry");
    ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 30000));
}

TEST_F(OnboardingJoinTest, AStoreWithoutATillTokenSkipsTheFirstPullAndOpensTheShell)
{
    startApp();
    awaitFuture(dao().writeMeta(QStringLiteral("bootstrapPending"), QStringLiteral("1")));
    awaitFuture(dao().writeMeta(QStringLiteral("storeId"), QStringLiteral("st_missing")));
    awaitFuture(dao().writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")));
    // The gate may pass home for a moment while the three entries arrive
    // one by one; it settles there once the first pull is given up.
    ASSERT_TRUE(waitUntil([&] { return app->gateScreen() == QStringLiteral("home") && !meta("bootstrapPending"); }, 20000))
        << app->gateScreen().toStdString();
    // What the given-up pull wrote has reached the gate.
    shelltest::awaitStore(dao());
    EXPECT_TRUE(app->waitForStill());
    EXPECT_EQ(app->gateScreen(), QStringLiteral("home"));
}

TEST_F(OnboardingJoinTest, AnAccountHoldingOnlyStaffRolesSeesNoStoreAndNoAction)
{
    startApp();
    const QString token = owner();
    server.scriptNext(ScriptedReply { 200, "application/json",
        R"({"stores":[{"id":"st_1","name":"Toko Orang","role":"staff","businessMode":"retail","currency":"IDR"}]})",
        "/v1/account/stores" });
    signedIn(token);
    OnboardingController* page = onboarding();
    EXPECT_EQ(page->step(), OnboardingStep::gate);
    EXPECT_TRUE(page->staffOnly());
    EXPECT_TRUE(page->joinableStores().empty());
    EXPECT_TRUE(waitUntil([&] { return showsText("Akun ini hanya terdaftar sebagai staf. Hubungi pemilik toko untuk membukanya di perangkat ini."); }));
    EXPECT_TRUE(showsText("Akun ini hanya terdaftar sebagai staf. Hubungi pemilik toko untuk membukanya di perangkat ini."));
    EXPECT_EQ(find("onboardingOpenStore"), nullptr);
    shot("onboarding-gate-staff-only");
    app->resize(QSize(400, 800));
    shot("onboarding-gate-staff-only");
    click("onboardingBack");
    EXPECT_EQ(page->step(), OnboardingStep::welcome);
}

TEST_F(OnboardingJoinTest, ChoosingAnotherStoreClearsTheErrorLine)
{
    startApp();
    const QString token = owner();
    server.scriptNext(ScriptedReply { 200, "application/json",
        R"({"stores":[{"id":"st_1","name":"Toko Satu","role":"owner","businessMode":"retail","currency":"IDR"},)"
        R"({"id":"st_2","name":"Kedai Dua","role":"owner","businessMode":"fnb","currency":"IDR"}]})",
        "/v1/account/stores" });
    signedIn(token);
    OnboardingController* page = onboarding();
    ASSERT_EQ(page->joinableStores().size(), 2u);
    EXPECT_EQ(page->selectedStoreId(), "st_1");
    // The first store is not the account's on the server: the join fails.
    click("onboardingOpenStore");
    ASSERT_TRUE(waitUntil([&] { return !page->busy() && !page->error().isEmpty(); }));
    EXPECT_EQ(page->error(), "Data tidak ditemukan.");
    EXPECT_EQ(meta("onboarded"), std::nullopt);
    click("storeCard-st_2");
    EXPECT_EQ(page->selectedStoreId(), "st_2");
    EXPECT_TRUE(page->error().isEmpty());
    EXPECT_TRUE(showsText("Makanan & Minuman · IDR"));
}

} // namespace

// The program closes (or moves to another store) while a join's adoption
// waits on the store file: the file's work ends, but nothing of the
// adoption reaches the container that is gone.
TEST_F(OnboardingJoinTest, AnAdoptionStillUnderWayWhenTheProgramClosesStopsThere)
{
    const QString token = owner();
    startApp();
    createStore(token, QStringLiteral("Warung Sari"));
    TillJoinResult joined;
    joined.storeId = QStringLiteral("store-tutup");
    joined.storeName = QStringLiteral("Warung Tutup");
    joined.businessMode = QStringLiteral("retail");
    joined.currency = QStringLiteral("IDR");
    joined.tillToken = QStringLiteral("till-token");
    const SystemDao files = system();
    QFuture<void> adopted;
    {
        HeldWorker held(*dao().database().connection());
        adopted = OnboardingStoreSetup(container()).adopt(joined, false, QStringLiteral("Kasir Tutup"));
        // It binds the store and names the till, then waits on the store file.
        ASSERT_TRUE(waitUntil([&] { return awaitFuture(files.tillName()) == QStringLiteral("Kasir Tutup"); }));
    }
    stopApp();
    // The store file's outcome ends its future through the events now;
    // the adoption's next step would read the container.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(adopted.isFinished());
}
