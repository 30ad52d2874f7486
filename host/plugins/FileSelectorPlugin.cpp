#include "FileSelectorPlugin.h"

#include "../../platform/UiEngine.h"

namespace varnoq::host {

FileSelectorPlugin::FileSelectorPlugin(QObject* engine)
    : NativePlugin(platform::kFileSelectorPlugin, engine)
{
}

QString FileSelectorPlugin::openFile(const QString&, const QStringList&)
{
    return {};
}

} // namespace varnoq::host
