/*
 * Holds the state behind a product edit form and offers it to the view as properties. It keeps two
 * copies of the row, one from when the form was filled and one that setCurrentRow replaces, and
 * request() turns the inputs into what ProductSaver stores. Apart from the CONSTANT ones, the
 * properties share the single changed() signal, so one emit makes a view read them all again. The
 * end of an edit, a wish to scan and short messages leave through the other signals.
 */
#pragma once

#include "data/db/schema/CategoryRow.h"
#include "data/db/schema/ProductRow.h"
#include "data/images/StoredPhoto.h"
#include "features/catalog/ProductSaver.h"

#include <QFuture>
#include <QObject>

#include <optional>
#include <vector>

namespace varnoq {

// A forward declaration is enough, since the header only passes and stores a pointer to it.
class CatalogHost;

// "Ubah produk" / "Ubah menu": the edit form of one stored product. Inputs
// start from the row; at save time every input the person left as it was
// takes the row's value as it is then, so a price, cost, barcode, category or
// photo that another till changed meanwhile is not written back.
class ProductFormController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool fnb READ fnb CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY changed)
    Q_PROPERTY(QString costText READ costText WRITE setCostText NOTIFY changed)
    Q_PROPERTY(QString barcode READ barcode WRITE setBarcode NOTIFY changed)
    Q_PROPERTY(QString stockText READ stockText WRITE setStockText NOTIFY changed)
    Q_PROPERTY(QString categoryId READ categoryIdText NOTIFY changed)
    Q_PROPERTY(QString categoryLabel READ categoryLabel NOTIFY changed)
    Q_PROPERTY(QVariantList categoryOptions READ categoryOptions NOTIFY changed)
    Q_PROPERTY(bool tracked READ tracked WRITE setTracked NOTIFY changed)
    Q_PROPERTY(bool showDetails READ showDetails NOTIFY changed)
    Q_PROPERTY(bool showCost READ showCost NOTIFY changed)
    Q_PROPERTY(bool showOpeningStock READ showOpeningStock NOTIFY changed)
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY changed)
    Q_PROPERTY(QString imageFile READ imageFileText NOTIFY changed)
    Q_PROPERTY(QString photoUrl READ photoUrl NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(QString priceError READ priceError NOTIFY changed)
    Q_PROPERTY(QString costError READ costError NOTIFY changed)
    Q_PROPERTY(QString stockError READ stockError NOTIFY changed)
    Q_PROPERTY(QString barcodeError READ barcodeError NOTIFY changed)
    Q_PROPERTY(QString priceHelp READ priceHelp NOTIFY changed)
    Q_PROPERTY(QString costHelp READ costHelp NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    ProductFormController(ProductSaver::Services services, CatalogHost* host, bool fnb, bool canViewProfit,
                          ProductRow product, QObject* parent = nullptr);

    // The row as the live list delivers it now (not put into the inputs).
    void setCurrentRow(ProductRow row) { _current = std::move(row); }
    void setCategories(std::vector<CategoryRow> categories);

    bool fnb() const { return _fnb; }
    QString title() const;
    QString name() const { return _name; }
    void setName(const QString& v);
    QString priceText() const { return _priceText; }
    void setPriceText(const QString& v);
    QString costText() const { return _costText; }
    void setCostText(const QString& v);
    QString barcode() const { return _barcode; }
    void setBarcode(const QString& v);
    QString stockText() const { return _stockText; }
    void setStockText(const QString& v);
    // An absent category reads as an empty string, because the QString property cannot carry an
    // empty optional.
    QString categoryIdText() const { return _categoryId.value_or(QString()); }
    QString categoryLabel() const;
    QVariantList categoryOptions() const;
    bool tracked() const { return _tracked; }
    void setTracked(bool v);
    // Without _fnb the details are shown whatever _showDetails says; with _fnb they wait for that
    // flag.
    bool showDetails() const { return !_fnb || _showDetails; }
    // Both conditions must hold: with _canViewProfit true, _fnb true and _showDetails false, the
    // cost input stays hidden.
    bool showCost() const { return _canViewProfit && showDetails(); }
    // True only while _tracked is on and _wasTracked is off. With _wasTracked true the answer is
    // false whichever way the switch stands.
    bool showOpeningStock() const { return _tracked && !_wasTracked; }
    // A newly picked photo and a stored file each count, so both must be empty before the form
    // shows no photo.
    bool hasPhoto() const { return _photo.has_value() || _imageFile.has_value(); }
    QString imageFileText() const { return _imageFile.value_or(QString()); }
    QString photoUrl() const;
    bool saving() const { return _saving; }
    QString saveLabel() const;
    QString nameError() const { return _nameError; }
    QString priceError() const { return _priceError; }
    QString costError() const { return _costError; }
    QString stockError() const { return _stockError; }
    QString barcodeError() const { return _barcodeError; }
    QString priceHelp() const;
    QString costHelp() const;
    QVariantMap text() const;

    // What the save will store (the row's current value for untouched inputs).
    ProductSaver::Request request() const;

    Q_INVOKABLE void setCategory(const QString& id);
    Q_INVOKABLE void showMoreDetails();
    Q_INVOKABLE void scanned(const QString& code);
    Q_INVOKABLE void pickPhoto();
    Q_INVOKABLE void removePhoto();
    // The future carries no value, so it tells when the work ends and not how it went.
    Q_INVOKABLE QFuture<void> save();
    Q_INVOKABLE void cancel();

signals:
    void changed();
    void done(const QString& productId);
    void cancelled();
    void scanRequested();
    void notice(const QString& text);

private:
    void clearErrors();
    // services.strings must be set, as it is dereferenced here without a test. The reference lives
    // as long as _services holds the strings.
    const AppLocalizations& strings() const { return *_services.strings; }

    ProductSaver::Services _services;
    // A raw pointer, which is not reset when the host is destroyed.
    CatalogHost* _host;
    bool _fnb;
    bool _canViewProfit;
    // Untouched inputs are told apart by this copy. Opened at 10000 with another till storing
    // 12000 meanwhile, an untouched price saves 12000, while a typed 11000 saves 11000. Members
    // are initialised in declaration order, so both rows are ready before the inputs below them.
    ProductRow _opened;  // as the form was filled
    ProductRow _current; // as it is now
    std::vector<CategoryRow> _categories;
    QString _name;
    QString _priceText;
    QString _costText;
    QString _barcode;
    QString _stockText;
    // This flag, _wasTracked and _showDetails have no default here, so the constructor must set
    // them.
    bool _tracked;
    bool _wasTracked;
    std::optional<QString> _categoryId;
    bool _showDetails;
    std::optional<QString> _imageFile;
    std::optional<StoredPhoto> _photo;
    // Kept apart from an empty _imageFile because ProductSaver carries the row's old image key on
    // unless its request says that the photo was removed.
    bool _imageRemoved = false;
    bool _saving = false;
    QString _nameError;
    QString _priceError;
    QString _costError;
    QString _stockError;
    QString _barcodeError;
};

} // namespace varnoq
