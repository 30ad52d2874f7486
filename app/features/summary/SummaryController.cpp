/*
 * Loads the figures of the chosen period and turns them into the maps that the summary tab shows.
 * A load sends a query through send(), gathers its results in a Run, passes through stepDetails()
 * for the previous window and publishes everything at once before rebuild(). The counter _loadSeq
 * decides which load may still change state: callbacks of older runs find that their number no
 * longer matches and leave quietly. User choices call load() directly, while background events go
 * through requestLoad() or mark the figures stale until the tab is active. Each path of the latest
 * load has to end in finish(), which clears _running and starts a waiting reload.
 */
#include "SummaryController.h"

#include "SummaryFigures.h"
#include "SummaryMonthSheetController.h"
#include "SummaryStockFigures.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "core/BusinessMode.h"
#include "core/Clock.h"
#include "core/DateTexts.h"
#include "core/LocalDays.h"
#include "core/SalesRangeLabels.h"
#include "features/shell/ShellStrings.h"
#include "features/shell/ShellTimers.h"

#include <QFutureWatcher>

#include <stdexcept>

namespace varnoq {

namespace {

// A load that finishes within this time never shows the loading state, which avoids a flicker.
constexpr int kSpinnerDelayMs = 180;
// One more than the 20 rows of the full best-sellers sheet: a 21st product tells the sheet that
// its list was cut.
constexpr int kTopProductLimit = 21;

} // namespace

// One load: its number, the period it reads and what it has read so far.
struct SummaryController::Run {
    // Callbacks share the Run through a shared_ptr, so it outlives load(). Partial results stay
    // here, and the members behind the screen change only when the run publishes.
    int seq = 0;
    SummaryPeriod period;
    std::optional<ReportingDao> dao;
    RangeSales sales;
    SummaryRangeStats stats;
    SummaryAnalysis analysis;
    TimeWindow previous;
};

SummaryController::SummaryController(Container& container, ShellTimers& timers, const Clock& clock, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _timers(timers)
    , _clock(clock)
    , _strings(appStrings())
    , _stringMap(fixedTextsOf(*_strings))
{
    // Set before the subscriptions, because their callbacks reach rebuild(), which reads the shown
    // period.
    _shown = SummaryPeriod::at(_range, _month, localNow());

    _container.follow<bool>(canViewProfitProvider, this, [this](const bool& can) {
        _canViewProfit = can;
        rebuild();
    });
    _container.follow<BusinessMode>(businessModeProvider, this, [this](const BusinessMode& mode) {
        _fnbMode = mode == BusinessMode::fnb;
        rebuild();
    });
    _container.follow<AsyncValue<std::vector<IncomingBatch>>>(incomingBatchesProvider, this,
        [this](const AsyncValue<std::vector<IncomingBatch>>&) { rebuildStock(); });
    _container.follow<AsyncValue<std::vector<OpnameSession>>>(opnameSessionsProvider, this,
        [this](const AsyncValue<std::vector<OpnameSession>>&) { rebuildStock(); });
    _container.follow<AsyncValue<SalesRevision>>(salesRevisionProvider, this,
        [this](const AsyncValue<SalesRevision>& revision) {
            if (!revision.value)
                return;
            // The first revision is only the baseline, since the constructor starts a load of its
            // own. Later a reload needs a revision that differs from the last one seen.
            if (!_seenRevision) {
                _seenRevision = revision.value;
                return;
            }
            if (*_seenRevision == *revision.value)
                return;
            _seenRevision = revision.value;
            salesChanged();
        });
    _container.listen<int>(activeShellTabProvider, this, [this](const int&, const int& tab) { tabChanged(tab); });

    load();
    scheduleRollover();
}

SummaryController::~SummaryController()
{
    // Both timer callbacks capture this, so neither may fire once the controller is gone.
    _timers.cancel(_rolloverTimer);
    _timers.cancel(_spinnerTimer);
}

QDateTime SummaryController::localNow() const
{
    return _clock.now().toLocalTime();
}

QVariantList SummaryController::ranges() const
{
    QVariantList list;
    for (const SalesRange r : {SalesRange::today, SalesRange::yesterday, SalesRange::last7, SalesRange::last30}) {
        list.append(QVariantMap{
            {QStringLiteral("label"), SalesRangeLabels::label(r, *_strings)},
            {QStringLiteral("selected"), !_month && _range == r},
        });
    }
    return list;
}

QString SummaryController::monthChipText() const
{
    return _month ? formatMonth(*_month) : _strings->summaryPickMonth();
}

void SummaryController::selectRange(int index)
{
    if (index < 0 || index > int(SalesRange::last30))
        return;
    const auto range = SalesRange(index);
    // With a month chosen, even the stored range is a change, because setPeriod() then clears the
    // month.
    if (_month || range != _range)
        setPeriod(range, std::nullopt);
}

void SummaryController::pickMonth(int year, int month)
{
    const QDateTime now = localNow();
    // The comparison uses first days of months, so the current month passes: in March 2024, 2024-3
    // is accepted and 2024-4 refused. The month range is checked first, before a date is built
    // from it.
    if (month < 1 || month > 12 || QDate(year, month, 1) > QDate(now.date().year(), now.date().month(), 1))
        return;
    const QDateTime first = startOfLocalDay(QDate(year, month, 1), now);
    if (_month && _month->date() == first.date())
        return;
    // The range is kept under the month, though ranges() marks no chip as selected while a month
    // is set.
    setPeriod(_range, first);
}

QObject* SummaryController::createMonthSheet(QObject* owner)
{
    return new SummaryMonthSheetController(_month, localNow(), owner);
}

void SummaryController::setCompare(bool on)
{
    if (_compare == on)
        return;
    _compare = on;
    rebuild();
}

void SummaryController::reload()
{
    load();
}

void SummaryController::resumed()
{
    refreshIfStale();
}

void SummaryController::setLayout(bool wide, bool compact)
{
    if (_wide == wide && _compact == compact)
        return;
    _wide = wide;
    _compact = compact;
    rebuild();
}

void SummaryController::setPeriod(SalesRange range, std::optional<QDateTime> month)
{
    _range = range;
    _month = std::move(month);
    emit periodChanged();
    // Goes straight to load() instead of requestLoad(): the run under way reads the old period,
    // and the new number makes its results void at once.
    load();
}

void SummaryController::requestLoad()
{
    // Several requests during one load collapse into a single flag, so ten sales in that time
    // cause one reload. finish() picks the flag up.
    if (_running) {
        _reloadWaiting = true;
        return;
    }
    load();
}

void SummaryController::salesChanged()
{
    if (_container.read(activeShellTabProvider) == tabIndex)
        requestLoad();
    else
        _stale = true;
}

void SummaryController::tabChanged(int tab)
{
    if (tab == tabIndex && _stale)
        requestLoad();
}

void SummaryController::refreshIfStale()
{
    // Compares the window as of now with the one on screen. A start that has moved, as for today's
    // range after midnight, calls for new figures even without a sale.
    const TimeWindow w = SummaryPeriod::windowAt(_range, _month, localNow());
    if (!_stale && w.start == _shown.start)
        return;
    if (_container.read(activeShellTabProvider) == tabIndex)
        requestLoad();
    else
        _stale = true;
}

void SummaryController::scheduleRollover()
{
    _timers.cancel(_rolloverTimer);
    const QDateTime now = localNow();
    const QDateTime next = startOfLocalDay(now.date().addDays(1), now);
    // At 23:59:30 this gives 30,000 + 1,000 = 31,000 ms. The lower bound of 0 covers a clock that
    // has already passed the computed midnight.
    const qint64 ms = std::max<qint64>(0, now.msecsTo(next)) + 1000;
    _rolloverTimer = _timers.start(int(ms), [this] {
        refreshIfStale();
        // The timer is armed again for the next midnight, computed afresh from the clock, so days
        // of 23 or 25 hours come out right.
        scheduleRollover();
    });
}

bool SummaryController::current(const std::shared_ptr<Run>& run) const
{
    return run->seq == _loadSeq;
}

// Hands the outcome of a future to done or failed on the controller's thread. The watcher is a
// child of the controller, so if the controller is destroyed first, neither callback runs. Both
// callbacks are called for outdated runs too, so they must check current() themselves.
template <class T>
void SummaryController::send(const std::shared_ptr<Run>& run, QFuture<T> future, std::function<void(T)> done,
                             std::function<void()> failed)
{
    ++_queriesSent;
    auto* watcher = new QFutureWatcher<T>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, run, done, failed] {
        watcher->deleteLater();
        QFuture<T> f = watcher->future();
        bool ok = true;
        try {
            // Rethrows an exception stored in the future. A cancelled future throws nothing but
            // has no result, so the count is checked as well.
            f.waitForFinished();
            ok = f.resultCount() > 0;
        } catch (...) {
            ok = false;
        }
        // Called outside the try block, so an exception from done is not mistaken for a failed
        // query.
        if (ok)
            done(f.result());
        else
            failed();
    });
    // Connected first and set last, so that the finished signal of a future that is already done
    // is not missed.
    watcher->setFuture(future);
}

void SummaryController::load()
{
    _stale = false;
    auto run = std::make_shared<Run>();
    run->period = SummaryPeriod::at(_range, _month, localNow());
    // From here on current() is false for every earlier run.
    run->seq = ++_loadSeq;
    run->dao = _container.read(reportingDaoProvider);
    _running = true;
    _reloadWaiting = false;

    _timers.cancel(_spinnerTimer);
    const int seq = run->seq;
    _spinnerTimer = _timers.start(kSpinnerDelayMs, [this, seq] {
        _spinnerTimer = 0;
        // The number is checked again so that the timer of an older load cannot switch on the
        // loading state of a newer one.
        if (seq == _loadSeq && !_loading) {
            _loading = true;
            emit statusChanged();
        }
    });
    // A retry takes the error off the screen at once, without waiting for the result.
    if (_loading || _loadError || _statsError) {
        _loading = false;
        _loadError = false;
        _statsError = false;
        emit statusChanged();
        rebuild();
    }

    // The period's sales with units, profit, best sellers and categories,
    // and the discounts, voids and staff figures of the same window, from
    // one read of it. Its sales failing fails the load; its details failing
    // shows the error panel under the sales.
    send<PeriodReport>(run,
        run->dao->periodReport(run->period.start, run->period.bucket(), run->period.end, kTopProductLimit),
        [this, run](PeriodReport report) {
            if (!current(run))
                return finish(run->seq);
            // Stored before the details are checked, because detailFailed() publishes these sales
            // when the details are missing.
            run->sales = std::move(report.sales);
            if (!report.details)
                return detailFailed(run);
            PeriodDetails& d = *report.details;
            run->stats.itemsSold = d.itemsSold;
            run->stats.profit = d.profit;
            run->stats.topProducts = std::move(d.topProducts);
            run->stats.categories = std::move(d.categories);
            run->analysis.leakage = d.leakage;
            run->analysis.staff = std::move(d.staff);
            stepDetails(run, 0);
        },
        [this, run] {
            // The figures of an earlier load stay in their members; only the error flag is raised.
            if (current(run)) {
                _loadError = true;
                emit statusChanged();
            }
            finish(run->seq);
        });
}

void SummaryController::stepDetails(const std::shared_ptr<Run>& run, int step)
{
    // A superseded load stops before its next query.
    if (!current(run))
        return finish(run->seq);
    // After step 0 this calls step 1, which falls to the default case and goes on to publish. A
    // further query would be a new case before it.
    const auto next = [this, run, step] { stepDetails(run, step + 1); };
    const auto fail = [this, run] { detailFailed(run); };
    switch (step) {
    case 0:
        run->previous = previousWindow(run->period.start, run->period.end);
        return send<RangeSales>(run, run->dao->rangeSales(run->previous.start, run->period.bucket(), run->previous.end),
            [run, next](RangeSales p) { run->analysis.previous = std::move(p); next(); }, fail);
    default:
        break;
    }
    // All four members change together, so the labels taken from _shown keep matching the figures
    // on screen while another period loads. They are set before statusChanged(), since ready()
    // reads _rangeSales.
    _rangeSales = run->sales;
    _stats = run->stats;
    _analysis = run->analysis;
    _shown = run->period;
    emit statusChanged();
    rebuild();
    finish(run->seq);
}

void SummaryController::detailFailed(const std::shared_ptr<Run>& run)
{
    if (current(run)) {
        _rangeSales = run->sales;
        _statsError = true;
        _shown = run->period;
        // The comparison of an earlier period would be set against these
        // figures: drop it until a load succeeds.
        _analysis.reset();
        emit statusChanged();
        rebuild();
    }
    finish(run->seq);
}

void SummaryController::finish(int seq)
{
    // A superseded run must not touch the timer or the flags, which belong to the newer load by
    // now.
    if (seq != _loadSeq)
        return;
    _timers.cancel(_spinnerTimer);
    _spinnerTimer = 0;
    _running = false;
    if (_loading) {
        _loading = false;
        emit statusChanged();
    }
    if (_reloadWaiting)
        load();
}

// Does not depend on _compare: the revenue line uses the comparison either way, and the switch
// only governs the second series of the chart.
std::optional<SummaryComparison> SummaryController::comparison() const
{
    if (!_analysis || !_rangeSales)
        return std::nullopt;
    return SummaryComparison::of(_analysis->previous, *_rangeSales, _shown.previousLabel(*_strings));
}

QVariantMap SummaryController::topProductsSheet() const
{
    if (!_stats)
        return {};
    return SummaryFigures(*_strings).topProductsSheet(*_stats, _canViewProfit);
}

QVariantMap SummaryController::categoriesSheet() const
{
    if (!_stats)
        return {};
    return SummaryFigures(*_strings).categoriesSheet(*_stats);
}

void SummaryController::rebuild()
{
    QVariantMap next;
    if (_rangeSales) {
        SummaryFigures::Input in;
        in.sales = *_rangeSales;
        in.shown = _shown;
        in.periodLabel = _compact ? _shown.eyebrow() : _shown.label(*_strings);
        in.stats = _stats;
        in.statsFailed = _statsError;
        in.comparison = comparison();
        in.analysis = _analysis;
        in.showAnalysis = !_statsError;
        in.wide = _wide;
        in.canViewProfit = _canViewProfit;
        in.fnbMode = _fnbMode;
        in.compare = _compare;
        next = SummaryFigures(*_strings).build(in);
    }
    // Present even before the first load. The properties compare, eyebrow and periodLabel notify
    // through figuresChanged(), so their values have to be part of the map: otherwise a change in
    // one of them alone would pass the equality test below and emit nothing.
    next[QStringLiteral("compare")] = _compare;
    next[QStringLiteral("eyebrow")] = _shown.eyebrow();
    next[QStringLiteral("periodLabel")] = _shown.label(*_strings);
    if (next == _figures)
        return;
    _figures = next;
    emit figuresChanged();
}

void SummaryController::rebuildStock()
{
    // Built from the two stock providers alone, so it needs no load and does not depend on the
    // chosen period.
    const QVariantMap next = SummaryStockFigures(*_strings).build(_container.read(incomingBatchesProvider),
                                                                  _container.read(opnameSessionsProvider));
    if (next == _stock)
        return;
    _stock = next;
    emit stockChanged();
}

} // namespace varnoq
