#pragma once

#include "varnoq_l10n/AppLocalizations.h"

#include <QString>
#include <exception>

namespace varnoq {

// The Indonesian sentence for a failure shown to the user. A SyncException is
// looked up by its code; a code outside the table gives the server's message,
// or the generic "Terjadi kesalahan. Coba lagi." when that is empty. Any other
// error gives its own text (what()).
QString localizedError(const AppLocalizations& strings, const std::exception& error);
// The same for a captured error; a thrown value that is no std::exception has
// no text of its own and gives the generic sentence.
QString localizedError(const AppLocalizations& strings, const std::exception_ptr& error);

} // namespace varnoq
