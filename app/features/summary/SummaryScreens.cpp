/*
 * Connects the summary tab to the shell: it registers the painters for QML, sets the screen's
 * address and supplies a factory for its controller.
 */
#include "SummaryScreens.h"

#include "SummaryComparePainter.h"
#include "SummaryController.h"
#include "SummaryGridPainter.h"
#include "core/Clock.h"
#include "features/shell/ShellRoot.h"

#include <QQmlEngine>

namespace varnoq {

void registerSummaryQmlTypes()
{
    // The static initialiser runs on the first call, so repeated calls do not register the types
    // again.
    static const bool registered = [] {
        qmlRegisterType<SummaryGridPainter>("Varnoq.Summary", 1, 0, "SummaryGridPainter");
        qmlRegisterType<SummaryComparePainter>("Varnoq.Summary", 1, 0, "SummaryComparePainter");
        return true;
    }();
    (void)registered;
}

void registerSummaryScreens(ShellRoot& shell)
{
    // The types come first because the screen's QML imports their module.
    registerSummaryQmlTypes();
    shell.setScreenUrl(QStringLiteral("SummaryScreen"),
                       QUrl(QStringLiteral("qrc:/varnoq/features/summary/qml/SummaryScreen.qml")));
    shell.setControllerFactory(QStringLiteral("SummaryScreen"), [](ShellRoot& root, QObject* owner) -> QObject* {
        return new SummaryController(root.container(), root.timers(), Clock::system(), owner);
    });
}

} // namespace varnoq
