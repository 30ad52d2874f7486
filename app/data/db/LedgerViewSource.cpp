/*
 * Decides after each commit whether the statement must run, and then whether its rows differ from
 * the last ones; reasons to run gather in _stale.
 */
#include "data/db/LedgerViewSource.h"

#include "data/db/engine/Connection.h"

namespace varnoq {

namespace {
const QString kLedger = QStringLiteral("stock_movements");
} // namespace

LedgerViewSource::LedgerViewSource(QString sql, SqlParams params, QSet<QString> tables, Part part,
                                   std::function<Apply(const SqlRows&)> map, QString productId)
    : _sql(std::move(sql)), _params(std::move(params)), _tables(std::move(tables)), _part(part), _map(std::move(map)),
      _productId(productId.toStdString())
{
}

LedgerViewSource::Apply LedgerViewSource::run(Connection& connection, const QSet<QString>* written)
{
    if (!_touched)
        _touched = StockTotals::of(connection)->subscribe(); // before the first read: no commit is missed
    if (!written || !_last)
        _stale = true;
    if (written) {
        // The ledger alone is no reason to run; the flags below tell whether this view's part of
        // it changed.
        for (const auto& table : *written)
            _stale = _stale || table != kLedger;
        switch (_part) {
        case Part::ReceiptMovements:
            _stale = _stale || _touched->incoming;
            break;
        case Part::CountMovements:
            _stale = _stale || _touched->opname;
            break;
        case Part::ProductMovements:
            _stale = _stale || _touched->products.contains(_productId);
            break;
        }
    }
    // Cleared even when nothing is stale, so that the next commit is judged by its own movements;
    // _stale already holds what mattered.
    _touched->clear();
    if (!_stale)
        return {};
    // Stays stale until a run ends well (an interrupted one runs again).
    SqlRows rows = connection.select(_sql, _params);
    if (_last && *_last == rows) {
        _stale = false;
        return {};
    }
    Apply apply = _map(rows);
    // Kept only after _map has returned, so a map that throws leaves the view stale with its old
    // rows.
    _last = std::move(rows);
    _stale = false;
    return apply;
}

} // namespace varnoq
