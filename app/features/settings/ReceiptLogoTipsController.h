#pragma once

#include "features/auth/SheetController.h"

#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace varnoq {

class AppLocalizations;

// The receipt logo tips sheet: five tips, two examples and the prompt for
// an AI image editor, copied to the clipboard on request.
class ReceiptLogoTipsController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QVariantList tips READ tips CONSTANT)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    explicit ReceiptLogoTipsController(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    // {number, title, body}.
    QVariantList tips() const;
    QString prompt() const;
    bool copied() const { return _copied; }
    QVariantMap text() const { return _text; }

    // Puts the prompt on the clipboard as plain text.
    Q_INVOKABLE void copy();
    Q_INVOKABLE void close() { emit closeRequested(QVariant()); }

signals:
    void changed();

private:
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    bool _copied = false;
};

} // namespace varnoq
