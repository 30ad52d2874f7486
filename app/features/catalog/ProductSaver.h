#pragma once

#include "core/ActiveOperator.h"
#include "data/db/PosDao.h"
#include "data/db/schema/ProductRow.h"
#include "features/catalog/ProductInput.h"

#include <QByteArray>
#include <QFuture>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;
class ProductImageStore;

// The one path by which a product typed by a person is checked and stored:
// the inputs are checked, a newly picked photo is written as a file, the
// person who made the change is found, then PosDao::saveProduct stores it in
// one transaction. A photo file this save wrote is removed again when the
// store refuses; the file a product carried before is removed only after a
// successful save. Failures never escape: they become the result, a notice
// (snack bar text) or both. The caller asks for a sync afterwards.
class ProductSaver
{
public:
    struct Services {
        PosDao dao;
        std::shared_ptr<ProductImageStore> images;
        std::shared_ptr<const AppLocalizations> strings;
        // The operator at the till now (none: nobody signed in).
        std::function<std::optional<ActiveOperator>()> activeOperator;
    };

    struct Photo {
        QByteArray bytes;
        QString suffix;
    };

    struct Request {
        ProductInput input;
        // The opening stock was asked for (and is then used when tracked).
        bool withOpeningStock = false;
        // The stored row being edited; none for a new product.
        std::optional<ProductRow> product;
        // The photo file the product keeps when no new photo is given.
        std::optional<QString> imageFile;
        bool imageRemoved = false;
        std::optional<Photo> photo;
    };

    static QFuture<ProductSaveResult> save(Services services, Request request,
                                           std::function<void(const QString&)> notice);
};

} // namespace varnoq
