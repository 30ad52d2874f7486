// A sale stored as the till closes: the sold lines leave the stored cart in
// the sale's own transaction, so a restarted till never offers them again.
// Once with the window closed while the worker still held the sale, once
// with a real process killed right after the sale's commit.
#include "CheckoutStore.h"

#include "data/db/schema/ProductsTable.h"
#include "features/checkout/CheckoutFlow.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <future>

namespace varnoq::testing {

namespace {

const char* const kChildStore = "VARNOQ_CHECKOUT_CLOSING_STORE";

StockedProduct stocked(const QString& id, const QString& name, qint64 price)
{
    ProductRow row;
    row.id = id;
    row.name = name;
    row.price = price;
    row.active = true;
    return StockedProduct(row, 0, false, std::nullopt);
}

void createStore(const QString& path)
{
    PosDatabase db(Database::open(path));
    db.run([](Connection& c) {
          for (const auto& product : {stocked(QStringLiteral("p1"), QStringLiteral("Teh"), 5000),
                                      stocked(QStringLiteral("p2"), QStringLiteral("Nasi"), 12000)}) {
              c.insert(ProductsTable(), ProductsCompanion::insert(product.product().id, product.product().name,
                                                                  product.product().price,
                                                                  QStringLiteral("0000000000001-00000-00000000")));
          }
      })
        .waitForFinished();
    db.close().waitForFinished();
}

struct Reopened
{
    qint64 sales = 0;
    qint64 lines = 0;
    std::optional<QString> cart;
};

Reopened reopen(const QString& path)
{
    PosDatabase db(Database::open(path));
    auto read = db.run([](Connection& c) {
        Reopened r;
        r.sales = c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM sales"))->integer(u"n");
        r.lines = c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM sale_items"))->integer(u"n");
        if (const auto row = c.selectOne(QStringLiteral("SELECT value FROM local_notes WHERE key = 'cart'")))
            r.cart = row->text(u"value");
        return r;
    });
    read.waitForFinished();
    const Reopened result = read.result();
    db.close().waitForFinished();
    return result;
}

// Fills a cart of Teh x2 and Nasi x1 and goes to payment; the stored cart
// holds both lines.
void fillCart(CheckoutFlow& flow, const PosDao& dao)
{
    awaitUi(flow.restore());
    const auto tea = stocked(QStringLiteral("p1"), QStringLiteral("Teh"), 5000);
    flow.add(tea);
    flow.add(tea);
    flow.add(stocked(QStringLiteral("p2"), QStringLiteral("Nasi"), 12000));
    flow.startPayment();
    ASSERT_EQ(SaleDraft::decodeCart(awaitUi(dao.readLocal(QStringLiteral("cart")))).size(), 2u);
}

} // namespace

// The checkout used to take the sold lines out of the stored cart only in a
// continuation on the UI thread; a window closed before it ran left them in
// the cart, to be sold again after the restart.
TEST(CheckoutClosing, ASaleSentAsTheWindowClosesLeavesNoSoldLineInTheStoredCart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("store.db"));
    createStore(path);
    {
        PosDatabase db(Database::open(path));
        PosDao dao(db, {}, QStringLiteral("till-test"));
        auto flow = std::make_unique<CheckoutFlow>(dao, nullptr);
        fillCart(*flow, dao);
        {
            // The worker is busy (a report, a sync round) when "Bayar" is pressed.
            WorkerLatch latch(db);
            (void)flow->checkout(Payment{0, "cash", 22000}, std::nullopt, QStringLiteral("Pemilik"));
            flow.reset(); // the window closes; the event loop never runs again
        }
        db.close().waitForFinished();
    }
    const Reopened stored = reopen(path);
    EXPECT_EQ(stored.sales, 1);
    EXPECT_EQ(stored.lines, 2);
    EXPECT_EQ(stored.cart, QStringLiteral("[]"));
}

// The child side: sells the cart, reports once the sale's transaction has
// committed and then holds the worker and the UI thread until it is killed.
// Skipped unless the test below started this program as its child.
TEST(CheckoutClosingChild, SellsAndWaitsToBeKilled)
{
    const QString path = qEnvironmentVariable(kChildStore);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of CheckoutClosing";
    PosDatabase db(Database::open(path));
    PosDao dao(db, {}, QStringLiteral("till-child"));
    CheckoutFlow flow(dao, nullptr);
    fillCart(flow, dao);
    (void)flow.checkout(Payment{0, "cash", 22000}, std::nullopt, QStringLiteral("Pemilik"));
    // Runs right behind the sale's transaction on the store's worker.
    db.run([](Connection&) {
          std::printf("COMMITTED\n");
          std::fflush(stdout);
          std::promise<void>().get_future().wait(); // until the parent kills this process
      })
        .waitForFinished();
}

TEST(CheckoutClosing, AProcessKilledRightAfterTheSaleCommitsKeepsNoSoldLineInTheStoredCart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("store.db"));
    createStore(path);

    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildStore), path);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CheckoutClosingChild.SellsAndWaitsToBeKilled")});
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray out;
    while (!out.contains("COMMITTED\n") && child.state() == QProcess::Running) {
        if (child.waitForReadyRead(30000))
            out += child.readAllStandardOutput();
        else
            break;
    }
    ASSERT_TRUE(out.contains("COMMITTED\n")) << out.toStdString() << child.readAllStandardError().toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));

    const Reopened stored = reopen(path);
    EXPECT_EQ(stored.sales, 1);
    EXPECT_EQ(stored.lines, 2);
    EXPECT_EQ(stored.cart, QStringLiteral("[]"));
}

} // namespace varnoq::testing
