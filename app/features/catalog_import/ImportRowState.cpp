/*
 * Turns a classified import row into editable texts and later writes the editor's answer over
 * them. The classification stays as it was through apply(), so exists() and blocked() describe the
 * old texts until a new one is assigned.
 */
#include "features/catalog_import/ImportRowState.h"

#include "core/MoneyFormat.h"

namespace varnoq {

ImportRowState ImportRowState::from(const CatalogueImportRow& row)
{
    ImportRowState state;
    state.index = row.index;
    state.cost = row.cost;
    state.tracked = row.tracked;
    state.name = row.name;
    // The test is for a missing price, so a price of 0 is still formatted.
    state.priceText = row.price ? MoneyFormat::active().editText(*row.price) : QString();
    state.barcode = row.barcode;
    state.category = row.category;
    state.stockText = row.stock ? QString::number(*row.stock) : QString();
    state.classification = row;
    state.included = true;
    return state;
}

bool ImportRowState::exists() const
{
    return classification.issue == ImportIssueKind::exists;
}

bool ImportRowState::blocked() const
{
    // An existing product alone does not block its row.
    return classification.issue && *classification.issue != ImportIssueKind::exists;
}

void ImportRowState::apply(const ImportRowEdit& edit)
{
    name = edit.name;
    priceText = edit.priceText;
    barcode = edit.barcode;
    category = edit.category;
    stockText = edit.stockText;
    included = !edit.skip;
}

} // namespace varnoq
