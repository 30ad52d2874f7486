#pragma once

#include "features/stock/StockNeighbours.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace varnoq {

// The price sheet of one goods-receipt line: the new selling price (at least
// 1) and the cost (empty: not tracked). The texts under the fields follow
// what is typed; "Simpan" gives the price through `accepted` or shows why not.
class IncomingPriceSheetController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY changed)
    Q_PROPERTY(QString costText READ costText WRITE setCostText NOTIFY changed)
    Q_PROPERTY(QString priceHelp READ priceHelp NOTIFY changed)
    Q_PROPERTY(QString costHelp READ costHelp NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString costErrorText READ costErrorText NOTIFY changed)
    Q_PROPERTY(bool showCost READ showCost CONSTANT)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)

public:
    IncomingPriceSheetController(QString name, qint64 price, std::optional<qint64> cost, bool canViewProfit,
                                 std::shared_ptr<StockNeighbours> neighbours,
                                 std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    const QString& name() const { return _name; }
    const QString& priceText() const { return _priceText; }
    void setPriceText(const QString& text);
    const QString& costText() const { return _costText; }
    void setCostText(const QString& text);
    QString priceHelp() const;
    QString costHelp() const;
    const QString& errorText() const { return _errorText; }
    const QString& costErrorText() const { return _costErrorText; }
    bool showCost() const { return _showCost; }
    QString symbol() const;

    // True when the sheet may close (the price went out through `accepted`).
    Q_INVOKABLE bool save();
    // The sheet has closed.
    Q_INVOKABLE void close();

signals:
    void changed();
    // The chosen price; cost is an invalid QVariant for "no cost".
    void accepted(qint64 price, QVariant cost);

private:
    QString _name;
    bool _showCost;
    std::shared_ptr<StockNeighbours> _neighbours;
    std::shared_ptr<const AppLocalizations> _strings;
    QString _priceText;
    QString _costText;
    QString _errorText;
    QString _costErrorText;
};

} // namespace varnoq
