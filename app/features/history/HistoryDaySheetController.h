#pragma once

#include "data/db/DayTotals.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace varnoq {

class AppLocalizations;
class Container;

// The day sheet: "Semua hari", the last seven days with the live count of
// matching sales of each, and "Pilih tanggal". The counts come from the
// container's recent day totals, followed while the sheet is open.
class HistoryDaySheetController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap text READ text CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    HistoryDaySheetController(Container& container, std::shared_ptr<const AppLocalizations> strings, QDate marked,
                              QDateTime now, QObject* parent = nullptr);

    QVariantMap text() const { return _text; }
    // {label, count ("" without an entry), selected, date (invalid for all
    // days), calendar (bool), icon}: all days, seven days, the calendar.
    QVariantList rows() const;

signals:
    void changed();

private:
    std::shared_ptr<const AppLocalizations> _strings;
    QDate _marked;
    QDateTime _now;
    QVariantMap _text;
    QMap<QString, DayTotals> _totals;
    bool _hasTotals = false;
};

} // namespace varnoq
