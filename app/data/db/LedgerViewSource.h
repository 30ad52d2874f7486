#pragma once

#include "data/db/StockTotals.h"
#include "data/db/engine/LiveQuery.h"
#include "data/db/engine/LiveSource.h"
#include "data/db/engine/SqlRow.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace varnoq {

// A live view given as one statement that reads a part of the stock ledger:
// the movements of goods receipts, of stock counts, or of one product. It
// runs again after a commit that wrote one of its other tables, or that
// inserted, deleted or changed a movement of its part (as the worker's
// StockTotals saw them); a sale, which writes other movements, leaves it
// be. Otherwise as Database::watch: the value only when the rows changed.
class LedgerViewSource : public LiveSource
{
public:
    enum class Part { ReceiptMovements, CountMovements, ProductMovements };
    using Apply = std::function<void(LiveQueryBase*)>;

    template <class T>
    static std::shared_ptr<LedgerViewSource> make(QString sql, SqlParams params, QSet<QString> tables, Part part,
                                                  std::function<T(const SqlRows&)> map, QString productId = {})
    {
        auto mapRows = [map = std::move(map)](const SqlRows& rows) -> Apply {
            auto value = std::make_shared<T>(map(rows));
            return [value](LiveQueryBase* q) { static_cast<LiveQuery<T>*>(q)->deliver(std::move(*value)); };
        };
        return std::make_shared<LedgerViewSource>(std::move(sql), std::move(params), std::move(tables), part,
                                                  std::move(mapRows), std::move(productId));
    }

    LedgerViewSource(QString sql, SqlParams params, QSet<QString> tables, Part part,
                     std::function<Apply(const SqlRows&)> map, QString productId);

    QSet<QString> tables() const override { return _tables; }
    Apply run(Connection& connection, const QSet<QString>* written) override;

private:
    QString _sql;
    SqlParams _params;
    QSet<QString> _tables;
    Part _part;
    std::function<Apply(const SqlRows&)> _map;
    std::string _productId;
    std::shared_ptr<StockTotals::Touched> _touched;
    std::optional<SqlRows> _last;
    bool _stale = true;
};

} // namespace varnoq
