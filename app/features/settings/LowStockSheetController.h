#pragma once

#include "features/auth/SheetController.h"

#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The low-stock threshold sheet: a number field of up to three digits; the
// sheet answers the number (0..999) or nothing.
class LowStockSheetController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    LowStockSheetController(int threshold, std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    QString input() const { return _input; }
    // Keeps digits only, at most three.
    void setInput(const QString& text);
    // The field read as a whole number in 0..999.
    std::optional<int> value() const;
    bool valid() const { return value().has_value(); }
    QString error() const;
    QVariantMap text() const { return _text; }

    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel() { emit closeRequested(QVariant()); }

signals:
    void changed();

private:
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    QString _input;
};

} // namespace varnoq
