#pragma once

#include "data/db/engine/LiveQuery.h"
#include "data/db/engine/LiveSource.h"
#include "data/db/engine/SqlRow.h"

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

// The worker side of a sales-list live query (list, count, day totals)
// whose statement is chosen on every run: read picks the way to the
// matching sales (see PosDao::_salesRowsIn) and returns their rows; map
// turns them into the value. As with a plain live query, a value is sent
// only when the rows changed.
template <class T>
class SalesListSource : public LiveSource
{
public:
    SalesListSource(std::function<SqlRows(Connection&)> read, std::function<T(const SqlRows&)> map)
        : _read(std::move(read)), _map(std::move(map))
    {
    }

    QSet<QString> tables() const override
    {
        return {QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("sale_voids")};
    }

    std::function<void(LiveQueryBase*)> run(Connection& connection, const QSet<QString>*) override
    {
        SqlRows rows = _read(connection);
        if (_last && *_last == rows)
            return {};
        auto value = std::make_shared<T>(_map(rows));
        _last = std::move(rows);
        return [value](LiveQueryBase* query) { static_cast<LiveQuery<T>*>(query)->deliver(std::move(*value)); };
    }

private:
    std::function<SqlRows(Connection&)> _read;
    std::function<T(const SqlRows&)> _map;
    std::optional<SqlRows> _last;
};

} // namespace varnoq
