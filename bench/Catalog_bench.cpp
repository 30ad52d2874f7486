// The catalogue tab at 100,000 products:
// - one keystroke of search with each stock filter and sort: from the text
//   change to the rows the list shows (the controller's part of the frame;
//   the list draws only the rows on screen);
// - the keys kept with a new product list (names lower-cased, stock and price
//   orders), paid once per delivered list, not per keystroke.
//
//   build/<dir>/bench/Catalog_bench
#include "data/db/schema/PosDatabase.h"
#include "features/catalog/CatalogLists.h"
#include "features/catalog/CatalogScreenController.h"
#include "features/catalog/CatalogHost.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace varnoq;

namespace {

constexpr int kProducts = 100'000;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "Catalog_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

class IdleHost : public CatalogHost
{
public:
    QFuture<bool> requireCashierAccess(CashierPermission) override { return QtFuture::makeReadyFuture(true); }
    void triggerSync() override {}
    void openPage(const QString&) override {}
    QString pickPictureFile() override { return QString(); }
};

const std::vector<StockedProduct>& products()
{
    static const std::vector<StockedProduct> list = [] {
        static const char* words[] = {"Beras", "Gula", "Kopi", "Teh", "Sabun", "Minyak", "Susu", "Roti", "Mie", "Garam"};
        std::mt19937 rng(7);
        std::vector<StockedProduct> out;
        out.reserve(kProducts);
        for (int i = 0; i < kProducts; ++i) {
            ProductRow row;
            row.id = QStringLiteral("p%1").arg(i);
            row.name = QStringLiteral("%1 %2 %3").arg(QLatin1String(words[i % 10])).arg(i).arg(QLatin1String(words[(i / 10) % 10]));
            row.barcode = QStringLiteral("899%1").arg(i, 7, 10, QLatin1Char('0'));
            row.price = 1000 + qint64(rng() % 200) * 500;
            row.active = i % 17 != 0;
            row.categoryId = QStringLiteral("c%1").arg(i % 12);
            out.emplace_back(row, qint64(rng() % 60) - 5, true, std::nullopt);
        }
        std::sort(out.begin(), out.end(), [](const StockedProduct& a, const StockedProduct& b) {
            return a.product().name.compare(b.product().name, Qt::CaseInsensitive) < 0;
        });
        return out;
    }();
    return list;
}

std::vector<CategoryRow> categories()
{
    std::vector<CategoryRow> out;
    for (int i = 0; i < 12; ++i) {
        CategoryRow c;
        c.id = QStringLiteral("c%1").arg(i);
        c.name = QStringLiteral("Kategori %1").arg(i);
        c.sortOrder = (i + 1) * 10;
        c.active = true;
        out.push_back(c);
    }
    return out;
}

// One keystroke: the query grows by one character, the rows follow.
void BM_SearchKeystroke(benchmark::State& state)
{
    ensureApplication();
    IdleHost host;
    // The screen holds a store for its writes; the keystrokes never reach it.
    static QTemporaryDir folder;
    static const PosDatabase store(Database::open(folder.filePath(QStringLiteral("catalog.db"))));
    CatalogScreenController screen(PosDao(store), &host,
                                   lookupAppLocalizations(QStringLiteral("id")), nullptr);
    screen.setCategories(categories());
    screen.setProducts(products());
    screen.setStockFilterIndex(int(state.range(0)));
    screen.setStockSortIndex(int(state.range(1)));
    const QStringList texts{QStringLiteral("k"), QStringLiteral("ko"), QStringLiteral("kop"), QStringLiteral("kopi"),
                            QStringLiteral("kopi 1"), QStringLiteral("kopi 12")};
    int i = 0;
    for (auto _ : state) {
        screen.setSearchText(texts[i % texts.size()]);
        benchmark::DoNotOptimize(screen.rowsModel().count());
        ++i;
    }
    state.SetLabel(QStringLiteral("filter %1 sort %2").arg(state.range(0)).arg(state.range(1)).toStdString());
}
BENCHMARK(BM_SearchKeystroke)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// A new product list arrives (after any write): the keys and orders are made again.
void BM_ProductListDelivered(benchmark::State& state)
{
    for (auto _ : state) {
        CatalogSearchKeys keys = CatalogSearchKeys::of(products());
        benchmark::DoNotOptimize(keys.byPrice.data());
    }
}
BENCHMARK(BM_ProductListDelivered)->Unit(benchmark::kMillisecond);

} // namespace
