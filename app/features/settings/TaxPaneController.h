#pragma once

#include "features/auth/SheetController.h"

#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The tax pane: the switch, the rate in percent (Indonesian decimals) and
// the two modes with their worked example on 100000. "Simpan" answers
// {inclusive, rate} (rate in basis points; 0 while switched off).
class TaxPaneController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString rateText READ rateText WRITE setRateText NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool inclusive READ inclusive WRITE setInclusive NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(QString switchSubtitle READ switchSubtitle NOTIFY changed)
    Q_PROPERTY(QString inclusiveExample READ inclusiveExample NOTIFY changed)
    Q_PROPERTY(QString addedExample READ addedExample NOTIFY changed)
    Q_PROPERTY(QString inclusiveDetail READ inclusiveDetail NOTIFY changed)
    Q_PROPERTY(QString addedDetail READ addedDetail NOTIFY changed)
    Q_PROPERTY(bool focusRate READ focusRate CONSTANT)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    TaxPaneController(qint64 rateBp, bool inclusive, std::shared_ptr<const AppLocalizations> strings,
                      QObject* parent = nullptr);

    QString rateText() const { return _rateText; }
    // Keeps digits, "." and "," only.
    void setRateText(const QString& text);
    bool enabled() const { return _enabled; }
    void setEnabled(bool on);
    bool inclusive() const { return _inclusive; }
    void setInclusive(bool on);

    // The typed rate in basis points (0..10000), none when empty or unreadable.
    std::optional<qint64> rate() const;
    // The rate while switched on and at least 1 basis point.
    std::optional<qint64> effectiveRate() const;
    QString message() const;
    bool valid() const;
    // "{base} → {total}" for one mode.
    QString example(bool inclusiveMode) const;
    QString inclusiveExample() const { return example(true); }
    QString addedExample() const { return example(false); }
    QString inclusiveDetail() const;
    QString addedDetail() const;
    QString switchSubtitle() const;
    bool focusRate() const { return _focusRate; }
    QVariantMap text() const { return _text; }

    Q_INVOKABLE void save();
    Q_INVOKABLE void close() { emit closeRequested(QVariant()); }

signals:
    void changed();

private:
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    QString _rateText;
    bool _enabled = false;
    bool _inclusive = false;
    bool _focusRate = false;
};

} // namespace varnoq
