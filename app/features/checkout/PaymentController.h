#pragma once

#include "features/checkout/Payment.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class AccessGate;
class AppLocalizations;

// The payment view of a sale: what is due (subtotal less discount, tax on
// top or included), the method, the cash typed on the keypad or picked from
// the quick amounts, the change, the QRIS code of a shop that has one, and
// the confirmation that hands a Payment on. It records nothing itself.
// Every entry to the payment stage makes a new controller (cash, no
// discount, nothing typed).
class PaymentController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 subtotal READ subtotal WRITE setSubtotal NOTIFY changed)
    Q_PROPERTY(qint64 taxRateBp READ taxRateBp WRITE setTaxRateBp NOTIFY changed)
    Q_PROPERTY(bool taxInclusive READ taxInclusive WRITE setTaxInclusive NOTIFY changed)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY changed)
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY changed)
    Q_PROPERTY(qint64 discount READ discount NOTIFY changed)
    Q_PROPERTY(QString tendered READ tendered NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    Q_PROPERTY(qint64 tax READ tax NOTIFY changed)
    Q_PROPERTY(qint64 paidValue READ paidValue NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(QVariantList quickAmounts READ quickAmountItems NOTIFY changed)
    Q_PROPERTY(QStringList keypadKeys READ keypadKeys CONSTANT)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString taxText READ taxText NOTIFY changed)
    Q_PROPERTY(QString discountText READ discountText NOTIFY changed)
    Q_PROPERTY(QString tenderedText READ tenderedText NOTIFY changed)
    Q_PROPERTY(QString changeLabel READ changeLabel NOTIFY changed)
    Q_PROPERTY(QString changeText READ changeText NOTIFY changed)
    Q_PROPERTY(bool changeShort READ changeShort NOTIFY changed)
    Q_PROPERTY(QString qrisPayload READ qrisPayload NOTIFY changed)
    Q_PROPERTY(QString qrisAmountText READ qrisAmountText NOTIFY changed)
    Q_PROPERTY(QString payLabel READ payLabel NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    // The longest tendered text the keypad builds.
    static constexpr int maxTenderedLength = 9;

    PaymentController(AccessGate* gate, std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    // Records the sale (the screen's completion); called at most once per
    // confirmation, only while valid and not busy.
    std::function<void(const Payment&)> onComplete;

    qint64 subtotal() const { return _subtotal; }
    void setSubtotal(qint64 value);
    qint64 taxRateBp() const { return _taxRateBp; }
    void setTaxRateBp(qint64 value);
    bool taxInclusive() const { return _taxInclusive; }
    void setTaxInclusive(bool value);
    bool busy() const { return _busy; }
    void setBusy(bool value);
    // The shop's currency and static QRIS text (from the store profile).
    void setShop(const QString& currency, const std::optional<QString>& qris);

    QString method() const { return _method; }
    void setMethod(const QString& method);
    qint64 discount() const { return _discount; }
    QString tendered() const { return _tendered; }

    // subtotal - discount.
    qint64 base() const;
    qint64 tax() const;
    // The amount due.
    qint64 total() const;
    qint64 paidValue() const;
    bool valid() const;
    QList<qint64> quickAmounts() const;
    QVariantList quickAmountItems() const;
    QStringList keypadKeys() const;

    QString totalText() const;
    QString taxText() const;
    QString discountText() const;
    QString tenderedText() const;
    QString changeLabel() const;
    QString changeText() const;
    bool changeShort() const;
    // The dynamic QRIS payload of the amount due; empty when the shop has
    // none that parses or its currency is not IDR (then the non-cash note).
    QString qrisPayload() const;
    QString qrisAmountText() const;
    QString payLabel() const;
    QVariantMap text() const { return _text; }

    // The keypad rule: the tendered text after a key.
    static QString pressed(const QString& text, const QString& key);

    Q_INVOKABLE void press(const QString& key);
    Q_INVOKABLE void pickAmount(qint64 amount);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();
    // Asks the gate for the discount right, then for the sheet.
    Q_INVOKABLE void editDiscount();
    Q_INVOKABLE void applyDiscount(qint64 amount);
    // A controller for the discount sheet over the current discount and
    // subtotal; owned by the caller (QML takes it over).
    Q_INVOKABLE QObject* discountSheet() const;
    Q_INVOKABLE void clearDiscount();
    // A key-down of the view; true when it was handled.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    // Whether the view is on screen; answers arriving later are dropped.
    Q_INVOKABLE void setShown(bool shown) { _shown = shown; }

signals:
    void changed();
    void completed(qint64 discount, const QString& method, qint64 paid);
    void cancelled();
    // The view opens the discount sheet and hands its result to applyDiscount.
    void discountSheetRequested(qint64 discount, qint64 subtotal);

private:
    struct Due {
        qint64 tax = 0;
        qint64 total = 0;
        bool ok = false;
    };
    Due _due() const;

    AccessGate* _gate;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    qint64 _subtotal = 0;
    qint64 _taxRateBp = 0;
    bool _taxInclusive = true;
    bool _busy = false;
    QString _currency = QStringLiteral("IDR");
    std::optional<QString> _qris;
    QString _method = QStringLiteral("cash");
    qint64 _discount = 0;
    QString _tendered;
    bool _shown = true;
};

} // namespace varnoq
