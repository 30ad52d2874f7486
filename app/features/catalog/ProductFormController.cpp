/*
 * Holds the edits of one product and saves them through ProductSaver. The setters store what was
 * typed and clear outdated errors; request() then merges the edits with _current, so that a field
 * left as it was in _opened follows the newer row. save() checks the merged input, writes it, and
 * ends in done or in an error on a field. While _saving is set, a second save, a cancel and a
 * change of tracking are ignored.
 */
#include "features/catalog/ProductFormController.h"

#include "core/MoneyFormat.h"
#include "data/sync/FutureCoroutine.h"
#include "features/catalog/CatalogHost.h"
#include "features/catalog/CategoryOptions.h"
#include "features/catalog/Margin.h"
#include "features/catalog/MenuPhotoPicker.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPointer>
#include <QVariantMap>

namespace varnoq {

namespace {

// A missing cost becomes an empty field. request() uses the same conversion to tell whether the
// field was edited, so both must format alike.
QString costEditText(const std::optional<qint64>& cost)
{
    return cost ? MoneyFormat::active().editText(*cost) : QString();
}

} // namespace

ProductFormController::ProductFormController(ProductSaver::Services services, CatalogHost* host, bool fnb,
                                             bool canViewProfit, ProductRow product, QObject* parent)
    : QObject(parent)
    , _services(std::move(services))
    , _host(host)
    , _fnb(fnb)
    , _canViewProfit(canViewProfit)
    , _opened(product)
    , _current(product)
{
    _name = product.name;
    _priceText = MoneyFormat::active().editText(product.price);
    _costText = costEditText(product.costPrice);
    _barcode = product.barcode.value_or(QString());
    _tracked = product.tracked;
    // Remembers the state at opening, since opening stock is checked only when tracking is newly
    // switched on.
    _wasTracked = product.tracked;
    _categoryId = product.categoryId;
    // A stored cost or barcode opens the extra fields at once, so existing values are not hidden.
    _showDetails = product.costPrice.has_value() || !_barcode.isEmpty();
    _imageFile = product.imageFile;
}

void ProductFormController::setCategories(std::vector<CategoryRow> categories)
{
    _categories = std::move(categories);
    emit changed();
}

QString ProductFormController::title() const
{
    return _fnb ? strings().catalogueEditMenu() : strings().catalogueEditProduct();
}

void ProductFormController::clearErrors()
{
    _nameError.clear();
    _priceError.clear();
    _costError.clear();
    _stockError.clear();
    _barcodeError.clear();
}

void ProductFormController::setName(const QString& v)
{
    if (_name == v)
        return;
    _name = v;
    // The first change to a field in error clears the errors of the other fields too; without an
    // error here they stay.
    if (!_nameError.isEmpty())
        clearErrors();
    emit changed();
}

void ProductFormController::setPriceText(const QString& v)
{
    if (_priceText == v)
        return;
    _priceText = v;
    // A price change clears the errors unconditionally, whichever field they belong to.
    clearErrors();
    emit changed();
}

void ProductFormController::setCostText(const QString& v)
{
    if (_costText == v)
        return;
    _costText = v;
    if (!_costError.isEmpty())
        clearErrors();
    emit changed();
}

void ProductFormController::setBarcode(const QString& v)
{
    if (_barcode == v)
        return;
    _barcode = v;
    if (!_barcodeError.isEmpty())
        clearErrors();
    emit changed();
}

void ProductFormController::setStockText(const QString& v)
{
    if (_stockText == v)
        return;
    _stockText = v;
    if (!_stockError.isEmpty())
        clearErrors();
    emit changed();
}

void ProductFormController::setTracked(bool v)
{
    if (_saving || _tracked == v)
        return;
    _tracked = v;
    emit changed();
}

QString ProductFormController::categoryLabel() const
{
    return categoryFieldLabel(strings(), _categories, _categoryId);
}

QVariantList ProductFormController::categoryOptions() const
{
    return categoryPickerOptions(strings(), _categories, _categoryId);
}

QString ProductFormController::photoUrl() const
{
    // Covers only a newly picked photo; a stored one is known by _imageFile and gives an empty URL
    // here.
    return MenuPhotoPicker::dataUrl(_photo);
}

QString ProductFormController::saveLabel() const
{
    if (_saving)
        return strings().catalogueWorking();
    return _fnb ? strings().catalogueSaveMenu() : strings().catalogueSaveProduct();
}

QString ProductFormController::priceHelp() const
{
    const auto price = parseMoney(_priceText);
    return price && *price >= 1 ? money(*price) : strings().cataloguePricePerItem();
}

QString ProductFormController::costHelp() const
{
    // Blank and unreadable text both get the optional hint here; an error is set only by save().
    const auto cost = _costText.trimmed().isEmpty() ? std::nullopt : parseMoney(_costText);
    if (!cost)
        return strings().catalogueCostOptional();
    if (*cost == 0)
        return strings().catalogueCostZero();
    const auto price = parseMoney(_priceText);
    if (!price || *price < 1)
        return strings().catalogueCostPerItem();
    // Reached with both amounts readable: cost 7000 and price 10000 give a profit of 3000 and 30
    // percent.
    return marginLabel(strings(), *cost, *price);
}

QVariantMap ProductFormController::text() const
{
    const AppLocalizations& s = strings();
    return {
        {"back", s.catalogueBack()},         {"cancel", s.catalogueCancel()},
        {"name", s.catalogueName()},         {"price", s.cataloguePrice()},
        {"cost", s.catalogueCost()},         {"barcode", s.catalogueBarcode()},
        {"barcodeHint", s.catalogueBarcodeHint()}, {"barcodeHelp", s.catalogueBarcodeHelp()},
        {"scanBarcode", s.catalogueScanBarcode()}, {"moreDetails", s.catalogueMoreDetails()},
        {"trackStock", s.catalogueTrackStock()},   {"trackStockHelp", s.catalogueTrackStockHelp()},
        {"openingStock", s.catalogueOpeningStock()}, {"openingStockHelp", s.catalogueOpeningStockHelp()},
        {"category", s.catalogueCategory()}, {"noPhoto", s.catalogueNoPhoto()},
        {"addPhoto", s.catalogueAddPhoto()}, {"changePhoto", s.catalogueChangePhoto()},
        {"removePhoto", s.catalogueRemovePhoto()}, {"symbol", MoneyFormat::active().symbol()},
    };
}

// Merges three states field by field. If the row opened with price 10000 and _current now says
// 12000, an untouched field sends 12000, while a typed 11000 wins. A field typed back to its
// opened text counts as untouched.
ProductSaver::Request ProductFormController::request() const
{
    const ProductRow& now = _current;
    ProductInput in;
    in.name = (_name == _opened.name ? now.name : _name).trimmed();
    in.priceText = _priceText == MoneyFormat::active().editText(_opened.price)
        ? MoneyFormat::active().editText(now.price)
        : _priceText;
    in.costText = _costText == costEditText(_opened.costPrice) ? costEditText(now.costPrice) : _costText;
    in.barcode = (_barcode == _opened.barcode.value_or(QString()) ? now.barcode.value_or(QString()) : _barcode).trimmed();
    in.categoryId = _categoryId == _opened.categoryId ? now.categoryId : _categoryId;
    in.tracked = _tracked == _opened.tracked ? now.tracked : _tracked;
    in.stockText = _stockText;
    in.active = now.active;
    in.soldOut = now.soldOut;

    ProductSaver::Request request;
    request.input = in;
    request.withOpeningStock = !_wasTracked;
    request.product = now;
    // pickPhoto and removePhoto both empty _imageFile, so a touched photo sends no old file name,
    // and an untouched one sends that of _current.
    const bool photoTouched = _photo.has_value() || _imageRemoved;
    request.imageFile = photoTouched ? _imageFile : now.imageFile;
    request.imageRemoved = _imageRemoved && !_photo;
    if (_photo)
        request.photo = ProductSaver::Photo{_photo->bytes, _photo->suffix};
    return request;
}

void ProductFormController::setCategory(const QString& id)
{
    _categoryId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    emit changed();
}

void ProductFormController::showMoreDetails()
{
    _showDetails = true;
    emit changed();
}

void ProductFormController::scanned(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return;
    _barcode = trimmed;
    _barcodeError.clear();
    emit changed();
}

void ProductFormController::pickPhoto()
{
    if (!_host)
        return;
    try {
        // A dismissed selector gives an empty path and load() returns nothing, so the present
        // photo stays. load() throws before anything is assigned, so a bad file changes nothing
        // either.
        if (auto photo = MenuPhotoPicker::load(_host->pickPictureFile())) {
            _photo = std::move(photo);
            _imageFile.reset();
            _imageRemoved = false;
            emit changed();
        }
    } catch (const std::exception&) {
        emit notice(strings().cataloguePhotoUnreadable());
    }
}

void ProductFormController::removePhoto()
{
    _photo.reset();
    _imageFile.reset();
    // Tells a removal apart from a form that never had a picture, as _imageFile is empty in both.
    _imageRemoved = true;
    emit changed();
}

void ProductFormController::cancel()
{
    if (!_saving)
        emit cancelled();
}

QFuture<void> ProductFormController::save()
{
    if (_saving)
        co_return;
    // A copy taken before the await, so typing during the save does not alter what is written.
    const ProductSaver::Request req = request();
    const bool asksStock = !_wasTracked && _tracked;
    const auto nameError = req.input.nameError(strings());
    const auto priceError = req.input.priceError(strings());
    const auto costError = req.input.costError(strings());
    const auto stockError = asksStock ? req.input.stockError(strings()) : std::nullopt;
    // All four messages are assigned together, so one put right since the last attempt is emptied.
    if (nameError || priceError || costError || stockError) {
        _nameError = nameError.value_or(QString());
        _priceError = priceError.value_or(QString());
        _costError = costError.value_or(QString());
        // The cost field sits among the extra details, which have to be open for its error to be
        // seen.
        if (costError)
            _showDetails = true;
        _stockError = stockError.value_or(QString());
        emit changed();
        co_return;
    }
    _saving = true;
    emit changed();
    // Turns null when the controller is destroyed, so a late notice from the saver is dropped.
    QPointer<ProductFormController> self(this);
    const ProductSaveResult result = co_await ProductSaver::save(_services, req, [self](const QString& text) {
        if (self)
            emit self->notice(text);
    });
    // Cleared before done is emitted, so its handlers find the form idle.
    _saving = false;
    emit changed();
    if (result.productId) {
        emit done(*result.productId);
        co_return;
    }
    // No id and no message ends quietly with the form still open.
    if (!result.message)
        co_return;
    // A message without a field is shown at the barcode, and a field not tested below falls to the
    // stock.
    if (!result.field) {
        _barcodeError = *result.message;
        _showDetails = true;
    } else if (*result.field == ProductField::name) {
        _nameError = *result.message;
    } else if (*result.field == ProductField::price) {
        _priceError = *result.message;
    } else if (*result.field == ProductField::cost) {
        _costError = *result.message;
        _showDetails = true;
    } else {
        _stockError = *result.message;
    }
    emit changed();
}

} // namespace varnoq
