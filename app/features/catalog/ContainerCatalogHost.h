#pragma once

#include "features/catalog/CatalogHost.h"

#include <QObject>

#include <functional>
#include <memory>

class QQuickItem;

namespace varnoq {

class AccessGate;
class Container;
class QmlSheetHost;

// The catalogue's host in the running application: the till's access gate
// (its sheets over the asking item), the sync scheduler, pages opened by name
// through a callback, and the platform's file selector.
class ContainerCatalogHost : public QObject, public CatalogHost
{
    Q_OBJECT

public:
    ContainerCatalogHost(Container& container, QQuickItem* item, QObject* parent);
    ~ContainerCatalogHost() override;

    void setPageOpener(std::function<void(const QString&)> open) { _openPage = std::move(open); }

    QFuture<bool> requireCashierAccess(CashierPermission permission) override;
    void triggerSync() override;
    void openPage(const QString& name) override;
    QString pickPictureFile() override;

private:
    Container& _container;
    QmlSheetHost* _sheets;
    std::unique_ptr<AccessGate> _gate;
    std::function<void(const QString&)> _openPage;
};

} // namespace varnoq
