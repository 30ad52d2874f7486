#pragma once

#include "PhoneVerificationSheetController.h"

#include <QObject>

namespace varnoq {

// What the settings screen holds to open the phone verification sheet over
// itself: `open(phone)`, then `finished(verified)` when the sheet closes.
class PhoneVerificationLauncher : public QObject {
    Q_OBJECT

public:
    PhoneVerificationLauncher(SheetHost& host, PhoneVerificationSheetController::Services services,
        QObject* parent = nullptr);

    Q_INVOKABLE void open(const QString& phone);

signals:
    void finished(bool verified);

private:
    SheetHost& _host;
    PhoneVerificationSheetController::Services _services;
    bool _open = false;
};

} // namespace varnoq
