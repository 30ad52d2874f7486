#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantList>

#include <optional>

namespace varnoq {

// The month sheet: a year stepped with two arrows and its twelve months.
// The current month and every earlier one can be picked; later ones
// cannot. `now` is taken once, when the sheet opens.
class SummaryMonthSheetController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int year READ year NOTIFY yearChanged)
    Q_PROPERTY(bool nextYearEnabled READ nextYearEnabled NOTIFY yearChanged)
    // Per month of the year: {month (1-12), label, selected, enabled}.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY yearChanged)

public:
    SummaryMonthSheetController(const std::optional<QDateTime>& initial, const QDateTime& now,
                                QObject* parent = nullptr);

    int year() const { return _year; }
    bool nextYearEnabled() const;
    QVariantList cells() const;

    Q_INVOKABLE void previousYear();
    Q_INVOKABLE void nextYear();
    // Whether month m (1-12) of the shown year can be picked.
    Q_INVOKABLE bool monthEnabled(int month) const;
    // The first day of month m of the shown year at 00:00 local, or an
    // invalid date-time when the month cannot be picked.
    QDateTime pick(int month) const;
    // The month columns for a sheet `width` wide: 4 from 460 px, else 3.
    Q_INVOKABLE int columnsFor(qreal width) const { return width >= 460 ? 4 : 3; }

signals:
    void yearChanged();

private:
    QDate latest() const;

    std::optional<QDateTime> _initial;
    QDateTime _now;
    int _year;
};

} // namespace varnoq
