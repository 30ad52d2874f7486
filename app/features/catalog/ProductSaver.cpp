/*
 * Carries one product save from the typed inputs to the stored row, as a coroutine. The input
 * checks come first and return before anything is written, so they need no clean-up. After the
 * photo import, newFile remembers what this save wrote, and a failure while storing leads to the
 * shared clean-up at the end. There refusalCode decides between a barcode message for the form and
 * a notice.
 */
#include "features/catalog/ProductSaver.h"

#include "data/db/DataFormatException.h"
#include "data/images/ProductImageStore.h"
#include "data/sync/FutureCoroutine.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCryptographicHash>

namespace varnoq {

namespace {

// With no store or no file it returns a finished future, so callers can await it without testing
// first. It catches nothing itself, which is why each call sits in its own try.
QFuture<void> removeQuietly(const std::shared_ptr<ProductImageStore>& images, const std::optional<QString>& file)
{
    if (!images || !file)
        return QtFuture::makeReadyFuture();
    return images->remove(file);
}

} // namespace

QFuture<ProductSaveResult> ProductSaver::save(Services services, Request request,
                                              std::function<void(const QString&)> notice)
{
    // These references point into the coroutine's own copies of the by-value parameters, so they
    // stay valid across each co_await.
    const AppLocalizations& strings = *services.strings;
    const ProductInput& input = request.input;
    // When this is false the stock text is not checked and the draft gets an opening stock of 0.
    const bool asksStock = request.withOpeningStock && input.tracked;

    // 1–2. The inputs, in the order they stand on screen.
    if (auto message = input.nameError(strings))
        co_return ProductSaveResult{std::nullopt, ProductField::name, message};
    if (auto message = input.priceError(strings))
        co_return ProductSaveResult{std::nullopt, ProductField::price, message};
    if (auto message = input.costError(strings))
        co_return ProductSaveResult{std::nullopt, ProductField::cost, message};
    if (asksStock) {
        if (auto message = input.stockError(strings))
            co_return ProductSaveResult{std::nullopt, ProductField::stock, message};
    }
    // The price holds a value here, because priceError() refuses an unreadable one.
    const qint64 price = *input.price();

    // 3–5. The photo file and its content key.
    std::optional<QString> newFile;
    // services.images must be set when the request brings a photo.
    if (request.photo) {
        try {
            newFile = co_await services.images->importBytes(request.photo->bytes, request.photo->suffix);
        } catch (...) {
            notice(strings.cataloguePhotoUnreadable());
            co_return ProductSaveResult{};
        }
    }
    const std::optional<QString> file = newFile ? newFile : request.imageFile;
    std::optional<QString> key;
    // The key depends on the photo's bytes alone, so the same picture gives the same key under
    // another file name. Without a new photo the row's key is kept, unless the photo was removed.
    if (newFile)
        key = QString::fromLatin1(QCryptographicHash::hash(request.photo->bytes, QCryptographicHash::Sha256).toHex());
    else if (!request.imageRemoved && request.product)
        key = request.product->imageKey;

    std::optional<QString> refusalCode;
    try {
        // 6. Who made the change.
        const std::optional<ActiveOperator> op =
            services.activeOperator ? services.activeOperator() : std::nullopt;
        std::optional<QString> staffId;
        QString changedBy;
        if (op) {
            staffId = op->staffId();
            changedBy = op->name();
        } else {
            // With nobody signed in, the change is recorded under the owner's name and without a
            // staff id.
            const std::optional<OwnerLockRow> lock = co_await services.dao.ownerLockOnce();
            changedBy = lock ? lock->ownerName : strings.catalogueOwnerFallback();
        }

        // 7–8. Store it.
        ProductDraft draft;
        draft.id = request.product ? std::optional<QString>(request.product->id) : std::nullopt;
        draft.name = input.name;
        draft.barcode = input.barcode.isEmpty() ? std::nullopt : std::optional<QString>(input.barcode);
        draft.price = price;
        // None means a blank cost here, as costError() has already turned away an unreadable one.
        draft.costPrice = input.cost();
        draft.categoryId = input.categoryId;
        draft.openingStock = asksStock ? input.stock().value_or(0) : 0;
        draft.tracked = input.tracked;
        draft.soldOut = input.soldOut;
        draft.active = input.active;
        draft.imageFile = file;
        draft.imageKey = key;
        draft.changedByStaffId = staffId;
        draft.changedByName = changedBy;
        const QString id = co_await services.dao.saveProduct(draft);

        // 9. The file the product no longer carries.
        if (request.product && request.product->imageFile && request.product->imageFile != file) {
            // Needs its own try: the row is already stored, and an error reaching the outer catch
            // would delete the new photo the row now names and report a failed save.
            try {
                co_await removeQuietly(services.images, request.product->imageFile);
            } catch (...) {
                // The product is stored with its new photo; a stale file is harmless.
            }
        }
        co_return ProductSaveResult{id, std::nullopt, std::nullopt};
    } catch (const DataFormatException& refusal) {
        // C++ does not allow co_await inside a catch handler, so the handlers only note the
        // outcome and the clean-up runs after them.
        refusalCode = refusal.message();
    } catch (...) {
    }
    // 10. Refused or failed: nothing is stored; neither is this save's photo.
    try {
        co_await removeQuietly(services.images, newFile);
    } catch (...) {
    }
    if (refusalCode == QStringLiteral("barcode_taken"))
        co_return ProductSaveResult{std::nullopt, std::nullopt, strings.catalogueBarcodeTaken()};
    // A refusal code other than the barcode one gives the validation message; a failure without a
    // code gives the general one.
    notice(refusalCode ? strings.errorValidationFailed() : strings.errorGeneric());
    co_return ProductSaveResult{};
}

} // namespace varnoq
