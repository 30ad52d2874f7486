#pragma once

#include "features/auth/SheetHost.h"
#include "features/session/OwnerPinServices.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace varnoq {

// Where the session QML lives.
QUrl sessionQml(const QString& file);

// The owner proves to be this store's owner: signs in to the cloud account,
// whose stores must then list this store's cloud id (store meta "storeId")
// with the role "owner". When they do not, or the check cannot be made, a
// line says why, the owner token held before the sign-in is put back (or
// removed when there was none) and the answer is false.
QFuture<bool> signInAsStoreOwner(SheetHost& host, const OwnerPinServices& services);

// Sets (first setup: after the owner's sign-in) or changes the owner PIN.
// True after a save; none when the sign-in or the sheet was closed or refused.
QFuture<std::optional<bool>> showOwnerPinSetupSheet(SheetHost& host, const OwnerPinServices& services,
    bool changing = false, const std::optional<QString>& ownerName = std::nullopt);

// Replaces a forgotten owner PIN: the owner signs in, then sets a new PIN.
// True only after a save.
QFuture<bool> resetOwnerPin(SheetHost& host, const OwnerPinServices& services,
    const std::optional<QString>& ownerName);

} // namespace varnoq
