#pragma once

#include "data/db/PosDao.h"

#include <QObject>
#include <QVariantList>

#include <memory>

namespace varnoq {

class AppLocalizations;

// A product's history, one kind at a time: its stock movements or its price
// changes, newest first. The detail shows the newest five (section), the
// pane every entry. An untracked product shows only its prices. A query that
// fails says so ("Terjadi kesalahan. Coba lagi.") instead of looking empty.
class ProductHistoryController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool tracked READ tracked NOTIFY changed)
    Q_PROPERTY(QString kind READ kindText WRITE setKindText NOTIFY changed)
    Q_PROPERTY(QString shown READ shownText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    enum class Kind { stock, price };
    static constexpr int sectionLimit = 5;

    // limit: how many entries to show (section: 5; pane: no limit, -1).
    ProductHistoryController(PosDao dao, std::shared_ptr<const AppLocalizations> strings, QString productId,
                             bool tracked, int limit, QObject* parent = nullptr);
    ~ProductHistoryController() override;

    bool tracked() const { return _tracked; }
    void setTracked(bool tracked);
    Kind kind() const { return _kind; }
    QString kindText() const { return _kind == Kind::stock ? QStringLiteral("stock") : QStringLiteral("price"); }
    void setKindText(const QString& kind);
    Kind shown() const { return _tracked ? _kind : Kind::price; }
    QString shownText() const { return shown() == Kind::stock ? QStringLiteral("stock") : QStringLiteral("price"); }
    QString title() const;
    bool loading() const;
    QString errorText() const;
    QString emptyText() const;
    QVariantList entries() const;
    int total() const;
    bool hasMore() const { return _limit >= 0 && total() > _limit; }
    QVariantMap text() const;

    // Title and icon of a movement reason.
    static QString movementLabel(const AppLocalizations& strings, const QString& reason);
    static QString movementIcon(const QString& reason);

signals:
    void changed();

private:
    QVariantMap movementTile(const StockMovementRow& row) const;
    QVariantMap priceTile(const PriceChangeRow& row) const;

    std::shared_ptr<const AppLocalizations> _strings;
    bool _tracked;
    int _limit;
    Kind _kind = Kind::stock;
    std::unique_ptr<LiveQuery<std::vector<StockMovementRow>>> _movements;
    std::unique_ptr<LiveQuery<std::vector<PriceChangeRow>>> _prices;
};

} // namespace varnoq
