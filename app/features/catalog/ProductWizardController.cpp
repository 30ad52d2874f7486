/*
 * Holds the text typed into the wizard, the current step and one error per field, and derives the
 * labels, help lines and review rows from them on each read. Setters, step moves and save results
 * change members and then emit changed(), which makes the view read its bound properties again.
 * input() turns the fields into a ProductInput, and the step checks, the review and the save all
 * go through it. On the last step next() starts save(), a coroutine; a failed result goes to
 * revealField(), which takes the wizard back to the field concerned.
 */
#include "features/catalog/ProductWizardController.h"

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

// An absent preset and a blank one both give an empty string, so the constructor and dirty() start
// from the same value.
QString trimmedOr(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

ProductWizardController::ProductWizardController(ProductSaver::Services services, CatalogHost* host, bool fnb,
                                                 bool canViewProfit, Options options, QObject* parent)
    : QObject(parent)
    , _services(std::move(services))
    , _host(host)
    , _fnb(fnb)
    , _canViewProfit(canViewProfit)
    , _options(std::move(options))
{
    // The presets are stored trimmed, and dirty() trims both sides as well, so a preset with stray
    // spaces does not open as already changed.
    _name = trimmedOr(_options.initialName);
    _barcode = trimmedOr(_options.initialBarcode);
    _categoryId = _options.initialCategoryId;
    // Without a preset, tracking starts off when _fnb is set and on otherwise. The result is kept
    // apart from _tracked so that dirty() can tell a changed switch from the opening one.
    _defaultTracked = _options.initialTracked.value_or(!_fnb);
    _tracked = _defaultTracked;
    _showBarcode = !_fnb || !_barcode.isEmpty();
}

QString ProductWizardController::title() const
{
    return _fnb ? strings().catalogueNewMenu() : strings().catalogueNewProduct();
}

QStringList ProductWizardController::stepLabels() const
{
    // stepText() takes its total from the size of this list, but next() and primaryLabel() have 2
    // written in as the last step, so a label added or removed here needs those changed too.
    return {strings().catalogueStepProduct(),
            _tracked ? strings().catalogueStepDetailsTracked() : strings().catalogueStepDetails(),
            strings().catalogueStepReview()};
}

QString ProductWizardController::stepText() const
{
    // _step counts from 0, so the first step passes "1" and "3".
    return strings().catalogStepOf(QString::number(_step + 1), QString::number(stepLabels().size()));
}

QString ProductWizardController::primaryLabel() const
{
    // Tested before the step, because the save runs while _step is still 2.
    if (_saving)
        return strings().catalogueWorking();
    if (_step == 2)
        return _fnb ? strings().catalogueSaveMenu() : strings().catalogueSaveProduct();
    return strings().catalogueNext();
}

QString ProductWizardController::priceHelp() const
{
    // The amount is echoed only once the text parses to 1 or more; blank, unreadable or zero text
    // keeps the general hint.
    const auto price = parseMoney(_priceText);
    if (price && *price >= 1)
        return strings().cataloguePrice() + QStringLiteral(": ") + money(*price);
    return strings().cataloguePricePerItem();
}

QString ProductWizardController::costHelp() const
{
    // Blank text is settled before parseMoney is asked. Unreadable text ends up with the same
    // "optional" hint.
    const auto cost = _costText.trimmed().isEmpty() ? std::nullopt : parseMoney(_costText);
    if (!cost)
        return strings().catalogueCostOptional();
    if (*cost == 0)
        return strings().catalogueCostZero();
    const auto price = parseMoney(_priceText);
    // A margin needs a positive cost and a positive price. With a cost typed but the price still
    // blank, the per-item hint is shown instead.
    if (*cost > 0 && price && *price > 0)
        return marginLabel(strings(), *cost, *price);
    return strings().catalogueCostPerItem();
}

QString ProductWizardController::categoryLabel() const
{
    return categoryFieldLabel(strings(), _categories, _categoryId);
}

QVariantList ProductWizardController::categoryOptions() const
{
    return categoryPickerOptions(strings(), _categories, _categoryId);
}

QString ProductWizardController::photoUrl() const
{
    return MenuPhotoPicker::dataUrl(_photo);
}

QString ProductWizardController::reviewName() const
{
    return _name.trimmed();
}

QString ProductWizardController::reviewPrice() const
{
    // The property can be read on earlier steps too, where the price may still be blank or
    // unreadable, so it falls back to 0.
    return money(parseMoney(_priceText).value_or(0));
}

QVariantList ProductWizardController::reviewRows() const
{
    const AppLocalizations& s = strings();
    auto row = [](const QString& label, const QString& value) {
        return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
    };
    // Stays in place when nothing is chosen and also when the chosen id is not in _categories, for
    // instance before setCategories() has run. The id itself is not cleared by this.
    QString category = s.catalogueNoCategory();
    if (_categoryId) {
        for (const CategoryRow& c : _categories) {
            if (c.id == *_categoryId) {
                category = c.name;
                break;
            }
        }
    }
    QVariantList rows{row(s.catalogueCategory(), category)};
    if (_tracked) {
        // With opening stock hidden the row still appears for a tracked product, but reads as not
        // filled whatever _stockText holds.
        const auto stock = input().stock();
        rows.append(row(s.catalogueOpeningStock(), asksOpeningStock() && stock ? QString::number(*stock) : s.catalogueNotFilled()));
    } else {
        rows.append(row(s.catalogueStockLabel(), s.catalogueStockNotCounted()));
    }
    // Without the right to see profit the row is left out altogether, not shown empty.
    if (_canViewProfit) {
        const auto cost = input().cost();
        // Blank text is tested on its own, so an empty cost reads as not filled whatever cost()
        // gives for it.
        rows.append(row(s.catalogueCost(), _costText.trimmed().isEmpty() || !cost ? s.catalogueNotFilled() : money(*cost)));
    }
    rows.append(row(s.catalogueBarcode(), _barcode.trimmed().isEmpty() ? s.catalogueNotFilled() : _barcode.trimmed()));
    rows.append(row(s.catalogueStatus(), _active ? s.catalogueActive() : s.catalogueInactive()));
    return rows;
}

QVariantMap ProductWizardController::text() const
{
    const AppLocalizations& s = strings();
    return {
        {"back", s.catalogueBack()},
        {"name", s.catalogueName()},
        {"price", s.cataloguePrice()},
        {"cost", s.catalogueCost()},
        {"openingStock", s.catalogueOpeningStock()},
        {"openingStockHelp", s.catalogueOpeningStockHelp()},
        {"moreDetails", s.catalogueMoreDetails()},
        {"active", s.catalogueActive()},
        {"activeHelp", s.catalogueActiveHelp()},
        {"reviewHint", s.catalogueReviewHint()},
        {"barcode", s.catalogueBarcode()},
        {"barcodeHint", s.catalogueBarcodeHint()},
        {"barcodeHelp", s.catalogueBarcodeHelp()},
        {"scanBarcode", s.catalogueScanBarcode()},
        {"trackStock", s.catalogueTrackStock()},
        {"trackStockHelp", s.catalogueTrackStockHelp()},
        {"category", s.catalogueCategory()},
        {"discardTitle", s.catalogueDiscardTitle()},
        {"discardBody", s.catalogueDiscardBody()},
        {"discard", s.catalogueDiscard()},
        {"cancel", s.catalogueCancel()},
        {"noPhoto", s.catalogueNoPhoto()},
        {"addPhoto", s.catalogueAddPhoto()},
        {"changePhoto", s.catalogueChangePhoto()},
        {"removePhoto", s.catalogueRemovePhoto()},
        {"symbol", MoneyFormat::active().symbol()},
    };
}

// Must be the first statement of a setter: on an equal value it returns from the setter itself, so
// the error stays and changed() is not emitted. That also stops a QML field bound both ways from
// going round in a loop.
#define VARNOQ_SET(field, value)                                                                                  \
    if (field == value)                                                                                           \
        return;                                                                                                   \
    field = value;

// A different text clears only this field's error; the new text is not checked until next() runs.
void ProductWizardController::setName(const QString& v)
{
    VARNOQ_SET(_name, v)
    _nameError.clear();
    emit changed();
}

void ProductWizardController::setPriceText(const QString& v)
{
    VARNOQ_SET(_priceText, v)
    _priceError.clear();
    emit changed();
}

void ProductWizardController::setCostText(const QString& v)
{
    VARNOQ_SET(_costText, v)
    _costError.clear();
    emit changed();
}

void ProductWizardController::setStockText(const QString& v)
{
    VARNOQ_SET(_stockText, v)
    _stockError.clear();
    emit changed();
}

void ProductWizardController::setBarcode(const QString& v)
{
    VARNOQ_SET(_barcode, v)
    _barcodeError.clear();
    emit changed();
}

// The opening stock already typed is kept when tracking goes off. It comes back when tracking is
// turned on again, and dirty() counts it meanwhile.
void ProductWizardController::setTracked(bool v)
{
    VARNOQ_SET(_tracked, v)
    emit changed();
}

void ProductWizardController::setActive(bool v)
{
    VARNOQ_SET(_active, v)
    emit changed();
}

#undef VARNOQ_SET

// The chosen id is left alone; the label and the review row look it up in the new list on their
// next read.
void ProductWizardController::setCategories(std::vector<CategoryRow> categories)
{
    _categories = std::move(categories);
    emit changed();
}

void ProductWizardController::setCanViewProfit(bool v)
{
    if (_canViewProfit == v)
        return;
    // A cost already typed stays in _costText when the right is withdrawn. input() then leaves it
    // out, and it counts again if the right returns.
    _canViewProfit = v;
    emit changed();
}

void ProductWizardController::setCategory(const QString& id)
{
    // An empty id becomes nullopt because dirty() compares optionals, and an optional holding ""
    // differs from one holding nothing.
    _categoryId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    emit changed();
}

void ProductWizardController::toggleBarcode()
{
    // Only the field is shown or hidden; a barcode in it is kept and still goes into input().
    _showBarcode = !_showBarcode;
    emit changed();
}

bool ProductWizardController::dirty() const
{
    // Compares values instead of remembering edits, so typing a letter and erasing it leaves the
    // wizard clean. Price, cost and stock have no preset, so any text but blanks counts. With the
    // preset name "Gula", typing "Gula " is no change.
    return _name.trimmed() != trimmedOr(_options.initialName) || !_priceText.trimmed().isEmpty()
        || !_costText.trimmed().isEmpty() || _barcode.trimmed() != trimmedOr(_options.initialBarcode)
        || !_stockText.trimmed().isEmpty() || _photo.has_value() || !_active || _tracked != _defaultTracked
        || _categoryId != _options.initialCategoryId;
}

ProductInput ProductWizardController::input() const
{
    // Name and barcode are trimmed here, while the number texts go over as typed and are read by
    // ProductInput.
    ProductInput in;
    in.name = _name.trimmed();
    in.priceText = _priceText;
    // A person who may not see profit has no cost field: no cost is saved.
    in.costText = _canViewProfit ? _costText : QString();
    in.stockText = _stockText;
    in.barcode = _barcode.trimmed();
    in.categoryId = _categoryId;
    in.active = _active;
    in.soldOut = false;
    in.tracked = _tracked;
    return in;
}

void ProductWizardController::next()
{
    // A second press during a save would otherwise start another save of the same product.
    if (_saving)
        return;
    const ProductInput in = input();
    if (_step == 0) {
        // All three checks run before the step is refused, so their messages appear together. A
        // check that passes writes an empty string, which removes its older message.
        _nameError = in.nameError(strings()).value_or(QString());
        _priceError = in.priceError(strings()).value_or(QString());
        _costError = in.costError(strings()).value_or(QString());
        if (!_nameError.isEmpty() || !_priceError.isEmpty() || !_costError.isEmpty()) {
            // Focus goes to the first wrong field in the order name, price, cost. With price and
            // cost both wrong it is "price".
            _focusField = !_nameError.isEmpty() ? QStringLiteral("name")
                : !_priceError.isEmpty()        ? QStringLiteral("price")
                                                : QStringLiteral("cost");
            emit changed();
            return;
        }
    } else if (_step == 1 && asksOpeningStock()) {
        // Reached only when opening stock is asked for, so text left in a hidden field cannot
        // block the step.
        _stockError = in.stockError(strings()).value_or(QString());
        if (!_stockError.isEmpty()) {
            _focusField = QStringLiteral("stock");
            emit changed();
            return;
        }
    }
    // Steps 0 and 1 move on by one; step 2 falls through to the save.
    if (_step < 2) {
        ++_step;
        _focusField.clear();
        emit changed();
        return;
    }
    _pendingSave = save();
}

QFuture<void> ProductWizardController::save()
{
    // Set before the co_await, so next(), backStep(), backScreen() and discardConfirmed() do
    // nothing while the save is pending.
    _saving = true;
    emit changed();
    ProductSaver::Request request;
    request.input = input();
    // Follows the opening option alone; whether the product is tracked travels separately in the
    // input.
    request.withOpeningStock = !_options.hideOpeningStock;
    if (_photo)
        request.photo = ProductSaver::Photo{_photo->bytes, _photo->suffix};
    // The callback holds a QPointer, which turns null when the wizard is destroyed, so a notice
    // arriving after that is dropped.
    QPointer<ProductWizardController> self(this);
    const ProductSaveResult result = co_await ProductSaver::save(_services, request, [self](const QString& text) {
        if (self)
            emit self->notice(text);
    });
    if (result.productId) {
        // Saving stays on: the host removes the wizard.
        emit created(*result.productId);
        co_return;
    }
    // Without a new id the wizard is usable again with all its text kept, and revealField() puts
    // the message in place.
    _saving = false;
    revealField(result);
    emit changed();
}

void ProductWizardController::revealField(const ProductSaveResult& result)
{
    if (!result.message)
        return;
    // A message that names no field is shown at the barcode. That field may be folded away, so it
    // is opened and the wizard goes to step 1, where the focus can reach it.
    if (!result.field) {
        _barcodeError = *result.message;
        _showBarcode = true;
        _step = 1;
        _focusField = QStringLiteral("barcode");
        return;
    }
    // The steps set here must match those on which next() checks the same fields: name, price and
    // cost on 0, stock on 1. Otherwise the message would land on a step that does not show it.
    switch (*result.field) {
    case ProductField::name:
        _nameError = *result.message;
        _step = 0;
        _focusField = QStringLiteral("name");
        break;
    case ProductField::price:
        _priceError = *result.message;
        _step = 0;
        _focusField = QStringLiteral("price");
        break;
    case ProductField::cost:
        _costError = *result.message;
        _step = 0;
        _focusField = QStringLiteral("cost");
        break;
    case ProductField::stock:
        _stockError = *result.message;
        _step = 1;
        _focusField = QStringLiteral("stock");
        break;
    }
}

void ProductWizardController::backStep()
{
    // Going back checks nothing and keeps the text. On step 0 it does nothing, since leaving the
    // wizard is the work of backScreen().
    if (_saving || _step == 0)
        return;
    --_step;
    _focusField.clear();
    emit changed();
}

void ProductWizardController::backScreen()
{
    if (_saving)
        return;
    // With changes the wizard only asks and stays open; closed() then waits for
    // discardConfirmed(). Without changes it closes at once, from whichever step.
    if (dirty()) {
        emit confirmDiscard();
        return;
    }
    emit closed();
}

void ProductWizardController::discardConfirmed()
{
    if (_saving)
        return;
    emit closed();
}

void ProductWizardController::scanned(const QString& code)
{
    const QString trimmed = code.trimmed();
    // An empty scan leaves the barcode already entered as it was.
    if (trimmed.isEmpty())
        return;
    _barcode = trimmed;
    _barcodeError.clear();
    // The field is opened so that the scanned code can be seen, even if it had been folded away.
    _showBarcode = true;
    emit changed();
}

void ProductWizardController::pickPhoto()
{
    if (!_host)
        return;
    // An exception from choosing or reading the picture becomes a notice and the earlier photo
    // stays. A load that gives no photo also leaves it in place, without a notice.
    try {
        if (auto photo = MenuPhotoPicker::load(_host->pickPictureFile()))
            setPhoto(std::move(photo));
    } catch (const std::exception&) {
        emit notice(strings().cataloguePhotoUnreadable());
    }
}

void ProductWizardController::removePhoto()
{
    setPhoto(std::nullopt);
}

void ProductWizardController::setPhoto(std::optional<StoredPhoto> photo)
{
    _photo = std::move(photo);
    emit changed();
}

} // namespace varnoq
