/*
 * Builds the address of a bundled QML sheet, shows it through the host and deletes its controller
 * after the answer.
 */
#include "features/catalog_import/ImportSheets.h"

#include "features/auth/SheetController.h"
#include "features/auth/SheetHost.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace varnoq {

QUrl importQmlUrl(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/varnoq/features/catalog_import/qml/%1.qml").arg(name));
}

QFuture<QVariant> showImportSheet(SheetHost& host, const QString& name, SheetController* controller)
{
    // The controller may be destroyed before the answer comes; the guard is then null.
    QPointer<SheetController> guard(controller);
    return host.showSheet(importQmlUrl(name), controller)
        .then(QCoreApplication::instance(), [guard](const QVariant& answer) {
            // With the controller as context, the timer's call is dropped if the controller dies
            // first.
            if (guard)
                QTimer::singleShot(1000, guard.data(), &QObject::deleteLater);
            return answer;
        });
}

} // namespace varnoq
