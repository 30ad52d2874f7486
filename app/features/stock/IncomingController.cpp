/*
 * Builds one goods receipt from taps, searches, scans and new products, saves it, and turns the
 * draft and the saved receipts into rows for the page. Input methods change _draft and then call
 * draftChanged(). The row builders look each line up in _products, so a line whose product is gone
 * gives no row. editPrice() opens a sheet whose accepted signal writes a price back into the
 * draft. save() passes the gate, hands lines and price updates to the dao and, while the page is
 * shown, ends in saved() or failed(). Saved receipts arrive separately through _batchQuery.
 */
#include "features/stock/IncomingController.h"

#include "core/DateTexts.h"
#include "core/MoneyFormat.h"
#include "core/UiThread.h"
#include "data/db/DataFormatException.h"
#include "features/stock/IncomingPriceSheetController.h"
#include "features/stock/ReceiptSummaryText.h"
#include "features/stock/StockHistoryDays.h"

#include <QPointer>

namespace varnoq {

namespace {
// These refusal codes are keys, not readable text, so failed() swaps them for the general
// validation message.
bool isFormCode(const QString& message)
{
    return message == QLatin1String("incoming_quantity") || message == QLatin1String("no_incoming_lines")
        || message == QLatin1String("incoming_price") || message == QLatin1String("incoming_cost");
}

// A whole number of 1 to 7 digits; anything else is none.
std::optional<qint64> quantityOf(const QString& text)
{
    const QString t = text.trimmed();
    // Seven digits at most keeps the value at 9999999 or below, so toLongLong() cannot overflow.
    if (t.isEmpty() || t.size() > 7)
        return std::nullopt;
    // Only ASCII digits pass: "-5", "1.5" and "1 000" are refused, while "007" reads as 7.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}
} // namespace

// The names given to the base are the keys draftRows() puts in each row; change both together.
IncomingController::IncomingController(StockPageServices services, QObject* parent)
    : StockPageController(std::move(services),
                          {"key", "name", "active", "stockText", "quantity", "priceText", "priceChanged", "showPrice"},
                          parent)
{
    _batchQuery = _services.dao.watchIncomingBatches();
    // The subscription keeps its own copy of the receipts, because historyRows() and detailOf()
    // read _batches long after the callback has returned.
    _batchQuery->subscribe(this, [this](const std::vector<IncomingBatch>& batches) {
        _batches = batches;
        historyChanged();
    });
    start();
}

// No draft row shows the supplier, so notify() is enough here; the early return keeps a two-way
// binding from looping.
void IncomingController::setSupplier(const QString& supplier)
{
    if (_supplier == supplier)
        return;
    _supplier = supplier;
    notify();
}

void IncomingController::setCanViewProfit(bool can)
{
    if (_canViewProfit == can)
        return;
    // Each draft row carries this flag as showPrice, so the rows must be rebuilt and a plain
    // notify() would not do.
    _canViewProfit = can;
    draftChanged();
}

QString IncomingController::subtitle() const
{
    return _draft.isEmpty() ? _strings.stockIncomingIntro() : draftSummary();
}

QString IncomingController::draftSummary() const
{
    return _draft.isEmpty() ? _strings.incomingDraftEmptyMessage()
                            : _strings.incomingSummary(_draft.productCount(), _draft.units());
}

// Joins the trimmed supplier and note, leaving out a blank one: supplier "Budi" with a note of
// spaces gives just "Budi".
QString IncomingController::metaSummary() const
{
    QStringList parts;
    if (!_supplier.trimmed().isEmpty())
        parts.append(_supplier.trimmed());
    if (!_note.trimmed().isEmpty())
        parts.append(_note.trimmed());
    return parts.isEmpty() ? _strings.incomingMetaEmpty() : parts.join(QStringLiteral(" · "));
}

bool IncomingController::metaEmpty() const
{
    return _supplier.trimmed().isEmpty() && _note.trimmed().isEmpty();
}

void IncomingController::addOne(const QString& id)
{
    _draft.add(id);
    setError(std::nullopt);
    draftChanged();
}

void IncomingController::addTapped(const StockedProduct& product)
{
    addOne(product.product().id);
}

void IncomingController::addSearched(const StockedProduct& product)
{
    addOne(product.product().id);
}

void IncomingController::addCreated(const QString& id)
{
    _draft.add(id);
    draftChanged();
}

// Each known code adds one unit, so a code scanned twice raises its line by 2 and counts as 2 in
// found. Unknown codes are collected for scanFeedback(), which is called even when nothing was
// found; the old error then stays.
void IncomingController::addScanned(const QStringList& codes)
{
    if (codes.isEmpty())
        return;
    QStringList unknown;
    int found = 0;
    for (const QString& code : codes) {
        if (const auto id = idOfCode(code)) {
            _draft.add(*id);
            ++found;
        } else {
            unknown.append(code);
        }
    }
    if (found > 0) {
        setError(std::nullopt);
        draftChanged();
    }
    scanFeedback(found, unknown);
}

void IncomingController::quantityEdited(const QString& id, const QString& text)
{
    const auto quantity = quantityOf(text);
    // Zero is ignored here because setQuantity() would remove the line while the user is still
    // typing. The check for an existing line stops a late edit from bringing back a line that was
    // just removed, since the draft appends unknown ids.
    if (quantity && *quantity > 0 && _draft.quantityOf(id) > 0)
        setQuantity(id, *quantity);
}

// A quantity of 0 or less takes the line and its new price out of the draft.
void IncomingController::setQuantity(const QString& id, qint64 quantity)
{
    _draft.setQuantity(id, quantity);
    setError(std::nullopt);
    draftChanged();
}

void IncomingController::removeLine(const QString& id)
{
    _draft.remove(id);
    draftChanged();
}

// Without a draft price, draftRows() falls back to the product's own price and cost, and
// priceUpdates() sends nothing for the line.
void IncomingController::resetPrice(const QString& id)
{
    _draft.clearPrice(id);
    draftChanged();
}

// Returns null when the product is gone or has no line. The sheet has this page as its parent, so
// the QML engine does not take ownership; it goes at its own close() or with the page.
QObject* IncomingController::editPrice(const QString& id)
{
    const StockedProduct* product = _products.byId(id);
    if (!product || _draft.quantityOf(id) == 0)
        return nullptr;
    const ProductRow& row = product->product();
    const auto existing = _draft.priceOf(id);
    const qint64 price = existing ? existing->price() : row.price;
    // A draft price without a cost stays without one: the sheet opens with an empty cost field
    // rather than the product's old cost.
    const std::optional<qint64> cost = existing ? existing->costPrice() : row.costPrice;
    auto* sheet = new IncomingPriceSheetController(row.name, price, cost, _canViewProfit, _services.neighbours,
                                                   _services.strings, this);
    QPointer<IncomingController> self(this);
    // The id is captured by value because the signal comes after editPrice() has returned. If the
    // line was removed meanwhile, IncomingDraft::setPrice() ignores the price.
    connect(sheet, &IncomingPriceSheetController::accepted, this, [self, id](qint64 price, QVariant cost) {
        if (!self || !self->shown())
            return;
        // An invalid QVariant means the cost is not tracked, which differs from a valid cost of 0.
        self->_draft.setPrice(id, IncomingPrice(price, cost.isValid() ? std::optional<qint64>(cost.toLongLong())
                                                                       : std::nullopt));
        self->draftChanged();
    });
    return sheet;
}

std::vector<ProductPriceUpdate> IncomingController::priceUpdates() const
{
    std::vector<ProductPriceUpdate> updates;
    for (const auto& [id, quantity] : _draft.lines()) {
        const auto price = _draft.priceOf(id);
        const StockedProduct* product = _products.byId(id);
        if (!price || !product)
            continue;
        const ProductRow& row = product->product();
        // A change in either value is enough, and both are sent. With a product at 12000 and cost
        // 9000, a draft price of 12000 without cost still gives an update, while 12000 and 9000
        // gives none.
        if (price->price() != row.price || price->costPrice() != row.costPrice)
            updates.emplace_back(id, price->price(), price->costPrice());
    }
    return updates;
}

void IncomingController::save()
{
    QPointer<IncomingController> self(this);
    // The gate may call back later, so the guarded pointer is tested before the draft is read.
    // From then on each path, refusal included, must reach endSave().
    saveThroughGate([self] {
        if (!self)
            return;
        // A product that left the store while in the draft (an undone
        // import) gets no movement: it would be stock of nothing.
        std::vector<StockAdjustment> adjustments;
        qint64 units = 0;
        for (const auto& [id, quantity] : self->_draft.lines()) {
            if (!self->_products.byId(id))
                continue;
            adjustments.emplace_back(id, quantity);
            units += quantity;
        }
        if (adjustments.empty()) {
            self->setError(self->_strings.errorValidationFailed());
            self->endSave();
            return;
        }
        // Lines and units are counted now and captured by value, because saved() shows them after
        // the draft may have changed. With lines of 3 and 2 units where the second product is
        // gone, they are 1 and 3.
        const int lines = int(adjustments.size());
        self->setError(std::nullopt);
        self->setSaving(true);
        self->_services.dao
            .recordIncoming(adjustments, self->_note, self->_supplier, std::nullopt, self->priceUpdates())
            .then(uiThread(), [self, lines, units](QFuture<QString> result) {
                if (!self)
                    return;
                try {
                    // The future is already finished, so this does not block; it is here to
                    // rethrow a stored exception into the catch below.
                    result.waitForFinished();
                    if (self->shown())
                        self->saved(lines, units);
                } catch (...) {
                    if (self->shown())
                        self->failed(std::current_exception());
                }
                // Runs after success and failure alike, and also when the page is no longer shown.
                self->endSave();
            });
    });
}

void IncomingController::saved(int lines, qint64 units)
{
    requestSync();
    // All three parts are emptied before draftChanged(), so that listeners see one consistent
    // empty draft. The history is not touched here; it follows _batchQuery.
    _draft.clear();
    _supplier.clear();
    _note.clear();
    draftChanged();
    emit snackBar(_strings.incomingSaved(lines, units), false, _strings.stockViewHistory());
}

void IncomingController::failed(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DataFormatException& refusal) {
        // A refusal that is not a form code is shown with its own message.
        setError(isFormCode(refusal.message()) ? _strings.errorValidationFailed() : refusal.message());
    } catch (...) {
        // The draft stays; the page says so instead of staying silent.
        setError(unexpectedFailure("Saving a goods receipt failed", error));
    }
}

// Lines hold at least 1 unit, so a quantity of 0 means no line and becomes -1, the marker for a
// product outside the draft.
qint64 IncomingController::markerOf(const StockedProduct& product) const
{
    const qint64 quantity = _draft.quantityOf(product.product().id);
    return quantity > 0 ? quantity : -1;
}

QList<QVariantMap> IncomingController::draftRows() const
{
    QList<QVariantMap> rows;
    for (const auto& [id, quantity] : _draft.lines()) {
        const StockedProduct* product = _products.byId(id);
        if (!product)
            continue;
        const ProductRow& row = product->product();
        const auto price = _draft.priceOf(id);
        const qint64 shownPrice = price ? price->price() : row.price;
        const std::optional<qint64> shownCost = price ? price->costPrice() : row.costPrice;
        // A draft price equal to the product's is not marked as new, the same test as in
        // priceUpdates(); a different cost alone does mark it.
        const bool changedPrice = price && (price->price() != row.price || price->costPrice() != row.costPrice);
        QStringList parts{_strings.incomingPriceSell(money(shownPrice))};
        if (shownCost)
            parts.append(_strings.incomingPriceCost(money(*shownCost)));
        if (changedPrice)
            parts.append(_strings.incomingPriceNew());
        // The stock text pairs the present stock with the stock after receiving: 5 in stock and 3
        // received give 5 and 8.
        rows.append(QVariantMap{
            {QStringLiteral("key"), id},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("active"), row.active},
            {QStringLiteral("stockText"), _strings.opnameStockResult(product->stock(), product->stock() + quantity)},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("priceText"), parts.join(QStringLiteral(" · "))},
            {QStringLiteral("priceChanged"), changedPrice},
            {QStringLiteral("showPrice"), _canViewProfit},
        });
    }
    return rows;
}

namespace {
QString syncIcon(bool pending)
{
    return pending ? QStringLiteral("cloud-arrow-up") : QStringLiteral("cloud-check");
}
} // namespace

// Puts a heading row before the first receipt of each run of equal days. Receipts on days A, A, B
// give heading A, two entries, heading B, one entry. Receipts of one day must therefore be
// neighbours in _batches, or that day would get two headings with the same key.
QList<QVariantMap> IncomingController::historyRows() const
{
    QList<QVariantMap> rows;
    // The time is read once so that all the headings are labelled against the same moment, even
    // around midnight.
    const QDateTime now = _services.clock ? _services.clock->now() : QDateTime::currentDateTime();
    QString lastDay;
    for (const IncomingBatch& batch : _batches) {
        const QString day = stockHistoryDayKey(batch.at());
        if (rows.isEmpty() || day != lastDay) {
            rows.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("day:") + day},
                                    {QStringLiteral("kind"), QStringLiteral("day")},
                                    {QStringLiteral("label"), stockHistoryDayLabel(_strings, batch.at(), now)}});
            lastDay = day;
        }
        QStringList details;
        if (batch.supplier())
            details.append(*batch.supplier());
        if (batch.note())
            details.append(*batch.note());
        QStringList names;
        // At most two product names are listed, to keep the entry short; detailOf() gives all the
        // lines.
        for (int i = 0; i < batch.lines().size() && i < 2; ++i)
            names.append(batch.lines().at(i).productName());
        if (!names.isEmpty())
            details.append(names.join(QStringLiteral(", ")));
        const QString sync = batch.pending() ? _strings.syncWaiting() : _strings.syncSynced();
        rows.append(QVariantMap{
            {QStringLiteral("key"), batch.id()},
            {QStringLiteral("kind"), QStringLiteral("entry")},
            {QStringLiteral("summary"), receiptSummaryText(batch, _strings)},
            {QStringLiteral("time"), formatTime(batch.at())},
            {QStringLiteral("syncIcon"), syncIcon(batch.pending())},
            {QStringLiteral("syncLabel"), sync},
            {QStringLiteral("details"), details.isEmpty() ? sync : sync + QStringLiteral(" · ") + details.join(QStringLiteral(" · "))},
            {QStringLiteral("selected"), wide() && _selectedId == batch.id()},
        });
    }
    return rows;
}

// Looks the receipt up again in the latest _batches, so the sync state is current; an id no longer
// there gives an empty map.
QVariantMap IncomingController::detailOf(const QString& id) const
{
    for (const IncomingBatch& batch : _batches) {
        if (batch.id() != id)
            continue;
        QVariantList lines;
        for (const IncomingLine& line : batch.lines())
            lines.append(QVariantMap{{QStringLiteral("name"), line.productName()},
                                     {QStringLiteral("value"), QStringLiteral("+%1").arg(line.quantity())}});
        const QString summary = receiptSummaryText(batch, _strings);
        return QVariantMap{
            {QStringLiteral("id"), batch.id()},
            {QStringLiteral("subtitle"), formatDateTime(batch.at())},
            {QStringLiteral("summary"), summary},
            {QStringLiteral("syncIcon"), syncIcon(batch.pending())},
            {QStringLiteral("syncLabel"), batch.pending() ? _strings.syncWaiting() : _strings.syncSynced()},
            {QStringLiteral("supplier"), batch.supplier().value_or(QString())},
            {QStringLiteral("note"), batch.note().value_or(QString())},
            {QStringLiteral("lines"), lines},
            {QStringLiteral("total"), summary},
        };
    }
    return {};
}

} // namespace varnoq
