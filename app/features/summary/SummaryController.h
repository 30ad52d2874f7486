#pragma once

#include "SummaryAnalysis.h"
#include "SummaryComparison.h"
#include "SummaryPeriod.h"
#include "SummaryRangeStats.h"
#include "container/AsyncValue.h"
#include "core/SalesRange.h"
#include "data/db/ReportingDao.h"
#include "data/db/SalesRevision.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class Clock;
class Container;
class ShellTimers;

// The summary tab: the chosen period, the loading of its figures, the
// refresh rules and everything the report shows.
//
// A load runs its queries one after the other on the store's worker: the
// period's sales with units, profit, best sellers, categories, discounts
// and voids, and sales per cashier, all from one read of the window's sales
// and lines; then the previous window's sales. Each
// load has a number; a load that is no longer the latest sends no further
// query and changes nothing. A period change, "Coba lagi" and a pull start a
// new load at once; a sales change, a switch to the tab, a return to the
// foreground and midnight (one second after it) ask for a load, which waits
// for the one under way (one reload at most is kept waiting).
class SummaryController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap strings READ strings CONSTANT)
    // The range chips: {label, selected}, in the order of SalesRange.
    Q_PROPERTY(QVariantList ranges READ ranges NOTIFY periodChanged)
    Q_PROPERTY(bool monthChosen READ monthChosen NOTIFY periodChanged)
    // "Pilih bulan", or the chosen month as "Mar 2024".
    Q_PROPERTY(QString monthChipText READ monthChipText NOTIFY periodChanged)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY figuresChanged)
    Q_PROPERTY(QString periodLabel READ periodLabel NOTIFY figuresChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    // The sales query of the last load failed: the whole body is the error.
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)
    // The figures of a first load are there.
    Q_PROPERTY(bool ready READ ready NOTIFY statusChanged)
    Q_PROPERTY(bool compare READ compare NOTIFY figuresChanged)
    Q_PROPERTY(QVariantMap figures READ figures NOTIFY figuresChanged)
    Q_PROPERTY(QVariantMap stock READ stock NOTIFY stockChanged)

public:
    static constexpr int tabIndex = 3;

    SummaryController(Container& container, ShellTimers& timers, const Clock& clock, QObject* parent = nullptr);
    ~SummaryController() override;

    QVariantMap strings() const { return _stringMap; }
    QVariantList ranges() const;
    bool monthChosen() const { return _month.has_value(); }
    QString monthChipText() const;
    QString eyebrow() const { return _shown.eyebrow(); }
    QString periodLabel() const { return _shown.label(*_strings); }
    bool loading() const { return _loading; }
    bool failed() const { return _loadError; }
    bool ready() const { return _rangeSales.has_value(); }
    bool compare() const { return _compare; }
    QVariantMap figures() const { return _figures; }
    QVariantMap stock() const { return _stock; }

    // A range chip (index of SalesRange): a new period when a month is
    // chosen or the range differs.
    Q_INVOKABLE void selectRange(int range);
    // The month the sheet gave (month 1-12): a new period when it differs
    // from the chosen one; a month after the current one is refused.
    Q_INVOKABLE void pickMonth(int year, int month);
    // The sheet's controller, opened on the chosen month.
    Q_INVOKABLE QObject* createMonthSheet(QObject* owner);
    Q_INVOKABLE void setCompare(bool on);
    // "Coba lagi" and the pull of the list.
    Q_INVOKABLE void reload();
    // The application came back to the foreground.
    Q_INVOKABLE void resumed();
    // The window's layout: two panes (wide) and the compact header.
    Q_INVOKABLE void setLayout(bool wide, bool compact);
    // The whole best-sellers list and the whole category list.
    Q_INVOKABLE QVariantMap topProductsSheet() const;
    Q_INVOKABLE QVariantMap categoriesSheet() const;

    // State, for tests.
    SalesRange range() const { return _range; }
    const std::optional<QDateTime>& month() const { return _month; }
    const SummaryPeriod& shown() const { return _shown; }
    const std::optional<RangeSales>& rangeSales() const { return _rangeSales; }
    const std::optional<SummaryRangeStats>& stats() const { return _stats; }
    const std::optional<SummaryAnalysis>& analysis() const { return _analysis; }
    bool statsFailed() const { return _statsError; }
    bool stale() const { return _stale; }
    int loadSeq() const { return _loadSeq; }
    bool busy() const { return _running; }
    // Queries sent to the store so far.
    int queriesSent() const { return _queriesSent; }
    std::optional<SummaryComparison> comparison() const;

signals:
    void periodChanged();
    void statusChanged();
    void figuresChanged();
    void stockChanged();

private:
    struct Run;

    QDateTime localNow() const;
    void setPeriod(SalesRange range, std::optional<QDateTime> month);
    void load();
    void requestLoad();
    void refreshIfStale();
    void scheduleRollover();
    void salesChanged();
    void tabChanged(int tab);
    void finish(int seq);
    void detailFailed(const std::shared_ptr<Run>& run);
    void stepDetails(const std::shared_ptr<Run>& run, int step);
    bool current(const std::shared_ptr<Run>& run) const;
    template <class T>
    void send(const std::shared_ptr<Run>& run, QFuture<T> future, std::function<void(T)> done,
              std::function<void()> failed);
    void rebuild();
    void rebuildStock();

    Container& _container;
    ShellTimers& _timers;
    const Clock& _clock;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _stringMap;

    SalesRange _range = SalesRange::today;
    std::optional<QDateTime> _month;
    bool _compare = false;
    std::optional<RangeSales> _rangeSales;
    std::optional<SummaryRangeStats> _stats;
    std::optional<SummaryAnalysis> _analysis;
    SummaryPeriod _shown;
    bool _loading = false;
    bool _loadError = false;
    bool _statsError = false;
    bool _stale = false;
    int _loadSeq = 0;
    int _rolloverTimer = 0;
    int _spinnerTimer = 0;
    bool _running = false;
    bool _reloadWaiting = false;
    int _queriesSent = 0;
    std::optional<SalesRevision> _seenRevision;

    bool _wide = false;
    bool _compact = false;
    bool _canViewProfit = false;
    bool _fnbMode = false;
    QVariantMap _figures;
    QVariantMap _stock;
};

} // namespace varnoq
