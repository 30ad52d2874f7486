/*
 * Registers two factories with the shell by name. Each builds its controller with the "id" strings
 * and makes the given owner its QObject parent, so a non-null owner deletes it.
 */
#include "ScannerScreens.h"

#include "BarcodeScanController.h"
#include "ScanFeedback.h"
#include "features/shell/ShellRoot.h"

namespace varnoq {

void registerScannerScreens(ShellRoot& shell)
{
    shell.setControllerFactory(QStringLiteral("BarcodeScan"), [](ShellRoot&, QObject* owner) -> QObject* {
        return new BarcodeScanController(lookupAppLocalizations(QStringLiteral("id")), owner);
    });
    shell.setControllerFactory(QStringLiteral("ScanFeedback"), [](ShellRoot&, QObject* owner) -> QObject* {
        return new ScanFeedback(lookupAppLocalizations(QStringLiteral("id")), owner);
    });
}

} // namespace varnoq
