#pragma once

#include "data/db/SaleView.h"
#include "data/db/engine/LiveQuery.h"
#include "features/checkout/Payment.h"
#include "features/history/ReceiptSources.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The success stage of a recorded sale: its figures, the print button and
// the automatic print. The receipt prints by itself once per sale, at the
// first moment at which both printer values (address and automatic
// printing) have loaded, a printer is chosen and automatic printing is on;
// the host's claim makes sure a rebuilt or re-shown view never prints the
// same sale automatically twice.
class CheckoutSuccessController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString queueLabel READ queueLabel CONSTANT)
    Q_PROPERTY(QString amountCaption READ amountCaption CONSTANT)
    Q_PROPERTY(QString amountText READ amountText CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(bool printing READ printing NOTIFY changed)
    Q_PROPERTY(bool printerChosen READ printerChosen NOTIFY changed)
    Q_PROPERTY(QString printLabel READ printLabel NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    // claimAutoPrint is the host flow's CheckoutFlow::claimAutoPrint.
    CheckoutSuccessController(SaleView sale, Payment payment, std::function<bool()> claimAutoPrint,
                              ReceiptSources sources, std::shared_ptr<const AppLocalizations> strings,
                              QObject* parent = nullptr);
    ~CheckoutSuccessController() override;

    // Leaves the success stage (the host's dismissSuccess).
    std::function<void()> onDone;

    const SaleView& sale() const { return _sale; }
    QString queueLabel() const;
    QString amountCaption() const;
    QString amountText() const;
    // {label, value, strong} in the order shown.
    QVariantList rows() const;
    QString note() const;
    bool printing() const { return _printing; }
    bool printerChosen() const;
    QString printLabel() const;
    QString footerText() const;
    QVariantMap text() const { return _text; }

    // The view is on screen: starts watching the printer values and the
    // number of unsynchronised sales (the first call gives the haptic).
    Q_INVOKABLE void show();
    // The view is gone: a print still running ends silently.
    Q_INVOKABLE void hide();
    // The print button: prints when a printer is chosen, else asks the view
    // for the printer chooser.
    Q_INVOKABLE void print();
    Q_INVOKABLE void done();

signals:
    void changed();
    // A failure to show in a snack bar.
    void message(const QString& text);
    void printerSheetRequested();

private:
    void _evaluate();
    void _printReceipt();

    SaleView _sale;
    Payment _payment;
    std::function<bool()> _claimAutoPrint;
    ReceiptSources _sources;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;

    std::unique_ptr<LiveQuery<std::optional<QString>>> _address;
    std::unique_ptr<LiveQuery<std::optional<QString>>> _autoPrint;
    std::unique_ptr<LiveQuery<qint64>> _pending;
    bool _shown = false;
    bool _hapticDone = false;
    bool _printing = false;
};

} // namespace varnoq
