/*
 * Turns the user's filter and the container's sales, count and day totals into rows and texts for
 * QML. A filter call goes through applyFilter, which writes the limit and filter providers;
 * changes in the three results come back through the listeners into rebuild, which remakes the
 * rows and signals. Getters such as state and countText read the container when called and fall
 * back on values that rebuild kept. Row indices point into _shown, so they hold until the next
 * rebuild.
 */
#include "features/history/HistoryController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "core/Clock.h"
#include "core/DateTexts.h"
#include "core/LocalDays.h"
#include "core/MoneyFormat.h"
#include "core/receipt/ReceiptText.h"
#include "features/history/HistoryDayLabels.h"
#include "features/history/HistoryDaySheetController.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

namespace {

constexpr int kPage = 100;
constexpr qreal kLoadMoreReach = 320;

// "Set the day to this" (none included), as applyFilter's day argument.
std::optional<std::optional<QDateTime>> dayArgument(std::optional<QDateTime> day)
{
    // The outer optional is engaged even when the inner one is empty. A bare std::nullopt would
    // make the outer one empty, which applyFilter takes as "leave the day as it is".
    return std::optional<std::optional<QDateTime>>(std::in_place, std::move(day));
}

} // namespace

HistoryController::HistoryController(Container& container, std::shared_ptr<const AppLocalizations> strings,
                                     std::shared_ptr<const Clock> clock, QObject* parent)
    : QObject(parent), _container(container), _strings(std::move(strings)), _clock(std::move(clock))
{
    const AppLocalizations& s = *_strings;
    _text = {
        {"title", s.shellTabHistory()},
        {"pickSaleTitle", s.historyPickSaleTitle()},
        {"pickSaleBody", s.historyPickSaleBody()},
        {"errorTitle", s.errorGeneric()},
        {"retry", s.historyRetry()},
        {"noMatchTitle", s.historyNoMatchTitle()},
        {"noMatchBody", s.historyNoMatchBody()},
        {"clearFilters", s.historyClearFilters()},
        {"emptyTitle", s.historyEmptyTitle()},
        {"emptyBody", s.historyEmptyBody()},
        {"startSale", s.historyStartSale()},
        {"loadMore", s.historyLoadMore()},
        {"voided", s.historyVoided()},
        {"pending", s.syncWaiting()},
        {"searchHint", s.historySearchHint()},
        {"clearSearch", s.historyClearSearch()},
        {"showVoided", s.historyShowVoided()},
        {"hideVoided", s.historyHideVoided()},
        {"voidedHidden", s.historyVoidedHidden()},
    };
    // The inputs start from the filter the container already holds, so the bar agrees with the
    // list from the first rebuild on.
    const SalesFilter& stored = _container.read(historyFilterProvider);
    _input.query = stored.query;
    _input.hideVoided = stored.visibility == SaleVisibility::live;
    _input.day = stored.day;
    follow();
}

HistoryController::~HistoryController() = default;

QDateTime HistoryController::now() const
{
    return _clock ? _clock->now().toLocalTime() : QDateTime::currentDateTime();
}

void HistoryController::follow()
{
    delete _follows;
    _follows = new QObject(this);
    auto update = [this](const auto&) { rebuild(); };
    _container.listen<AsyncValue<std::vector<SaleView>>>(salesListProvider, _follows,
                                                         [update](const auto&, const auto& v) { update(v); });
    _container.listen<AsyncValue<qint64>>(salesCountProvider, _follows,
                                          [update](const auto&, const auto& v) { update(v); });
    _container.listen<AsyncValue<QMap<QString, DayTotals>>>(salesDayTotalsProvider, _follows,
                                                            [update](const auto&, const auto& v) { update(v); });
    // Fills the rows from whatever the providers hold now, without waiting for a first change.
    rebuild();
}

void HistoryController::rebuild()
{
    const auto& list = _container.read(salesListProvider);
    const auto& count = _container.read(salesCountProvider);
    const auto& totals = _container.read(salesDayTotalsProvider);
    // The three are kept together, and only when a list is there, so an old count is not paired
    // with a newer list. If the list came before its count, _lastCount is empty until the count's
    // own listener runs this again.
    if (list.value) {
        _lastSales = list.value;
        _lastCount = count.value;
        _lastDayTotals = totals.value;
    }
    _shown = list.value ? *list.value : _lastSales.value_or(std::vector<SaleView>{});
    const QMap<QString, DayTotals> days = totals.value ? *totals.value : _lastDayTotals.value_or(QMap<QString, DayTotals>{});

    // The pane follows fresh data of the selected sale.
    if (_selected) {
        // A selected sale that is no longer in the list stays selected with its last known data.
        // _paneDetail turns null by itself when the pane's owner deletes the detail.
        for (const auto& sale : _shown) {
            if (sale.sale().id == _selected->sale().id) {
                _selected = sale;
                if (_paneDetail)
                    _paneDetail->setSale(sale);
                break;
            }
        }
    }

    const AppLocalizations& s = *_strings;
    const QDateTime today = now();
    QVariantList rows;
    QString lastKey;
    for (int i = 0; i < int(_shown.size()); ++i) {
        const SaleView& view = _shown[size_t(i)];
        const SaleRow& sale = view.sale();
        // Days are local: a sale stored as 2024-02-04T18:30:00.000Z is at 01:30 on 5 February in
        // UTC+7 and goes under that day.
        const QDateTime local = QDateTime::fromString(sale.createdAt, Qt::ISODateWithMs).toLocalTime();
        const QString key = localDayKey(local);
        // Each key is compared with the previous row's alone, so the list must come sorted by
        // time; otherwise a day would get a second header. The i == 0 test gives the first sale a
        // header whatever its key is.
        if (i == 0 || key != lastKey) {
            lastKey = key;
            // The summary is taken from the day totals, not added up from the loaded rows; a day
            // missing there gets an empty one.
            rows.append(QVariantMap{
                {"kind", "day"},
                {"label", historyDayLabel(s, local, today)},
                {"summary", daySummary(days.contains(key) ? std::optional<DayTotals>(days.value(key)) : std::nullopt)},
            });
        }
        QStringList meta{sale.staffName, sale.method == QLatin1String("cash") ? s.paymentCash() : s.paymentNonCash(),
                         view.itemCount() ? s.checkoutItems(*view.itemCount()) : s.amountUnreadable()};
        // The index counts sales without the day headers: under a single header, the sale in row 1
        // has index 0, which is what saleAt expects.
        rows.append(QVariantMap{
            {"kind", "sale"},
            {"index", i},
            {"id", sale.id},
            {"time", formatClock(sale.createdAt)},
            {"receiptNo", QStringLiteral("#") + view.receiptNo()},
            {"total", money(sale.total)},
            {"meta", meta.join(QStringLiteral(" · "))},
            {"queue", saleQueueLabel(sale).value_or(QString())},
            {"voided", view.voided()},
            {"pending", !sale.synced && !view.voided()},
            {"selected", _selected && _selected->sale().id == sale.id},
        });
    }
    // The rows must be in place before the signals, since bindings read them again as soon as
    // these fire.
    _rows = rows;
    emit listChanged();
    emit selectionChanged();
}

QString HistoryController::daySummary(const std::optional<DayTotals>& totals) const
{
    if (!totals)
        return {};
    QStringList parts;
    // With 3 live sales and 1 void there are three parts; with 0 live and 2 voids just the void
    // count, and with neither an empty string.
    if (totals->live > 0) {
        parts << _strings->historyDayCount(totals->live);
        parts << (totals->total ? money(*totals->total) : _strings->amountUnreadable());
    }
    if (totals->voids > 0)
        parts << _strings->historyDayVoids(totals->voids);
    return parts.join(QStringLiteral(" · "));
}

QString HistoryController::dayLabel() const
{
    const QDateTime today = now();
    if (_input.day)
        return historyDayLabel(*_strings, *_input.day, today);
    // Without a chosen day the filter may still show one, and that case is labelled as today.
    if (historyShownDay(_input, today))
        return _strings->salesRangeToday();
    return _strings->historyAllDays();
}

bool HistoryController::dayMarked() const
{
    return historyShownDay(_input, now()).has_value();
}

QString HistoryController::countText() const
{
    const auto& count = _container.read(salesCountProvider);
    // A count of 0 is a value and gives a text; just a missing one falls back on the kept count.
    const std::optional<qint64> n = count.value ? count.value : _lastCount;
    return n ? _strings->historyDayCount(*n) : QString();
}

QString HistoryController::state() const
{
    // Loading and error appear only while no list has ever arrived. A later failure leaves the
    // earlier rows on screen, though errorText then has the message.
    const auto& list = _container.read(salesListProvider);
    if (!list.value && !_lastSales)
        return list.error ? QStringLiteral("error") : QStringLiteral("loading");
    if (!_shown.empty())
        return QStringLiteral("list");
    return _container.read(historyFilterProvider).isFiltered() ? QStringLiteral("noMatch") : QStringLiteral("empty");
}

QString HistoryController::errorText() const
{
    return _container.read(salesListProvider).error.value_or(QString());
}

bool HistoryController::hasMore() const
{
    const auto& count = _container.read(salesCountProvider);
    const qint64 n = count.value ? *count.value : _lastCount.value_or(0);
    return qint64(_shown.size()) < n;
}

bool HistoryController::loadingMore() const
{
    return _container.read(salesListProvider).loading;
}

int HistoryController::limit() const
{
    return _container.read(historyLimitProvider);
}

QDate HistoryController::calendarFirst() const
{
    return QDate(now().date().year() - 10, 1, 1);
}

QDate HistoryController::calendarLast() const
{
    return now().date();
}

QDate HistoryController::calendarInitial() const
{
    return _input.day ? _input.day->date() : now().date();
}

// An empty argument leaves its part of the filter alone, so callers pass just what they change.
void HistoryController::applyFilter(std::optional<QString> query, std::optional<bool> hideVoided,
                                    std::optional<std::optional<QDateTime>> day)
{
    HistoryFilterInput next = _input;
    if (query)
        next.query = *query;
    if (hideVoided)
        next.hideVoided = *hideVoided;
    if (day)
        next.day = *day;
    if (!(next == _input) && _selected) {
        _selected.reset();
        emit selectionChanged();
    }
    // The comparison has to come before _input is overwritten, or it would find no difference.
    const bool changed = !(next == _input);
    _input = next;
    // The limit is reset before the filter is set, so the new filter does not meet a limit raised
    // by earlier paging. Both are written even if the input is the same, because the resulting
    // filter also depends on the current time.
    _container.set(historyLimitProvider, kPage);
    _container.set(historyFilterProvider, historySalesFilter(*_strings, _input, now()));
    if (changed)
        emit filterChanged();
    rebuild();
}

void HistoryController::setQuery(const QString& text)
{
    applyFilter(text, std::nullopt, std::nullopt);
}

void HistoryController::clearQuery()
{
    emit queryReset(QString());
    applyFilter(QString(), std::nullopt, std::nullopt);
}

bool HistoryController::toggleVoided(bool hide)
{
    applyFilter(std::nullopt, hide, std::nullopt);
    return hide;
}

void HistoryController::resetFilters()
{
    emit queryReset(QString());
    applyFilter(QString(), false, dayArgument(std::nullopt));
}

void HistoryController::pickDay(const QDate& date)
{
    // QDate::fromString gives an invalid date for an empty or unparsable text, so pickDayText ends
    // up here with both.
    if (!date.isValid()) {
        clearDay();
        return;
    }
    applyFilter(std::nullopt, std::nullopt, dayArgument(startOfLocalDay(date, now())));
}

void HistoryController::clearDay()
{
    applyFilter(std::nullopt, std::nullopt, dayArgument(std::nullopt));
}

QObject* HistoryController::createDaySheet(QObject* owner)
{
    // A day the filter shows without one being chosen is marked too; an invalid date makes the
    // sheet mark its all-days row.
    const std::optional<QDateTime> marked = historyShownDay(_input, now());
    return new HistoryDaySheetController(_container, _strings, marked ? marked->date() : QDate(), now(), owner);
}

void HistoryController::loadMore()
{
    const auto& list = _container.read(salesListProvider);
    const auto& count = _container.read(salesCountProvider);
    const qint64 loaded = list.value ? qint64(list.value->size()) : 0;
    const qint64 total = count.value.value_or(0);
    const int current = limit();
    // The second test stops repeated scroll events from raising the limit while a page is on its
    // way: after 100 goes to 200, 100 loaded rows are fewer than 200 and nothing happens. With 250
    // sales the limit ends at 300, as 250 < 250 fails.
    if (loaded < total && loaded >= current)
        _container.set(historyLimitProvider, current + kPage);
}

void HistoryController::maybeLoadMore(qreal extentAfter)
{
    if (extentAfter <= kLoadMoreReach)
        loadMore();
}

void HistoryController::retry()
{
    // All three are invalidated, so that the count and totals are fetched anew along with the
    // list.
    _container.invalidate(salesListProvider);
    _container.invalidate(salesCountProvider);
    _container.invalidate(salesDayTotalsProvider);
    rebuild();
}

void HistoryController::open(int index, bool wide)
{
    if (!wide)
        return;
    const auto sale = saleAt(index);
    if (!sale)
        return;
    // An index out of range has returned above and leaves the earlier selection. The rebuild then
    // renews the selected flag in the rows.
    _selected = sale;
    rebuild();
}

void HistoryController::clearSelection()
{
    if (!_selected)
        return;
    _selected.reset();
    rebuild();
}

void HistoryController::startSale()
{
    _container.set(activeShellTabProvider, 0);
}

QObject* HistoryController::createSelectedDetail(QObject* owner)
{
    if (!_selected || !_detailServices)
        return nullptr;
    auto* detail = new HistorySaleDetailController(_detailServices(owner), *_selected, true, owner);
    // A weak pointer, as the detail belongs to `owner`. If a second pane detail is made, rebuild
    // updates the newer one alone.
    _paneDetail = detail;
    return detail;
}

QObject* HistoryController::createDetail(int index, QObject* owner)
{
    const auto sale = saleAt(index);
    if (!sale || !_detailServices)
        return nullptr;
    // Not remembered, so rebuild passes it no fresh data.
    return new HistorySaleDetailController(_detailServices(owner), *sale, false, owner);
}

std::optional<SaleView> HistoryController::saleAt(int index) const
{
    // QML may still hold an index from a longer list, so the range is checked on each call.
    if (index < 0 || index >= int(_shown.size()))
        return std::nullopt;
    return _shown[size_t(index)];
}

} // namespace varnoq
