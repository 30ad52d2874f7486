/*
 * Starts the demo store in two asynchronous steps, first asking whether the current store is empty
 * and then starting the demo session. Outcomes land in _busy and _error, followed by changed().
 */
#include "OnboardingStandInController.h"

#include "core/UiThread.h"

#include <QPointer>
#include "ShellStrings.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "core/LocalizedError.h"
#include "data/demo/DemoSessionController.h"

namespace varnoq {

OnboardingStandInController::OnboardingStandInController(Container& container, QObject* parent)
    : QObject(parent)
    , _container(container)
{
}

void OnboardingStandInController::startDemo()
{
    if (_busy)
        return;
    const PosDao dao = _container.read(daoProvider);
    dao.isEmptyStore().then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<bool> empty) {
        if (!alive)
            return;
        bool isEmpty = false;
        try {
            // A failed query rethrows here and ends the attempt with its message; it is not taken
            // for a store that is empty.
            isEmpty = empty.result();
        } catch (...) {
            _error = localizedError(*appStrings(), std::current_exception());
            emit changed();
            return;
        }
        if (!isEmpty) {
            _error = appStrings()->onboardingDemoNotEmpty();
            emit changed();
            return;
        }
        auto* demo = _container.controllerOf<DemoSessionController>(demoModeProvider);
        _busy = true;
        // An earlier message stays until a start is really under way.
        _error.clear();
        emit changed();
        demo->start(QStringLiteral("IDR")).then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<void> started) {
            if (!alive)
                return;
            try {
                // The future has already finished, so this does not block; it is called to rethrow
                // a failure of the start.
                started.waitForFinished();
            } catch (...) {
                _error = localizedError(*appStrings(), std::current_exception());
            }
            _busy = false;
            emit changed();
        });
    });
}

} // namespace varnoq
