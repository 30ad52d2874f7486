/*
 * Steps through years and decides which of their months can be picked. The shown year starts at
 * the initial choice, or at the year of the stored now. Stepping it signals a change, on which the
 * cells and the arrow state are read again.
 */
#include "SummaryMonthSheetController.h"

#include "core/DateTexts.h"
#include "core/LocalDays.h"

namespace varnoq {

SummaryMonthSheetController::SummaryMonthSheetController(const std::optional<QDateTime>& initial,
                                                         const QDateTime& now, QObject* parent)
    : QObject(parent)
    , _initial(initial)
    , _now(now)
    , _year(initial ? initial->date().year() : now.date().year())
{
}

QDate SummaryMonthSheetController::latest() const
{
    return QDate(_now.date().year(), _now.date().month(), 1);
}

bool SummaryMonthSheetController::nextYearEnabled() const
{
    return _year < _now.date().year();
}

void SummaryMonthSheetController::previousYear()
{
    --_year;
    emit yearChanged();
}

void SummaryMonthSheetController::nextYear()
{
    if (!nextYearEnabled())
        return;
    ++_year;
    emit yearChanged();
}

bool SummaryMonthSheetController::monthEnabled(int month) const
{
    if (month < 1 || month > 12)
        return false;
    // First days are compared, so the running month counts as reached: with now at 15 March 2024,
    // March passes and April does not.
    return QDate(_year, month, 1) <= latest();
}

QDateTime SummaryMonthSheetController::pick(int month) const
{
    if (!monthEnabled(month))
        return {};
    return startOfLocalDay(QDate(_year, month, 1), _now);
}

QVariantList SummaryMonthSheetController::cells() const
{
    QVariantList list;
    for (int m = 1; m <= 12; ++m) {
        const QDateTime first = startOfLocalDay(QDate(_year, m, 1), _now);
        // The year must match too, so the mark disappears when another year is shown.
        const bool selected = _initial && _initial->date().year() == _year && _initial->date().month() == m;
        list.append(QVariantMap{
            {QStringLiteral("month"), m},
            {QStringLiteral("label"), formatMonthShort(first)},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("enabled"), monthEnabled(m)},
        });
    }
    return list;
}

} // namespace varnoq
