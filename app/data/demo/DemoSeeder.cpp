/*
 * Fills an empty store with a small shop and about ten days of trading, through the same PosDao
 * calls as real use. The steps are queued first and then run one after another: identity,
 * settings, categories, products, staff, a delivery, a stock count, sales and finally voids. They
 * share a Seeding object whose hand-set clock is moved before dated work, so the records get past
 * times. Fixed tables and arithmetic on the sale number choose the contents, so no randomness is
 * involved.
 */
#include "data/demo/DemoSeeder.h"

#include "core/ManualClock.h"
#include "core/MoneyFormat.h"
#include "data/demo/AsyncSequence.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <array>
#include <vector>

namespace varnoq {

namespace {

struct DemoCategory
{
    const char* id;
    const char* name;
};

struct DemoProduct
{
    const char* id;
    const char* name;
    // Price and cost are in whole rupiah and go through Seeding::amount before they are saved.
    qint64 price;
    qint64 cost;
    qint64 openingStock;
    const char* categoryId;
    bool soldOut;
    const char* barcode; // nullptr: none
};

struct BasketLine
{
    // An index into kProducts, so reordering that table changes the baskets and the counts.
    int product;
    qint64 quantity;
};

const std::array<DemoCategory, 4> kCategories{{
    {"demo:cat:minuman", "Minuman"},
    {"demo:cat:makanan", "Makanan Ringan"},
    {"demo:cat:sembako", "Sembako"},
    {"demo:cat:rumah", "Peralatan Rumah"},
}};

const std::array<DemoProduct, 14> kProducts{{
    {"demo:prod:kopi", "Kopi Sachet", 3000, 2500, 40, "demo:cat:minuman", false, "8990000000011"},
    {"demo:prod:teh", "Teh Celup", 5000, 4000, 30, "demo:cat:minuman", false, nullptr},
    {"demo:prod:air", "Air Mineral", 4000, 3000, 60, "demo:cat:minuman", false, "8990000000028"},
    {"demo:prod:susu", "Susu UHT", 8000, 6500, 24, "demo:cat:minuman", false, nullptr},
    {"demo:prod:mie", "Mie Instan", 3500, 2900, 50, "demo:cat:makanan", false, "8990000000035"},
    {"demo:prod:keripik", "Keripik Singkong", 10000, 7000, 25, "demo:cat:makanan", false, nullptr},
    {"demo:prod:biskuit", "Biskuit Cokelat", 12000, 9000, 22, "demo:cat:makanan", false, nullptr},
    {"demo:prod:beras", "Beras 1 kg", 16000, 14000, 20, "demo:cat:sembako", false, nullptr},
    {"demo:prod:gula", "Gula Pasir 1 kg", 18000, 15500, 15, "demo:cat:sembako", false, nullptr},
    {"demo:prod:minyak", "Minyak Goreng 1 L", 19000, 16000, 18, "demo:cat:sembako", false, nullptr},
    {"demo:prod:telur", "Telur 1 kg", 28000, 25000, 12, "demo:cat:sembako", false, nullptr},
    {"demo:prod:sabun", "Sabun Mandi", 7000, 5500, 30, "demo:cat:rumah", false, nullptr},
    {"demo:prod:sampo", "Sampo Sachet", 2000, 1500, 45, "demo:cat:rumah", false, nullptr},
    {"demo:prod:tisu", "Tisu Gulung", 15000, 12000, 0, "demo:cat:rumah", true, nullptr},
}};

struct DemoStaff
{
    const char* id;
    const char* name;
};

const std::array<DemoStaff, 2> kStaff{{{"demo:staff:zuvo", "Zuvo"}, {"demo:staff:diza", "Diza"}}};

// Picked by sale number modulo 10, so sale 13 reuses basket 3: one Susu UHT and one Keripik
// Singkong.
const std::array<std::vector<BasketLine>, 10> kBaskets{{
    {{0, 2}, {4, 1}},
    {{1, 1}, {6, 1}},
    {{2, 3}},
    {{3, 1}, {5, 1}},
    {{7, 1}, {9, 1}},
    {{4, 2}, {12, 2}},
    {{0, 1}, {5, 2}},
    {{8, 1}, {10, 1}},
    {{2, 1}, {11, 1}},
    {{1, 2}, {6, 1}},
}};

// Sale times of day by sale number modulo 3, in minutes after local midnight.
const std::array<int, 3> kSaleMinutes{9 * 60 + 15, 13 * 60 + 40, 18 * 60 + 5};

struct DemoCount
{
    // The difference to the stock on hand that the count is to find, not the counted quantity.
    qint64 change;
    int product;
};

// Susu opens with 24 and is counted as 23. Beras has 20 plus 10 delivered and is counted as 32.
// Minyak stays at 18, a count without a difference.
const std::array<DemoCount, 3> kCounts{{{-1, 3}, {+2, 7}, {0, 9}}};

struct DemoVoid
{
    // The number of the sale to void, and the local hour on the day of that sale.
    int sale;
    int hour;
};

// Each hour must lie after the sale's own time. Sale 4 is made at 13:40 and voided at 20:00, sale
// 17 at 18:05 and voided at 21:00.
const std::array<DemoVoid, 2> kVoids{{{4, 20}, {17, 21}}};

// Three sales a day for ten days: sale 0 falls ten days ago and sale 29 yesterday, so today has
// none.
constexpr int kSales = 30;
constexpr qint64 kDaySeconds = 24 * 60 * 60;

QString text(const char* latin1)
{
    return QString::fromUtf8(latin1);
}

// Checkout and void both build the id here, which is how a void finds its sale.
QString saleId(int n)
{
    return QStringLiteral("demo:") + QStringLiteral("sale:") + QString::number(n);
}

// The seeding state shared by the steps.
struct Seeding
{
    // Works on the clock below, so moving that clock dates what this object writes.
    PosDao dao;
    std::shared_ptr<ManualClock> clock;
    QDateTime now;           // UTC, from the caller's clock
    QDateTime localMidnight; // today, local
    // When set, rupiah amounts are divided by ten to give minor units: 3500 becomes 350.
    bool minorUnits = false;
    // Filled by the steps that read the stock and used by the count step after them; same order as
    // kCounts.
    std::array<qint64, kCounts.size()> stockBeforeCount{};

    // A tenth, halves away from zero, when the currency has minor units.
    qint64 amount(qint64 rupiah) const { return minorUnits ? (rupiah + 5) / 10 : rupiah; }
    // Applies to sales 3, 10, 17 and 24.
    qint64 discountOf(int sale) const { return sale % 7 == 3 ? (minorUnits ? 100 : 1000) : 0; }
    // Local midnight of today minus (10 - floor(day / 3)) days of 24 hours, plus minutes.
    QDateTime dayOfSale(int sale, int minutes) const
    {
        // For sale 7, 7 / 3 is 2, so it lies 8 days back; with 820 minutes that is 13:40.
        return localMidnight.addSecs(-(10 - sale / 3) * kDaySeconds + qint64(minutes) * 60).toUTC();
    }
};

// Just queues the work; nothing is written until the sequence runs. The order matters: products
// before their stock is read, the delivery before the count, sales before their voids. Steps hold
// the shared state by shared pointer, so it lives as long as they do.
void addSeedSteps(AsyncSequence& steps, const std::shared_ptr<Seeding>& s, const QString& currency)
{
    // Capturing this reference by value copies the DAO into each lambda, so no step depends on the
    // reference.
    const PosDao& dao = s->dao;

    steps.add([dao] { return dao.ensureLocalIdentity(); });

    steps.add([s, dao] {
        // The clock stays at ten days ago for the settings, categories, products and staff, until
        // the delivery moves it.
        s->clock->set(s->now.addSecs(-10 * kDaySeconds));
        return dao.writeMeta(QStringLiteral("demo"), QStringLiteral("1"));
    });
    steps.add([dao] { return dao.writeMeta(QStringLiteral("onboarded"), QStringLiteral("1")); });
    steps.add([dao] { return dao.writeMeta(QStringLiteral("tillName"), QStringLiteral("Kasir Demo")); });

    steps.add([dao, currency] {
        ProfileUpdate profile;
        profile.name = QStringLiteral("Toko Demo");
        profile.address = QStringLiteral("Jl. Contoh No. 12");
        profile.phone = QStringLiteral("0812-0000-0000");
        profile.footer = QStringLiteral("Terima kasih sudah berbelanja");
        profile.currency = currency;
        profile.taxRateBp = 1100;
        profile.taxInclusive = true;
        profile.businessMode = QStringLiteral("retail");
        return dao.saveProfile(profile);
    });

    for (const DemoCategory& category : kCategories) {
        steps.add([dao, category] {
            return AsyncSequence::done(dao.saveCategory(text(category.id), text(category.name)));
        });
    }

    for (const DemoProduct& product : kProducts) {
        steps.add([s, dao, product] {
            ProductDraft draft;
            draft.id = text(product.id);
            draft.name = text(product.name);
            if (product.barcode)
                draft.barcode = text(product.barcode);
            draft.categoryId = text(product.categoryId);
            draft.price = s->amount(product.price);
            draft.costPrice = s->amount(product.cost);
            draft.tracked = true;
            // The stock is a number of pieces and is not scaled like the money amounts.
            draft.openingStock = product.openingStock;
            draft.soldOut = product.soldOut;
            return AsyncSequence::done(dao.saveProduct(draft));
        });
    }

    for (const DemoStaff& member : kStaff) {
        steps.add([dao, member] {
            return AsyncSequence::done(dao.saveStaff(text(member.id), text(member.name), true, std::nullopt));
        });
    }

    steps.add([s, dao] {
        s->clock->set(s->now.addSecs(-6 * kDaySeconds));
        const std::vector<StockAdjustment> received{{QStringLiteral("demo:prod:air"), 24},
                                                    {QStringLiteral("demo:prod:mie"), 20},
                                                    {QStringLiteral("demo:prod:beras"), 10}};
        return AsyncSequence::done(dao.recordIncoming(received, QStringLiteral("Kiriman mingguan"),
                                                      QStringLiteral("Supplier Demo"), QStringLiteral("demo:incoming:1")));
    });

    // Reading is asynchronous, so each stock gets a step of its own. The returned future is done
    // after the value has been stored, which lets the count step rely on it. No sale has been
    // written yet, so the values hold just opening stock and delivery.
    for (size_t i = 0; i < kCounts.size(); ++i) {
        steps.add([s, dao, i] {
            return dao.stockOf(text(kProducts[size_t(kCounts[i].product)].id)).then([s, i](qint64 stock) {
                s->stockBeforeCount[i] = stock;
            });
        });
    }
    steps.add([s, dao] {
        s->clock->set(s->now.addSecs(-4 * kDaySeconds));
        std::vector<OpnameCount> counts;
        for (size_t i = 0; i < kCounts.size(); ++i) {
            // Passes the counted quantity and the difference, which must agree: for susu 24 - 1 =
            // 23 and -1.
            counts.emplace_back(text(kProducts[size_t(kCounts[i].product)].id),
                                s->stockBeforeCount[i] + kCounts[i].change, kCounts[i].change);
        }
        return AsyncSequence::done(
            dao.recordOpname(counts, QStringLiteral("Hitung rak depan"), QStringLiteral("demo:opname:1")));
    });

    for (int n = 0; n < kSales; ++n) {
        steps.add([s, dao, n] {
            // The clock jumps back here, as sales are written after the delivery and the count but
            // dated from ten days ago on.
            s->clock->set(s->dayOfSale(n, kSaleMinutes[size_t(n % 3)]));
            std::vector<CartLine> lines;
            qint64 total = 0;
            // Sale 3 as an example: basket 3 is 8000 + 10000 = 18000, the discount is 1000 and
            // 17000 is paid in cash to the second cashier, at 09:15 nine days ago.
            for (const BasketLine& line : kBaskets[size_t(n % 10)]) {
                const DemoProduct& product = kProducts[size_t(line.product)];
                const qint64 price = s->amount(product.price);
                lines.emplace_back(text(product.id), text(product.name), price, line.quantity);
                total += price * line.quantity;
            }
            const qint64 discount = s->discountOf(n);
            const DemoStaff& cashier = kStaff[size_t(n % 2)];
            CheckoutOptions options;
            options.saleId = saleId(n);
            // The paid amount equals total minus discount, so no change is due. Sales 2, 6, 10 and
            // so on are non-cash.
            return AsyncSequence::done(dao.checkout(discount, lines,
                                                    n % 4 == 2 ? QStringLiteral("non_cash") : QStringLiteral("cash"),
                                                    total - discount, text(cashier.id), text(cashier.name), options));
        });
    }

    for (const DemoVoid& entry : kVoids) {
        steps.add([s, dao, entry] {
            // Goes back to the day of the sale, with the hour turned into minutes.
            s->clock->set(s->dayOfSale(entry.sale, entry.hour * 60));
            return AsyncSequence::done(dao.voidSale(saleId(entry.sale), QStringLiteral("Salah input")));
        });
    }
}

} // namespace

QFuture<void> DemoSeeder::seed(const PosDao& dao, const QString& currency)
{
    // A store that already holds data is left untouched and the future succeeds. The continuation
    // runs on the application object's thread, where AsyncSequence expects to be started.
    return dao.isEmptyStore()
        .then(QCoreApplication::instance(),
              [dao, currency](bool empty) -> QFuture<void> {
                  if (!empty)
                      return QtFuture::makeReadyFuture();
                  // The DAO without a clock is a placeholder to construct the struct; it is
                  // replaced before a step is queued.
                  auto s = std::make_shared<Seeding>(Seeding{
                      PosDao(dao.database(), nullptr, std::nullopt), nullptr, {}, {}, false, {}});
                  // The caller's clock is read once, so the dates below are all measured from the
                  // same moment.
                  s->now = dao.clock().now().toUTC();
                  s->clock = std::make_shared<ManualClock>(s->now);
                  // Must come after the clock is made and before addSeedSteps, which copies this
                  // DAO into the steps.
                  s->dao = PosDao(dao.database(), s->clock, std::nullopt);
                  s->localMidnight = QDateTime(s->now.toLocalTime().date(), QTime(0, 0), QTimeZone::systemTimeZone());
                  s->minorUnits = minorUnitsOf(currency) != 0;
                  AsyncSequence steps;
                  addSeedSteps(steps, s, currency);
                  // The local sequence may go out of scope, because run works on its own copy of
                  // the steps.
                  return steps.run();
              })
        .unwrap();
}

} // namespace varnoq
