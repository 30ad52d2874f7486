#pragma once

#include "data/db/tests/StoreFixture.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace varnoq::testing {

// One line of a sale written by SalesFixture::addSale.
struct FixtureLine
{
    QString productId = {};
    QString name = {};
    qint64 price = 0;
    qint64 quantity = 1;
    std::optional<qint64> costPrice = std::nullopt;
};

// What a sale written by SalesFixture::addSale holds besides its lines.
struct FixtureSale
{
    QString id = {};
    // Creation time, UTC text as stored.
    QString createdAt = {};
    qint64 discount = 0;
    QString method = QStringLiteral("cash");
    qint64 taxMinor = 0;
    std::optional<QString> staffId = std::nullopt;
    QString staffName = QStringLiteral("Pemilik");
    QString orderType = QStringLiteral("dine_in");
    bool synced = false;
};

// A store with sales written straight into its tables, with any creation
// time (checkout always stamps the clock's now).
class SalesFixture : public StoreFixture
{
protected:
    // The sale and its lines; total = lines less the discount plus taxMinor
    // when addTax, else lines less the discount.
    void addSale(const FixtureSale& sale, const std::vector<FixtureLine>& lines, bool addTax = false);
    // A void of the sale with the key "void:" + sale id, or the given one (a
    // void pulled from another till keeps the id that till gave it).
    void addVoid(const QString& saleId, const QString& at, bool synced = false, const QString& voidId = {},
                 const QString& reason = QStringLiteral("Salah input"));
    void addCategory(const QString& id, const QString& name, bool active = true);
    void setCategory(const QString& productId, const QString& categoryId);

    // UTC text of a local wall-clock time in the process's current zone.
    static QString localUtc(int year, int month, int day, int hour, int minute, int second = 0);
};

} // namespace varnoq::testing
