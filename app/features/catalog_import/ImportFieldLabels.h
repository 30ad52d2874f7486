#pragma once

#include "data/import/ImportField.h"

#include <QString>

namespace varnoq {

class AppLocalizations;

// The label of an import field in the import screens ("Nama produk", ...).
QString importFieldLabel(ImportField field, const AppLocalizations& strings);

} // namespace varnoq
