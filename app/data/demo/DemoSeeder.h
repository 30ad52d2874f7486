#pragma once

#include "data/db/PosDao.h"

#include <QFuture>
#include <QString>

namespace varnoq {

// Fills an empty store database with the sample shop of the demo: profile,
// four categories, fourteen products with opening stock, two staff members,
// a goods receipt, a stock count, thirty sales over the ten days before today
// and two voids. Everything is dated in the past from the dao's clock, with a
// seeder clock of its own. Writes nothing unless the store is empty
// (PosDao::isEmptyStore). With a currency that has minor units, prices and
// costs are a tenth (300 = 3.00 instead of 3000 rupiah).
class DemoSeeder
{
public:
    static QFuture<void> seed(const PosDao& dao, const QString& currency);
};

inline QFuture<void> seedDemoStore(const PosDao& dao, const QString& currency)
{
    return DemoSeeder::seed(dao, currency);
}

} // namespace varnoq
