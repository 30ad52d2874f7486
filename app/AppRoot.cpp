#include "AppRoot.h"

#include "../platform/UiEngine.h"
#include "features/shell/AppStartUp.h"

#include <QQuickView>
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
    // Lives as long as the process; the window is the host's.
    auto* startUp = new AppStartUp(view, {}, view);
    startUp->run();
    return true;
}

} // namespace varnoq
