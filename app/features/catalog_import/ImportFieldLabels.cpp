/*
 * Maps each import field to its localised label through one switch.
 */
#include "features/catalog_import/ImportFieldLabels.h"

#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

QString importFieldLabel(ImportField field, const AppLocalizations& strings)
{
    switch (field) {
    case ImportField::name:
        return strings.importFieldName();
    case ImportField::price:
        return strings.importFieldPrice();
    case ImportField::cost:
        return strings.importFieldCost();
    case ImportField::barcode:
        return strings.importFieldBarcode();
    case ImportField::category:
        return strings.importFieldCategory();
    case ImportField::stock:
        return strings.importFieldStock();
    }
    // Reached only by a value outside the cases above. Without a default branch, compilers that
    // check enum switches can report a newly added field.
    return QString();
}

} // namespace varnoq
