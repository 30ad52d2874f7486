/*
 * Turns two live queries on one product, its stock movements and its price changes, into the
 * tiles, titles and states of a history view. Both queries stay open for the life of the
 * controller, and shown() picks which one the getters read. Nothing is cached: each getter works
 * from the query's present value. News from either query, a new kind and a new tracked state all
 * end in the one changed() signal, after which the view reads the getters again.
 */
#include "features/catalog/ProductHistoryController.h"

#include "core/DateTexts.h"
#include "core/MoneyFormat.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QVariantMap>

namespace varnoq {

// Both queries are started even for an untracked product, so a later setTracked(true) can show the
// movements without opening anything new.
ProductHistoryController::ProductHistoryController(PosDao dao, std::shared_ptr<const AppLocalizations> strings,
                                                   QString productId, bool tracked, int limit, QObject* parent)
    : QObject(parent)
    , _strings(std::move(strings))
    , _tracked(tracked)
    , _limit(limit)
    , _movements(dao.watchMovements(productId))
    , _prices(dao.watchPriceChanges(productId))
{
    // The two queries have different template types, so they are cast to the base class that
    // carries the signals. Ownership stays with the unique pointers.
    for (LiveQueryBase* q : {static_cast<LiveQueryBase*>(_movements.get()), static_cast<LiveQueryBase*>(_prices.get())}) {
        connect(q, &LiveQueryBase::changed, this, &ProductHistoryController::changed);
        // A failure is passed on as a change too, since loading() and errorText() both depend on
        // it. Without this the view would not learn that loading has ended.
        connect(q, &LiveQueryBase::failed, this, &ProductHistoryController::changed);
    }
}

ProductHistoryController::~ProductHistoryController() = default;

void ProductHistoryController::setTracked(bool tracked)
{
    if (_tracked == tracked)
        return;
    // _kind is left alone, so turning tracking off and on again returns to the kind chosen before.
    _tracked = tracked;
    emit changed();
}

void ProductHistoryController::setKindText(const QString& kind)
{
    // Every text other than "price" selects stock. The choice is stored even for an untracked
    // product, where shown() still answers price.
    const Kind k = kind == QStringLiteral("price") ? Kind::price : Kind::stock;
    if (k == _kind)
        return;
    _kind = k;
    emit changed();
}

QString ProductHistoryController::title() const
{
    return shown() == Kind::stock ? _strings->catalogueHistoryStockTitle() : _strings->catalogueHistoryPriceTitle();
}

bool ProductHistoryController::loading() const
{
    const LiveQueryBase* q = shown() == Kind::stock ? static_cast<const LiveQueryBase*>(_movements.get())
                                                    : static_cast<const LiveQueryBase*>(_prices.get());
    const bool has = shown() == Kind::stock ? _movements->value().has_value() : _prices->value().has_value();
    // Loading means neither a result nor an error has arrived. An empty vector is a result, so a
    // product without history is not loading.
    return !has && q->errorText().isEmpty();
}

QString ProductHistoryController::errorText() const
{
    const LiveQueryBase* q = shown() == Kind::stock ? static_cast<const LiveQueryBase*>(_movements.get())
                                                    : static_cast<const LiveQueryBase*>(_prices.get());
    // The query's own error text only decides whether there is an error; the person reads the
    // general message.
    return q->errorText().isEmpty() ? QString() : _strings->errorGeneric();
}

QString ProductHistoryController::emptyText() const
{
    return shown() == Kind::stock ? _strings->catalogueNoStockHistory() : _strings->catalogueNoPriceHistory();
}

int ProductHistoryController::total() const
{
    // Counts the rows the query holds, regardless of the limit, and gives 0 before the first
    // result. hasMore() relies on this: 8 rows with a limit of 5 leave more to see.
    if (shown() == Kind::stock)
        return _movements->value() ? int(_movements->value()->size()) : 0;
    return _prices->value() ? int(_prices->value()->size()) : 0;
}

QVariantList ProductHistoryController::entries() const
{
    QVariantList list;
    // An error hides the tiles even when the query still holds rows from before.
    if (!errorText().isEmpty())
        return list;
    // With a limit of 5, 3 rows give 3 tiles and 8 rows give 5; a negative limit gives all. Before
    // the first result total() is 0, so the loop never dereferences an empty optional.
    const int n = _limit >= 0 ? qMin(_limit, total()) : total();
    for (int i = 0; i < n; ++i) {
        QVariantMap tile = shown() == Kind::stock ? movementTile((*_movements->value())[size_t(i)])
                                                  : priceTile((*_prices->value())[size_t(i)]);
        // Marks the last tile shown, not the oldest row: with 8 rows and a limit of 5 it is index
        // 4.
        tile.insert("last", i == n - 1);
        list.append(tile);
    }
    return list;
}

QVariantMap ProductHistoryController::text() const
{
    return {{"stock", _strings->catalogueHistoryStock()},
            {"price", _strings->catalogueHistoryPrice()},
            {"viewAll", _strings->catalogueViewAll()},
            {"back", _strings->catalogueBack()}};
}

QString ProductHistoryController::movementLabel(const AppLocalizations& s, const QString& reason)
{
    // The table holds member function pointers and not texts, so one static table serves whichever
    // strings object is passed in.
    static const QHash<QString, QString (AppLocalizations::*)() const> labels{
        {"opening", &AppLocalizations::catalogueReasonOpening},   {"sale", &AppLocalizations::catalogueReasonSale},
        {"void", &AppLocalizations::catalogueReasonVoid},         {"incoming", &AppLocalizations::catalogueReasonIncoming},
        {"opname", &AppLocalizations::catalogueReasonOpname},     {"adjustment", &AppLocalizations::catalogueReasonAdjustment},
        {"damaged", &AppLocalizations::catalogueReasonDamaged},   {"expired", &AppLocalizations::catalogueReasonExpired},
        {"return", &AppLocalizations::catalogueReasonReturn},
    };
    const auto it = labels.constFind(reason);
    // An unknown reason is shown as its stored code, so the tile still has a title.
    return it == labels.constEnd() ? reason : (s.*(*it))();
}

QString ProductHistoryController::movementIcon(const QString& reason)
{
    static const QHash<QString, QString> icons{
        {"opening", "flag"},          {"sale", "cash-register"},   {"void", "arrow-counter-clockwise"},
        {"incoming", "truck"},        {"opname", "list-checks"},   {"adjustment", "sliders-horizontal"},
        {"damaged", "chart-bar"},     {"expired", "clock"},        {"return", "arrow-u-up-left"},
    };
    // An unknown reason gets the same icon as an adjustment.
    return icons.value(reason, QStringLiteral("sliders-horizontal"));
}

QVariantMap ProductHistoryController::movementTile(const StockMovementRow& row) const
{
    QString subtitle = formatTime(row.at);
    // An empty note is treated like a missing one, so no separator is left dangling.
    if (row.note && !row.note->isEmpty())
        subtitle += QStringLiteral(" · ") + *row.note;
    // A negative number brings its own sign, so only the others get a plus: 5 gives "+5", 0 gives
    // "+0" and -3 gives "-3".
    return {{"icon", movementIcon(row.reason)},
            {"title", movementLabel(*_strings, row.reason)},
            {"subtitle", subtitle},
            {"quantity", row.quantity >= 0 ? QStringLiteral("+") + QString::number(row.quantity) : QString::number(row.quantity)}};
}

QVariantMap ProductHistoryController::priceTile(const PriceChangeRow& row) const
{
    // A missing cost becomes a dash, which keeps it apart from a cost of zero.
    auto amount = [](const std::optional<qint64>& v) { return v ? money(*v) : QStringLiteral("—"); };
    QVariantList lines;
    // The cost line joins the price line only when the cost changed as well. When the price stayed
    // the same the cost line is added without a test, so a tile always has at least one line.
    if (row.priceFrom != row.priceTo) {
        lines.append(QVariantMap{{"label", _strings->cataloguePrice()},
                                 {"value", money(row.priceFrom) + QStringLiteral(" → ") + money(row.priceTo)}});
        if (row.costFrom != row.costTo)
            lines.append(QVariantMap{{"label", _strings->catalogueCost()},
                                     {"value", amount(row.costFrom) + QStringLiteral(" → ") + amount(row.costTo)}});
    } else {
        lines.append(QVariantMap{{"label", _strings->catalogueCost()},
                                 {"value", amount(row.costFrom) + QStringLiteral(" → ") + amount(row.costTo)}});
    }
    return {{"icon", QStringLiteral("tag")},
            {"lines", lines},
            {"subtitle", formatDateTime(row.at) + QStringLiteral(" · ") + row.staffName}};
}

} // namespace varnoq
