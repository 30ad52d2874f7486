#pragma once

#include "varnoq_l10n/AppLocalizations.h"

#include <QVariantMap>

#include <memory>

namespace varnoq {

// The string table as QML reads it: every fixed text under its key
// (strings.shellTabCheckout, ...). Texts built from values come from the
// screens' controllers.
QVariantMap fixedTextsOf(const AppLocalizations& strings);

// The application's one Indonesian string table.
std::shared_ptr<const AppLocalizations> appStrings();

} // namespace varnoq
