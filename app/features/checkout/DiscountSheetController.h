#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace varnoq {

class AppLocalizations;

// The discount sheet: one amount on the whole transaction, typed or set by
// a percent chip, never above the subtotal. Applying an empty field applies 0.
class DiscountSheetController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 subtotal READ subtotal CONSTANT)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed)
    Q_PROPERTY(qint64 value READ value NOTIFY changed)
    Q_PROPERTY(bool tooBig READ tooBig NOTIFY changed)
    Q_PROPERTY(QString subtotalText READ subtotalText CONSTANT)
    Q_PROPERTY(QString discountText READ discountText NOTIFY changed)
    Q_PROPERTY(QString totalAfterText READ totalAfterText NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QVariantList percents READ percents CONSTANT)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    DiscountSheetController(qint64 discount, qint64 subtotal, std::shared_ptr<const AppLocalizations> strings,
                            QObject* parent = nullptr);

    qint64 subtotal() const { return _subtotal; }
    QString amountText() const { return _amountText; }
    // Filtered: digits only, at most 12.
    void setAmountText(const QString& text);
    qint64 value() const;
    bool tooBig() const { return value() > _subtotal; }
    QString subtotalText() const;
    QString discountText() const;
    QString totalAfterText() const;
    QString symbol() const;
    QVariantList percents() const { return {5, 10, 15, 20}; }
    QVariantMap text() const { return _text; }

    // percent of the subtotal, the remainder dropped: 15 % of 12345 is 1851.
    static qint64 percentOf(qint64 subtotal, int percent);

    Q_INVOKABLE void choosePercent(int percent);
    // Writes "0" into the field.
    Q_INVOKABLE void clearAmount();
    // The amount to apply, or -1 while it is too big.
    Q_INVOKABLE qint64 applied() const;

signals:
    void changed();

private:
    void _setAmount(qint64 amount);

    qint64 _subtotal;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    QString _amountText;
};

} // namespace varnoq
