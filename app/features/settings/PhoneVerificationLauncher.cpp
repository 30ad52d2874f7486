/*
 * Shows the phone verification sheet over the host, one at a time, and turns its future into the
 * finished signal on the UI thread.
 */
#include "PhoneVerificationLauncher.h"

#include "core/UiThread.h"

#include <QPointer>

namespace varnoq {

PhoneVerificationLauncher::PhoneVerificationLauncher(SheetHost& host,
    PhoneVerificationSheetController::Services services, QObject* parent)
    : QObject(parent)
    , _host(host)
    , _services(std::move(services))
{
}

void PhoneVerificationLauncher::open(const QString& phone)
{
    // A second tap while the sheet is up is ignored.
    if (_open)
        return;
    _open = true;
    showPhoneVerificationSheet(_host, _services, phone)
        .then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<bool> done) {
            if (!alive)
                return;
            _open = false;
            bool verified = false;
            // An exception from the sheet's future counts as not verified.
            try {
                verified = done.result();
            } catch (...) {
            }
            emit finished(verified);
        });
}

} // namespace varnoq
