/*
 * Builds the choices of the day sheet: all days, the last seven days with their sales counts, and
 * an entry that leads to the calendar. The marked day and the current time are fixed at
 * construction, so the seven days do not shift while the sheet is open. Totals may arrive later;
 * they are stored and announced with changed, after which rows gives the counts as well.
 */
#include "features/history/HistoryDaySheetController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "core/DateTexts.h"
#include "core/LocalDays.h"
#include "features/history/HistoryDayLabels.h"
#include "features/history/HistoryTexts.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

HistoryDaySheetController::HistoryDaySheetController(Container& container,
                                                     std::shared_ptr<const AppLocalizations> strings, QDate marked,
                                                     QDateTime now, QObject* parent)
    : QObject(parent), _strings(std::move(strings)), _marked(marked), _now(std::move(now))
{
    _text = {{"title", htext::historyPickDay(*_strings)}, {"close", _strings->commonClose()}};
    container.follow<AsyncValue<QMap<QString, DayTotals>>>(recentDayTotalsProvider, this,
                                                            [this](const AsyncValue<QMap<QString, DayTotals>>& v) {
                                                                // An update without a value, such as one while
                                                                // loading, keeps the counts already received.
                                                                if (!v.value)
                                                                    return;
                                                                _totals = *v.value;
                                                                _hasTotals = true;
                                                                emit changed();
                                                            });
}

QVariantList HistoryDaySheetController::rows() const
{
    const AppLocalizations& s = *_strings;
    QVariantList rows;
    rows.append(QVariantMap{{"label", htext::historyAllDays(s)}, {"count", QString()}, {"selected", !_marked.isValid()},
                            {"date", QString()}, {"calendar", false}, {"icon", QString()}});
    for (int i = 0; i < 7; ++i) {
        // Steps back by calendar date, so month ends and days of 23 or 25 hours come out right:
        // from 2 March 2024, i = 2 gives 29 February.
        const QDateTime date = startOfLocalDay(_now.date().addDays(-i), _now);
        const QString key = localDayKey(date);
        const QString label = historyRelativeDay(s, date, _now).value_or(formatWeekdayDate(date));
        // A day without totals shows no count rather than 0.
        const QString count = _hasTotals && _totals.contains(key) ? s.historyDayCount(_totals.value(key).live)
                                                                  : QString();
        // A marked day older than these seven matches no row, so nothing is selected then.
        rows.append(QVariantMap{{"label", label}, {"count", count}, {"selected", _marked == date.date()},
                                {"date", date.date().toString(Qt::ISODate)}, {"calendar", false}, {"icon", QString()}});
    }
    rows.append(QVariantMap{{"label", htext::historyPickDate(s)}, {"count", QString()}, {"selected", false},
                            {"date", QString()}, {"calendar", true}, {"icon", QStringLiteral("calendar")}});
    return rows;
}

} // namespace varnoq
