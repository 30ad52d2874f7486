// Sales survive a killed process: a child records sales in a loop and is
// killed with SIGKILL at random moments; after each kill the store must hold
// every sale the child reported, none of them partly, and stock that matches
// the stored sales exactly.
#include "data/db/tests/StoreFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <map>
#include <random>
#include <set>

using namespace varnoq;
using namespace varnoq::testing;

namespace {

const char* const kChildDatabase = "VARNOQ_CRASH_CHILD_DB";
const char* const kChildRound = "VARNOQ_CRASH_CHILD_ROUND";
const QStringList kTracked = {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")};
const qint64 kOpeningStock = 1'000'000;

// The lines of sale number n. Deterministic, so that the parent can check
// any stored sale, reported or not: 1 to 5 lines, tracked, untracked and
// custom products, sometimes the same product twice.
std::vector<CartLine> plannedLines(qint64 n)
{
    std::vector<CartLine> lines;
    const qint64 count = 1 + n % 5;
    for (qint64 j = 0; j < count; ++j) {
        const qint64 kind = (n + j) % 6;
        QString productId;
        if (kind < 3)
            productId = kTracked[int(kind)];
        else if (kind == 3)
            productId = QStringLiteral("u1");
        else if (kind == 4)
            productId = QStringLiteral("custom:c-%1-%2").arg(n).arg(j);
        else
            productId = QStringLiteral("t1");
        lines.emplace_back(productId, QStringLiteral("Barang %1").arg(kind), 1000 * (kind + 1), 1 + (n + 2 * j) % 3);
    }
    return lines;
}

QString saleIdOf(int round, qint64 n)
{
    return QStringLiteral("r%1-%2").arg(round).arg(n);
}

// n of a sale id made by saleIdOf.
qint64 numberOf(const QString& saleId)
{
    static const QRegularExpression pattern(QStringLiteral("^r\\d+-(\\d+)$"));
    const auto match = pattern.match(saleId);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

std::map<QString, qint64> takenByTrackedProduct(const std::vector<CartLine>& lines)
{
    std::map<QString, qint64> taken;
    for (const auto& line : lines) {
        if (kTracked.contains(line.productId()))
            taken[line.productId()] += line.quantity();
    }
    return taken;
}

void createStore(const QString& path)
{
    PosDatabase db(Database::open(path));
    await(db.transaction([](Connection& c) {
        for (const auto& id : kTracked) {
            c.insert(ProductsTable(),
                     ProductsCompanion::insert(id, id, 1000, QString::fromLatin1(PosDao::placeholderHlc)).withTracked(true));
            c.insert(StockMovementsTable(), StockMovementsCompanion::insert(QStringLiteral("open:") + id, id, kOpeningStock,
                                                                            QStringLiteral("opening"),
                                                                            QStringLiteral("2024-01-01T00:00:00.000Z")));
        }
        c.insert(ProductsTable(), ProductsCompanion::insert(QStringLiteral("u1"), QStringLiteral("u1"), 1000,
                                                            QString::fromLatin1(PosDao::placeholderHlc)));
    }));
    await(db.close());
}

// Reopens the store and checks it against the sales the child reported.
void verifyStore(const QString& path, const std::set<QString>& reported)
{
    PosDatabase db(Database::open(path));
    PosDao dao(db);
    struct Snapshot
    {
        std::map<QString, std::vector<SaleItemRow>> items;
        std::map<QString, std::map<QString, qint64>> movements;
        qint64 orphanItems = 0;
        qint64 orphanMovements = 0;
    };
    const Snapshot stored = await(db.run([](Connection& c) {
        Snapshot s;
        for (const auto& row : c.select(QStringLiteral("SELECT id FROM sales")))
            s.items[row.text(u"id")];
        for (const auto& row : c.select(QStringLiteral("SELECT * FROM sale_items ORDER BY sale_id, line_no"))) {
            const auto item = SaleItemsTable().map(row);
            s.items[item.saleId].push_back(item);
        }
        for (const auto& row : c.select(QStringLiteral("SELECT * FROM stock_movements WHERE reason = 'sale'"))) {
            const auto movement = StockMovementsTable().map(row);
            s.movements[*movement.saleId][movement.productId] += movement.quantity;
        }
        s.orphanItems = c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM sale_items WHERE sale_id NOT IN (SELECT id FROM sales)"))
                            ->integer(u"n");
        s.orphanMovements = c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM stock_movements"
                                                       " WHERE reason = 'sale' AND sale_id NOT IN (SELECT id FROM sales)"))
                                ->integer(u"n");
        return s;
    }));
    EXPECT_EQ(stored.orphanItems, 0);
    EXPECT_EQ(stored.orphanMovements, 0);

    for (const auto& id : reported)
        EXPECT_TRUE(stored.items.count(id)) << "reported sale missing: " << id.toStdString();

    std::map<QString, qint64> taken;
    for (const auto& [id, items] : stored.items) {
        const qint64 n = numberOf(id);
        ASSERT_GE(n, 0) << id.toStdString();
        const auto planned = plannedLines(n);
        ASSERT_EQ(items.size(), planned.size()) << "sale stored partly: " << id.toStdString();
        for (size_t i = 0; i < planned.size(); ++i) {
            EXPECT_EQ(items[i].productId, planned[i].productId());
            EXPECT_EQ(items[i].quantity, planned[i].quantity());
        }
        const auto expected = takenByTrackedProduct(planned);
        std::map<QString, qint64> movements;
        if (auto it = stored.movements.find(id); it != stored.movements.end())
            movements = it->second;
        ASSERT_EQ(movements.size(), expected.size()) << "movements stored partly: " << id.toStdString();
        for (const auto& [productId, quantity] : expected) {
            EXPECT_EQ(movements[productId], -quantity);
            taken[productId] += quantity;
        }
    }
    for (const auto& productId : kTracked)
        EXPECT_EQ(await(dao.stockOf(productId)), kOpeningStock - taken[productId]) << productId.toStdString();
    await(db.close());
}

} // namespace

// The child side: records sales until it is killed, reporting each sale id
// on stdout once checkout has returned. Skipped unless the crash test
// below started this program as its child.
TEST(PosDaoCrashChild, RecordSalesUntilKilled)
{
    const QString path = qEnvironmentVariable(kChildDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of PosDaoCrashTest";
    const int round = qEnvironmentVariableIntValue(kChildRound);
    PosDatabase db(Database::open(path));
    PosDao dao(db, {}, QStringLiteral("crash-till"));
    for (qint64 n = 0;; ++n) {
        const auto lines = plannedLines(n);
        qint64 total = 0;
        for (const auto& line : lines)
            total += line.price() * line.quantity();
        const QString id = await(dao.checkout(0, lines, QStringLiteral("cash"), total, std::nullopt, QStringLiteral("Ani"),
                                              {.saleId = saleIdOf(round, n)}));
        std::printf("SALE %s\n", id.toUtf8().constData());
        std::fflush(stdout);
    }
}

TEST(PosDaoCrashTest, KilledWhileSellingKeepsEveryReportedSaleWholeAndNoPartialOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("store.db"));
    createStore(path);

    std::mt19937 random(20240315);
    std::uniform_int_distribution<int> killAfterMs(0, 250);
    std::set<QString> reported;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildDatabase), path);
        env.insert(QString::fromLatin1(kChildRound), QString::number(round));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PosDaoCrashChild.RecordSalesUntilKilled")});
        ASSERT_TRUE(child.waitForStarted(30000));

        // Kill at a random moment once the child is selling.
        QByteArray output;
        while (!output.contains("SALE ") && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("SALE ")) << child.readAllStandardError().toStdString();
        QThread::msleep(killAfterMs(random)); // the kill's random moment is the test, not a wait
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));
        output += child.readAllStandardOutput();

        // Only complete lines count: a line cut by the kill was not reported.
        auto lines = output.split('\n');
        lines.removeLast(); // what follows the last line feed: empty, or a cut line
        qsizetype roundSales = 0;
        for (const auto& line : lines) {
            if (line.startsWith("SALE ")) {
                reported.insert(QString::fromUtf8(line.mid(5)));
                ++roundSales;
            }
        }
        EXPECT_GT(roundSales, 0);
        verifyStore(path, reported);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}
