#pragma once

#include "CheckoutStore.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "data/db/schema/SystemDatabase.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QByteArray>

#include <memory>

namespace varnoq::testing {

// Sets the process's time zone for a test's lifetime (TZ and tzset).
class ZoneScope
{
public:
    explicit ZoneScope(const char* zone);
    ~ZoneScope();

private:
    QByteArray _previous;
    bool _had;
};

// A real store file (checkout fixture) in Asia/Jakarta, with a system
// database, the string table and a container whose data access is the
// store's.
class HistoryStore : public CheckoutStore
{
protected:
    HistoryStore();
    ~HistoryStore() override;

    // Records a cash or non-cash sale at a UTC time; gives its id.
    QString sellAt(const QDateTime& utc, qint64 price, qint64 quantity = 1, const QString& method = "cash",
                   const QString& staff = "Ani", const QString& item = "Kopi susu", qint64 paid = -1);
    void voidSale(const QString& id, const QString& reason = "Salah input");
    // A sale stored before the amount bound (or pulled from a faulty peer):
    // total 5e18, two lines of 5e18 units each, written straight to the file.
    void insertSalePast64Bits(const QString& id, const QDateTime& utc);
    // Waits until the container's sales list, count and totals are loaded.
    void settleLists();

    ZoneScope _zone{"Asia/Jakarta"};
    SystemDao _system;
    std::shared_ptr<const AppLocalizations> _strings;
    std::unique_ptr<Container> _container;
};

} // namespace varnoq::testing
