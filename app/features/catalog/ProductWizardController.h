/*
 * Declares the state QML binds to and the calls that change it. All properties but the two
 * constant ones share the changed() signal, so one emit refreshes the whole view. Values with a
 * plain setter are writable from QML, while step, category, barcode visibility and photo move only
 * through invokable methods. The options given at construction serve twice, as the starting values
 * and as what dirty() compares against. The outcome leaves through signals: created() after a save
 * that gave an id, closed() when the wizard is left without one.
 */
#pragma once

#include "data/db/schema/CategoryRow.h"
#include "data/images/StoredPhoto.h"
#include "features/catalog/ProductInput.h"
#include "features/catalog/ProductSaver.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace varnoq {

class CatalogHost;

// The three-step wizard that creates one product (product, details, review),
// embedded in the catalogue's side pane or as a full page; also opened by the
// goods-receiving and stock-take screens with tracking preset and no opening
// stock. Each step is checked before the next; the review saves through
// ProductSaver and reports the new id (created) or leaving (closed).
class ProductWizardController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool embedded READ embedded CONSTANT)
    Q_PROPERTY(bool fnb READ fnb NOTIFY changed)
    Q_PROPERTY(bool canViewProfit READ canViewProfit NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QStringList stepLabels READ stepLabels NOTIFY changed)
    Q_PROPERTY(QString stepText READ stepText NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY changed)
    Q_PROPERTY(QString costText READ costText WRITE setCostText NOTIFY changed)
    Q_PROPERTY(QString stockText READ stockText WRITE setStockText NOTIFY changed)
    Q_PROPERTY(QString barcode READ barcode WRITE setBarcode NOTIFY changed)
    Q_PROPERTY(QString categoryId READ categoryIdText NOTIFY changed)
    Q_PROPERTY(QString categoryLabel READ categoryLabel NOTIFY changed)
    Q_PROPERTY(QVariantList categoryOptions READ categoryOptions NOTIFY changed)
    Q_PROPERTY(bool tracked READ tracked WRITE setTracked NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool showBarcode READ showBarcode NOTIFY changed)
    Q_PROPERTY(bool asksOpeningStock READ asksOpeningStock NOTIFY changed)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(QString priceError READ priceError NOTIFY changed)
    Q_PROPERTY(QString costError READ costError NOTIFY changed)
    Q_PROPERTY(QString stockError READ stockError NOTIFY changed)
    Q_PROPERTY(QString barcodeError READ barcodeError NOTIFY changed)
    Q_PROPERTY(QString priceHelp READ priceHelp NOTIFY changed)
    Q_PROPERTY(QString costHelp READ costHelp NOTIFY changed)
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY changed)
    Q_PROPERTY(QString photoUrl READ photoUrl NOTIFY changed)
    Q_PROPERTY(QString reviewName READ reviewName NOTIFY changed)
    Q_PROPERTY(QString reviewPrice READ reviewPrice NOTIFY changed)
    Q_PROPERTY(QVariantList reviewRows READ reviewRows NOTIFY changed)
    Q_PROPERTY(QString focusField READ focusField NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    // Kept for the life of the wizard, because dirty() goes on comparing with the initial values.
    // An empty optional means no preset.
    struct Options {
        bool embedded = true;
        std::optional<QString> initialCategoryId;
        std::optional<QString> initialBarcode;
        std::optional<QString> initialName;
        // When empty, the fnb flag decides: tracked without it, untracked with it. A value here
        // wins over the flag.
        std::optional<bool> initialTracked;
        // Does more than hide the field: next() skips the stock check, the review shows opening
        // stock as not filled and the save request goes out without opening stock.
        bool hideOpeningStock = false;
    };

    // The host may be null, in which case pickPhoto() does nothing. The strings pointer in the
    // services may not be, since the labels read through it.
    ProductWizardController(ProductSaver::Services services, CatalogHost* host, bool fnb, bool canViewProfit,
                            Options options, QObject* parent = nullptr);

    bool embedded() const { return _options.embedded; }
    bool fnb() const { return _fnb; }
    bool canViewProfit() const { return _canViewProfit; }
    QString title() const;
    int step() const { return _step; }
    QStringList stepLabels() const;
    QString stepText() const;
    bool saving() const { return _saving; }
    QString primaryLabel() const;
    QString name() const { return _name; }
    QString priceText() const { return _priceText; }
    QString costText() const { return _costText; }
    QString stockText() const { return _stockText; }
    QString barcode() const { return _barcode; }
    // A reference to the member, so it shows later changes; copy it to keep the present choice.
    const std::optional<QString>& categoryId() const { return _categoryId; }
    // QML gets "" for no category, the same value setCategory() takes for it.
    QString categoryIdText() const { return _categoryId.value_or(QString()); }
    QString categoryLabel() const;
    QVariantList categoryOptions() const;
    bool tracked() const { return _tracked; }
    bool active() const { return _active; }
    bool showBarcode() const { return _showBarcode; }
    // Decides both whether next() checks the stock text on step 1 and whether the review shows it,
    // so the two cannot disagree.
    bool asksOpeningStock() const { return _tracked && !_options.hideOpeningStock; }
    QString nameError() const { return _nameError; }
    QString priceError() const { return _priceError; }
    QString costError() const { return _costError; }
    QString stockError() const { return _stockError; }
    QString barcodeError() const { return _barcodeError; }
    QString priceHelp() const;
    QString costHelp() const;
    bool hasPhoto() const { return _photo.has_value(); }
    QString photoUrl() const;
    QString reviewName() const;
    QString reviewPrice() const;
    QVariantList reviewRows() const;
    // One of "name", "price", "cost", "stock" or "barcode" after a refusal, and empty again after
    // a step forward or back.
    QString focusField() const { return _focusField; }
    QVariantMap text() const;

    void setName(const QString& v);
    void setPriceText(const QString& v);
    void setCostText(const QString& v);
    void setStockText(const QString& v);
    void setBarcode(const QString& v);
    void setTracked(bool v);
    void setActive(bool v);
    void setCategories(std::vector<CategoryRow> categories);
    void setCanViewProfit(bool v);

    // Something typed or chosen differs from how the wizard opened.
    bool dirty() const;
    // Nothing is refused here: a half-typed price is passed on as it is, and the checks are made
    // on the returned value.
    ProductInput input() const;

    Q_INVOKABLE void setCategory(const QString& id); // "" = no category
    Q_INVOKABLE void toggleBarcode();
    Q_INVOKABLE void next();
    Q_INVOKABLE void backStep();
    // Header arrow, "Kembali" on the first step, a platform back request.
    Q_INVOKABLE void backScreen();
    // The discard dialog answered "Buang".
    Q_INVOKABLE void discardConfirmed();
    // The scanner returned a code (empty: none).
    Q_INVOKABLE void scanned(const QString& code);
    Q_INVOKABLE void pickPhoto();
    Q_INVOKABLE void removePhoto();
    // Replaces the photo, or removes it when given nullopt. pickPhoto() and removePhoto() both end
    // here.
    void setPhoto(std::optional<StoredPhoto> photo);

    // The running save (tests wait for it).
    QFuture<void> pendingSave() const { return _pendingSave; }

signals:
    // Carries no detail about what changed, so listeners have to read again whatever they show.
    void changed();
    // saving() is still true when this is sent and stays so, which keeps a finished wizard from
    // saving a second time.
    void created(const QString& productId);
    // Sent by backScreen() when nothing was changed, and by discardConfirmed() otherwise; not
    // during a save.
    void closed();
    // Ask "Buang produk baru?"; answer with discardConfirmed().
    void confirmDiscard();
    // Ask the scanner route for one code; answer with scanned().
    void scanRequested();
    // For messages that belong to no field, such as a picture that cannot be read or text reported
    // by ProductSaver during a save.
    void notice(const QString& text);

private:
    // Called only by next() on the last step, after the earlier steps have made their checks; it
    // makes none of its own.
    QFuture<void> save();
    void revealField(const ProductSaveResult& result);
    // Dereferenced on each call without a test, so the strings must outlive the wizard.
    const AppLocalizations& strings() const { return *_services.strings; }

    ProductSaver::Services _services;
    // Not owned: it is never deleted here and has to stay valid for as long as the wizard may call
    // it.
    CatalogHost* _host;
    bool _fnb;
    bool _canViewProfit;
    Options _options;
    std::vector<CategoryRow> _categories;
    // Runs from 0 to 2. next() and backStep() move it by one, and revealField() may jump back to 0
    // or 1.
    int _step = 0;
    // Cleared only after a failed save.
    bool _saving = false;
    QString _name;
    // The number fields keep the text as typed and are parsed at each use, so an unfinished or
    // wrong entry stays visible for correction.
    QString _priceText;
    QString _costText;
    QString _stockText;
    QString _barcode;
    std::optional<QString> _categoryId;
    // Has no initializer, like _tracked and _showBarcode, so the constructor must set it.
    bool _defaultTracked;
    bool _tracked;
    bool _active = true;
    bool _showBarcode;
    QString _nameError;
    QString _priceError;
    QString _costError;
    QString _stockError;
    QString _barcodeError;
    QString _focusField;
    std::optional<StoredPhoto> _photo;
    // Replaced at each save; before the first one it is a default-constructed future.
    QFuture<void> _pendingSave;
};

} // namespace varnoq
