#pragma once

#include "features/auth/SheetController.h"
#include "features/catalog_import/ImportOptions.h"

#include <QFuture>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;
class SheetHost;

// The import options sheet of the narrow layout: updating existing products
// (only when some row matches one) and opening stock (only when the file
// has a stock column), on private copies until "Simpan".
class ImportOptionsController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(bool hasExisting MEMBER _hasExisting CONSTANT)
    Q_PROPERTY(bool stockMapped MEMBER _stockMapped CONSTANT)
    Q_PROPERTY(bool updateExisting READ updateExisting WRITE setUpdateExisting NOTIFY changed)
    Q_PROPERTY(bool includeStock READ includeStock WRITE setIncludeStock NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    ImportOptionsController(bool hasExisting, bool stockMapped, ImportOptions current,
        std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    bool updateExisting() const { return _options.updateExisting; }
    bool includeStock() const { return _options.includeStock; }
    void setUpdateExisting(bool on);
    void setIncludeStock(bool on);
    QVariantMap text() const { return _text; }

    const std::optional<ImportOptions>& result() const { return _result; }

    Q_INVOKABLE void save();
    Q_INVOKABLE void close() { emit closeRequested(QVariant()); }

signals:
    void changed();

private:
    bool _hasExisting;
    bool _stockMapped;
    ImportOptions _options;
    QVariantMap _text;
    std::optional<ImportOptions> _result;
};

QFuture<std::optional<ImportOptions>> showImportOptionsSheet(SheetHost& host, bool hasExisting, bool stockMapped,
    bool includeStock, bool updateExisting, std::shared_ptr<const AppLocalizations> strings);

} // namespace varnoq
