#pragma once

#include <QFuture>
#include <QUrl>
#include <QVariant>

namespace varnoq {

class SheetController;
class SheetHost;

// The QML file of an import surface ("ImportRowEditorSheet" gives
// qrc:/varnoq/features/catalog_import/qml/ImportRowEditorSheet.qml).
QUrl importQmlUrl(const QString& name);

// Shows a sheet and gives its answer; the controller is let go a moment
// after the sheet has closed (it still shows while it slides away). The host
// is not touched again once the sheet has answered, so a caller that went
// away meanwhile leaves nothing dangling.
QFuture<QVariant> showImportSheet(SheetHost& host, const QString& name, SheetController* controller);

} // namespace varnoq
