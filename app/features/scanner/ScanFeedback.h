#pragma once

#include "varnoq_l10n/AppLocalizations.h"

#include <QObject>
#include <QString>

#include <memory>

namespace varnoq {

// The feedback of a screen with its own barcode input for a code that
// matches no product: a heavy impact and the alert sound, and the message
// its snack bar shows.
class ScanFeedback : public QObject
{
    Q_OBJECT

public:
    explicit ScanFeedback(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    // Plays the feedback and answers "Barcode "<code>" tidak ditemukan.".
    Q_INVOKABLE QString miss(const QString& code) const;

private:
    std::shared_ptr<const AppLocalizations> _strings;
};

} // namespace varnoq
