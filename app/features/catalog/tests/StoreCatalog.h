#pragma once

#include "CatalogStandIns.h"
#include "data/db/PosDao.h"
#include "data/db/ReportingDao.h"
#include "data/images/ProductImageStore.h"
#include "ui/images/ProductImageSource.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace varnoq::testing {

// The catalogue's controller factory over a test store instead of the
// application container: the QML screens call it exactly as they call
// CatalogControllers. Live values come from the store's own live queries.
class StoreCatalog : public QObject
{
    Q_OBJECT

public:
    StoreCatalog(PosDao dao, std::shared_ptr<ProductImageStore> images, RecordingCatalogHost* host,
                 std::shared_ptr<const Clock> clock, bool fnb, QObject* parent = nullptr);
    ~StoreCatalog() override;

    bool fnb = false;
    bool canViewProfit = true;

    Q_INVOKABLE QObject* createScreen(QObject* owner);
    Q_INVOKABLE QObject* createWizard(QObject* owner, const QVariantMap& options);
    Q_INVOKABLE QObject* createCategoryManager(QObject* owner, bool embedded);
    Q_INVOKABLE QObject* createCategoryForm(QObject* owner, const QString& categoryId);
    Q_INVOKABLE QObject* createCategoryPicker(QObject* owner, const QString& categoryId);
    Q_INVOKABLE QObject* createDetail(QObject* owner, const QString& productId);
    Q_INVOKABLE QObject* createAdjust(QObject* owner, const QString& productId);
    Q_INVOKABLE QObject* createHistory(QObject* owner, const QString& productId, bool pane);
    Q_INVOKABLE QObject* createForm(QObject* owner, const QString& productId);

    const std::vector<StockedProduct>& products() const;
    const std::vector<CategoryRow>& categories() const;

private:
    PosDao _dao;
    std::shared_ptr<ProductImageStore> _images;
    RecordingCatalogHost* _host;
    std::shared_ptr<const Clock> _clock;
    std::unique_ptr<LiveQuery<ProductList>> _products;
    std::unique_ptr<LiveQuery<std::vector<CategoryRow>>> _categories;
};

// The photos the kit's image element shows, read from the test's photo folder.
class StoreImages : public ProductImageSource
{
public:
    explicit StoreImages(std::shared_ptr<ProductImageStore> store) : _store(std::move(store)) {}
    QFuture<std::optional<QImage>> image(const QString& fileName, int decodeWidth) override
    {
        return _store->image(fileName, decodeWidth);
    }

private:
    std::shared_ptr<ProductImageStore> _store;
};

// The shell as the catalogue's QML sees it: no pages registered.
class TestShell : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QUrl screenUrl(const QString&) const { return QUrl(); }
    Q_INVOKABLE QObject* createController(const QString&, QObject*) { return nullptr; }
};

} // namespace varnoq::testing
