#pragma once

#include "data/db/DayTotals.h"
#include "data/db/SaleView.h"
#include "features/history/HistoryFilterInput.h"
#include "features/history/HistorySaleDetailController.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

class AppLocalizations;
class Clock;
class Container;
class HistoryDaySheetController;

// The sales history tab: the filter bar's inputs, the paged live list of
// sales grouped by local day with each day's totals, the selected sale of
// the wide layout, and the states around them (loading, error, empty, no
// match). The list, its count and its day totals are the container's three
// live values over the one filter; while a new query runs the rows, count
// and totals received last stay.
class HistoryController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap text READ text CONSTANT)
    Q_PROPERTY(QString query READ query NOTIFY filterChanged)
    Q_PROPERTY(bool hideVoided READ hideVoided NOTIFY filterChanged)
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY filterChanged)
    Q_PROPERTY(bool dayMarked READ dayMarked NOTIFY filterChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY listChanged)
    Q_PROPERTY(QString state READ state NOTIFY listChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY listChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY listChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY listChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY listChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    Q_PROPERTY(QString calendarFirst READ calendarFirstText CONSTANT)
    Q_PROPERTY(QString calendarLast READ calendarLastText CONSTANT)
    Q_PROPERTY(QString calendarInitial READ calendarInitialText NOTIFY filterChanged)

public:
    HistoryController(Container& container, std::shared_ptr<const AppLocalizations> strings,
                      std::shared_ptr<const Clock> clock = {}, QObject* parent = nullptr);
    ~HistoryController() override;

    QVariantMap text() const { return _text; }
    QString query() const { return _input.query; }
    bool hideVoided() const { return _input.hideVoided; }
    const std::optional<QDateTime>& day() const { return _input.day; }
    // The day button: the chosen day's label, "Hari ini" for a clock search,
    // else "Semua hari"; marked (primary colours) in the first two cases.
    QString dayLabel() const;
    bool dayMarked() const;
    // "{count} transaksi", empty while no count arrived.
    QString countText() const;
    // "loading", "error", "noMatch", "empty" or "list".
    QString state() const;
    QString errorText() const;
    // Day headers and sale rows in list order: {kind: "day", label, summary}
    // or {kind: "sale", index, id, time, receiptNo, total, meta, queue,
    // voided, pending, selected}.
    QVariantList rows() const { return _rows; }
    bool hasMore() const;
    bool loadingMore() const;
    QString selectedId() const { return _selected ? _selected->sale().id : QString(); }
    const std::optional<SaleView>& selected() const { return _selected; }
    const std::vector<SaleView>& shownSales() const { return _shown; }
    int limit() const;

    // The calendar: 1 January ten years back to today; it opens on the
    // chosen day, else today.
    QDate calendarFirst() const;
    QDate calendarLast() const;
    QDate calendarInitial() const;
    // The same as "yyyy-MM-dd" (what QML reads them as).
    QString calendarFirstText() const { return calendarFirst().toString(Qt::ISODate); }
    QString calendarLastText() const { return calendarLast().toString(Qt::ISODate); }
    QString calendarInitialText() const { return calendarInitial().toString(Qt::ISODate); }

    // The day summary: "{n} transaksi · Rp … · {v} dibatalkan" (parts with 0
    // left out), "" without totals.
    QString daySummary(const std::optional<DayTotals>& totals) const;

    // Filter bar and empty states.
    Q_INVOKABLE void setQuery(const QString& text);
    Q_INVOKABLE void clearQuery();
    // Hides or shows voided sales; true when the snack bar
    // "Transaksi dibatalkan disembunyikan" is due.
    Q_INVOKABLE bool toggleVoided(bool hide);
    Q_INVOKABLE void resetFilters();
    // A day from the day sheet (invalid: all days) or the calendar.
    void pickDay(const QDate& date);
    // The same from QML: "yyyy-MM-dd", "" for all days.
    Q_INVOKABLE void pickDayText(const QString& isoDate) { pickDay(QDate::fromString(isoDate, Qt::ISODate)); }
    Q_INVOKABLE void clearDay();
    // The day sheet over the current filter, owned by `owner`.
    Q_INVOKABLE QObject* createDaySheet(QObject* owner);

    // List.
    Q_INVOKABLE void loadMore();
    // Loads more once the space left below the visible part is 320 px or less.
    Q_INVOKABLE void maybeLoadMore(qreal extentAfter);
    Q_INVOKABLE void retry();
    // Wide layout: selects the sale; narrow: nothing to keep (the sheet
    // shows the sale as tapped). Gives the sale's index for the sheet.
    Q_INVOKABLE void open(int index, bool wide);
    Q_INVOKABLE void clearSelection();
    // "Mulai transaksi": to the checkout tab.
    Q_INVOKABLE void startSale();

    // What a sale detail works with; made for the QML item that shows it.
    using DetailServices = std::function<HistorySaleDetailController::Services(QObject* owner)>;
    void setDetailServices(DetailServices make) { _detailServices = std::move(make); }
    // The detail of the selected sale (the wide layout's pane), which then
    // follows fresh data of that sale; null without a selection.
    Q_INVOKABLE QObject* createSelectedDetail(QObject* owner);
    // The detail of the sale at a list index as it is now (the phone sheet).
    Q_INVOKABLE QObject* createDetail(int index, QObject* owner);

    // The sale at a list index (for the detail of a tapped row).
    std::optional<SaleView> saleAt(int index) const;

    // Applies a new filter; any change of query, hiding or day clears the
    // selection. The limit goes back to 100 in every case.
    void applyFilter(std::optional<QString> query, std::optional<bool> hideVoided,
                     std::optional<std::optional<QDateTime>> day);

signals:
    void filterChanged();
    void listChanged();
    void selectionChanged();
    // The search field must show this text (after a reset or clear).
    void queryReset(const QString& text);

private:
    void follow();
    void rebuild();
    QDateTime now() const;

    Container& _container;
    std::shared_ptr<const AppLocalizations> _strings;
    std::shared_ptr<const Clock> _clock;
    QVariantMap _text;
    HistoryFilterInput _input;
    std::optional<SaleView> _selected;
    // The last list with the count and totals that came with it.
    std::optional<std::vector<SaleView>> _lastSales;
    std::optional<qint64> _lastCount;
    std::optional<QMap<QString, DayTotals>> _lastDayTotals;
    std::vector<SaleView> _shown;
    QVariantList _rows;
    QObject* _follows = nullptr;
    DetailServices _detailServices;
    QPointer<HistorySaleDetailController> _paneDetail;
};

} // namespace varnoq
