#pragma once

#include "data/db/PosDao.h"

#include <QFuture>
#include <QObject>
#include <QVariantList>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;
class CatalogHost;

// "Atur stok": one manual stock movement for one product: added, removed or
// set to a counted figure, with a reason and an optional note. A set is
// stored as the difference to the stock on hand when the write runs, not to
// the figure the pane showed, and an empty amount in set mode changes
// nothing (it is not a count of 0).
class AdjustStockController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(qint64 currentStock READ currentStock NOTIFY changed)
    Q_PROPERTY(QString currentStockText READ currentStockText NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(int mode READ modeIndex WRITE setModeIndex NOTIFY changed)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY changed)
    Q_PROPERTY(QVariantList reasonOptions READ reasonOptions NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(qint64 delta READ delta NOTIFY changed)
    Q_PROPERTY(qint64 resultStock READ resultStock NOTIFY changed)
    Q_PROPERTY(QString resultStockText READ resultStockText NOTIFY changed)
    // The amount field's refusal ("" when there is none).
    Q_PROPERTY(QString amountError READ amountError NOTIFY changed)
    Q_PROPERTY(QString deltaText READ deltaText NOTIFY changed)
    Q_PROPERTY(bool canApply READ canApply NOTIFY changed)
    Q_PROPERTY(bool canDecrement READ canDecrement NOTIFY changed)
    Q_PROPERTY(QString applyLabel READ applyLabel NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    enum class Mode { add, remove, set };

    AdjustStockController(PosDao dao, CatalogHost* host, std::shared_ptr<const AppLocalizations> strings,
                          QString productId, QString productName, std::optional<qint64> currentStock,
                          QObject* parent = nullptr);

    QString productName() const { return _productName; }
    // The stock on hand; none when it cannot be read (shown as such).
    qint64 currentStock() const { return _currentStock.value_or(0); }
    QString currentStockText() const;
    void setCurrentStock(std::optional<qint64> stock);
    QString amountText() const { return _amountText; }
    void setAmountText(const QString& text);
    QString note() const { return _note; }
    void setNote(const QString& note);
    Mode mode() const { return _mode; }
    int modeIndex() const { return int(_mode); }
    void setModeIndex(int index);
    void setMode(Mode mode);
    QString reason() const { return _reason; }
    void setReason(const QString& reason);
    QVariantList reasonOptions() const;
    bool busy() const { return _busy; }
    // The typed amount as a whole number; none when empty or unreadable.
    std::optional<qint64> value() const;
    // A typed amount beyond the amount bound (core/Amounts.h), refused.
    bool tooLarge() const;
    QString amountError() const;
    // The movement the pane would record; 0 for an amount refused or a set
    // on a stock that cannot be read.
    qint64 delta() const;
    std::optional<qint64> checkedResultStock() const;
    qint64 resultStock() const { return checkedResultStock().value_or(0); }
    QString resultStockText() const;
    QString deltaText() const;
    // A refused amount may be applied: the press gives its sentence.
    bool canApply() const;
    bool canDecrement() const { return value().value_or(0) != 0; }
    QString applyLabel() const;
    QVariantMap text() const;

    Q_INVOKABLE void increment();
    Q_INVOKABLE void decrement();
    Q_INVOKABLE QFuture<void> apply();
    Q_INVOKABLE void cancel();

signals:
    void changed();
    // The movement was recorded.
    void done(bool recorded);
    void cancelled();
    void notice(const QString& text);

private:
    void setAmount(qint64 amount);

    PosDao _dao;
    CatalogHost* _host;
    std::shared_ptr<const AppLocalizations> _strings;
    QString _productId;
    QString _productName;
    std::optional<qint64> _currentStock;
    QString _amountText = QStringLiteral("1");
    QString _note;
    Mode _mode = Mode::add;
    QString _reason = QStringLiteral("adjustment");
    bool _busy = false;
};

} // namespace varnoq
