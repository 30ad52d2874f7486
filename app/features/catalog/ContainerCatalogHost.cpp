/*
 * Answers the catalogue's requests by passing them to services read from the container, a stored
 * callback and a platform plugin. The access gate is made on first use and kept, while the
 * scheduler is read anew on each call. A missing scheduler, page callback or selector makes the
 * call do nothing or return an empty path.
 */
#include "features/catalog/ContainerCatalogHost.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "features/auth/QmlSheetHost.h"
#include "features/session/AccessGateProvider.h"
#include "platform/UiEngine.h"

#include <QQuickItem>
#include <QVariantMap>

namespace varnoq {

ContainerCatalogHost::ContainerCatalogHost(Container& container, QQuickItem* item, QObject* parent)
    : QObject(parent), _container(container), _sheets(new QmlSheetHost(item, this))
{
}

// Defined here because the header only forward-declares AccessGate, which unique_ptr must see
// whole to delete. _gate goes before the QObject base deletes _sheets, which the gate was built
// on.
ContainerCatalogHost::~ContainerCatalogHost() = default;

QFuture<bool> ContainerCatalogHost::requireCashierAccess(CashierPermission permission)
{
    if (!_gate)
        _gate = _container.read(accessGateProvider)(*_sheets);
    return _gate->requireCashierAccess(permission);
}

void ContainerCatalogHost::triggerSync()
{
    if (const auto& scheduler = _container.read(syncSchedulerProvider))
        scheduler->trigger();
}

void ContainerCatalogHost::openPage(const QString& name)
{
    if (_openPage)
        _openPage(name);
}

QString ContainerCatalogHost::pickPictureFile()
{
    QObject* selector = platform::plugin(platform::kFileSelectorPlugin);
    if (!selector)
        return QString();
    const QVariantList groups{QVariantMap{{"label", QStringLiteral("Foto")},
                                          {"extensions", QStringList{"jpg", "jpeg", "png", "webp", "heic"}}}};
    QString path;
    // path stays empty unless the call fills it, and MenuPhotoPicker::load takes an empty path as
    // nothing picked.
    QMetaObject::invokeMethod(selector, "openFile", Q_RETURN_ARG(QString, path), Q_ARG(QString, QStringLiteral("Foto")),
                              Q_ARG(QVariantList, groups), Q_ARG(QString, QString()), Q_ARG(QString, QString()));
    return path;
}

} // namespace varnoq
