#include "data/import/ImportContext.h"

#include "data/db/schema/ProductRow.h"
#include "data/import/CsvReader.h"
#include "data/import/ImportParsing.h"

namespace varnoq {

ImportContext ImportContext::of(const QList<ProductRow>& products, bool foodAndBeverage)
{
    ImportContext context;
    context.categoryRequired = foodAndBeverage;
    // Sized once: growing a hash of a large catalogue step by step costs
    // more than filling it.
    context.productIdByBarcode.reserve(products.size());
    context.productIdByNameKey.reserve(products.size());
    for (const ProductRow& product : products) {
        if (product.barcode) {
            const QString barcode = trimCell(*product.barcode);
            if (!barcode.isEmpty())
                context.productIdByBarcode.insert(barcode, product.id);
        }
        const QString key = nameKey(product.name);
        if (!key.isEmpty())
            context.productIdByNameKey.insert(key, product.id);
    }
    return context;
}

} // namespace varnoq
