#include "DemoBannerController.h"

#include "core/UiThread.h"

#include <QPointer>
#include "container/Container.h"
#include "container/Providers.h"
#include "data/demo/DemoSessionController.h"

#include <QVariant>

namespace varnoq {

DemoBannerController::DemoBannerController(Container& container, QObject* parent)
    : QObject(parent)
    , _container(container)
{
}

void DemoBannerController::exitAnswered(const QVariant& result)
{
    std::optional<bool> confirmed;
    if (result.typeId() == QMetaType::Bool)
        confirmed = result.toBool();
    exit(confirmed);
}

QFuture<void> DemoBannerController::exit(std::optional<bool> confirmed)
{
    if (!confirmed || !*confirmed || _busy)
        return QtFuture::makeReadyFuture();
    auto* demo = _container.controllerOf<DemoSessionController>(demoModeProvider);
    _busy = true;
    emit busyChanged();
    // A failure while closing or deleting reaches the error recorder; demo
    // mode is already off by then and the next start deletes the file.
    QFuture<void> stopped = demo->stop();
    stopped.then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<void>) {
        if (!alive)
            return;
        _busy = false;
        emit busyChanged();
    });
    return stopped;
}

} // namespace varnoq
