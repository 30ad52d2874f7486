#pragma once

#include <QObject>
#include <QVariantMap>

namespace varnoq {

class Container;
class ContainerCatalogHost;

// Makes the catalogue's controllers for QML over the container, each fed with
// the live values it shows and owned by the item that asks (the shell's
// controller "CatalogControllers"; the stock screens use it for the wizard).
class CatalogControllers : public QObject
{
    Q_OBJECT

public:
    CatalogControllers(Container& container, ContainerCatalogHost* host, QObject* parent);

    // The catalogue tab.
    Q_INVOKABLE QObject* createScreen(QObject* owner);
    // The wizard; options: embedded, initialCategoryId, initialBarcode,
    // initialName, initialTracked, hideOpeningStock.
    Q_INVOKABLE QObject* createWizard(QObject* owner, const QVariantMap& options);
    Q_INVOKABLE QObject* createCategoryManager(QObject* owner, bool embedded);
    // categoryId "" for a new category.
    Q_INVOKABLE QObject* createCategoryForm(QObject* owner, const QString& categoryId);
    // The product forms' category picker; categoryId "" for none.
    Q_INVOKABLE QObject* createCategoryPicker(QObject* owner, const QString& categoryId);
    Q_INVOKABLE QObject* createDetail(QObject* owner, const QString& productId);
    Q_INVOKABLE QObject* createAdjust(QObject* owner, const QString& productId);
    Q_INVOKABLE QObject* createHistory(QObject* owner, const QString& productId, bool pane);
    Q_INVOKABLE QObject* createForm(QObject* owner, const QString& productId);
    QObject* host() const;

private:
    Container& _container;
    ContainerCatalogHost* _host;
};

} // namespace varnoq
