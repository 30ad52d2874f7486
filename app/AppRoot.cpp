#include "AppRoot.h"

#include "../platform/UiEngine.h"

#include <QQuickView>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

// The UI kit's QML module (Varnoq.Ui), linked in statically.
Q_IMPORT_QML_PLUGIN(Varnoq_UiPlugin)

namespace varnoq {

bool AppRoot::start(const QStringList& /*arguments*/)
{
    auto* view = qobject_cast<QQuickView*>(platform::engineWindow());
    if (!view)
        return false;
    view->setColor(QColor(QStringLiteral("#f7f4ef")));
    view->setSource(QUrl(QStringLiteral("qrc:/varnoq/PlaceholderRoot.qml")));
    return view->status() != QQuickView::Error;
}

} // namespace varnoq
