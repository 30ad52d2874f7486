#pragma once

#include "data/session/VerifyResult.h"
#include "features/auth/SheetHost.h"
#include "features/auth/SignInServices.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace varnoq {

class AppLocalizations;
class PosDao;
class SystemDao;

// Where the sign-in QML lives.
QUrl signInQml(const QString& file);

// Opens the owner sign-in sheet; gives the sign-in result (its token already
// stored) or none when the owner closed the sheet; a sign-in that ends after
// the sheet closed stores no token. "Lupa kata sandi?" pushes the password
// reset page over it.
QFuture<std::optional<VerifyResult>> showOwnerAuthSheet(SheetHost& host, const SignInServices& services);

// Pushes the password reset page; true after a reset.
QFuture<bool> showPasswordReset(SheetHost& host, const SignInServices& services);

// This device's till name: the system entry "tillName" when it holds more
// than spaces; else the store's, else the suggestion for the window width;
// written back (trimmed) to the system entries.
QFuture<QString> ensureTillName(const AppLocalizations& strings, const SystemDao& system, const PosDao& dao,
    double windowWidth);

} // namespace varnoq
